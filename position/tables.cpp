/*
 * Builds the global lookup tables once at start-up, numbering squares rank * 8 + file and storing
 * square s in bit 63 - s. Piece steps and rays walk a 10-by-12 mailbox whose border cells hold -1.
 * Line attacks are precomputed for every 8-bit occupancy of a rank, file or diagonal, taken in
 * that line's rotated numbering. Distance, pawn and corner masks are derived from these tables.
 * Zobrist keys come from a lagged Fibonacci generator that is reseeded before drawing, and
 * ComputeHashKeys and SetUpStartPosition read those keys.
 */
#include "position/tables.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "position/bitboard.h"

// Leading zeros of a 16-bit value within 16 bits: 1 gives 15 and 0x8000 gives 0. Entry 0 holds 0,
// not 16.
uint8_t leadingZeros16[65536];
uint8_t bitCount16[65536];
Bitboard squareBit[64];
Bitboard squareClear[64];
// Squares each piece kind reaches from a square on an empty board; slider kinds run to the edge.
Bitboard pieceReach[8][64];
// Squares from s in direction d up to the edge, with s itself excluded.
Bitboard rays[64][8];
// Direction index from the first square to the second, or -1 when they share no rank, file or
// diagonal.
int16_t lineDirection[64][64];
// Squares from a toward b, with b included and a excluded; empty when a equals b or the two are
// not aligned.
Bitboard rayTo[64][64];
Bitboard rankMask[8];
Bitboard fileMask[8];
Bitboard adjacentFiles[8];
// Squares on a pawn's own and neighbouring files, strictly beyond its rank toward its side's far
// rank.
Bitboard passedPawnMask[2][64];
Bitboard pawnSquareMask[2][64];
int16_t kingDistance[64][64];
int16_t manhattanDistance[64][64];
// Squares at king distance at most d from s, from d 0 (s alone) to 7 (the whole board).
Bitboard withinDistance[64][8];
// Squares a slider on s attacks for each 8-bit occupancy pattern of its line, in the bit order set
// by BuildLineAttacks.
Bitboard rankAttacks[64][256];
Bitboard fileAttacks[64][256];
Bitboard diagA1H8Attacks[64][256];
Bitboard diagA8H1Attacks[64][256];
Bitboard cornerMaskWhiteH[3];
Bitboard cornerMaskWhiteA[3];
Bitboard cornerMaskBlackH[3];
Bitboard cornerMaskBlackA[3];

uint64_t pieceKeys[2][7][64];
uint64_t epKeys[64];
uint64_t castleKeys[4];
uint64_t sideKey;

// The direction index runs over the four bishop steps, then the four rook steps.
constexpr int directionStep[8] = {-11, -9, 9, 11, -10, -1, 1, 10};

static int Abs(int v) { return v < 0 ? -v : v; }
static int Max(int a, int b) { return a > b ? a : b; }

static Bitboard SquareSet(std::initializer_list<int> squares) {
    Bitboard b = 0;
    for (int s : squares) b |= squareBit[s];
    return b;
}

// log2 is the index of the highest set bit: 0x0100 gives 8 and so 7 leading zeros.
static void BuildLeadingZeros() {
    leadingZeros16[0] = 0;
    for (int v = 1; v < 65536; ++v) {
        int log2 = 0;
        while ((v >> (log2 + 1)) != 0) ++log2;
        leadingZeros16[v] = uint8_t(15 - log2);
    }
}

static void BuildPieceReach() {
    for (int kind = 0; kind < 8; ++kind)
        for (int s = 0; s < 64; ++s) {
            Bitboard b = 0;
            for (int i = 0; i < stepCount[kind]; ++i) {
                // Square s maps to mailbox cell 21 + 10 * rank + file, so a1 is cell 21 and one
                // rank is 10 cells. A step off the board lands on a border cell holding -1.
                int m = 21 + 10 * RankOf(s) + FileOf(s);
                for (;;) {
                    m += stepOffsets[kind][i];
                    int t = mailbox120[m];
                    if (t < 0) break;
                    b |= squareBit[t];
                    if (!isSlider[kind]) break;
                }
            }
            pieceReach[kind][s] = b;
        }
}

static void BuildRays() {
    for (int a = 0; a < 64; ++a)
        for (int b = 0; b < 64; ++b) lineDirection[a][b] = -1;
    for (int s = 0; s < 64; ++s)
        for (int d = 0; d < 8; ++d) {
            Bitboard b = 0;
            int m = 21 + 10 * RankOf(s) + FileOf(s);
            for (;;) {
                m += directionStep[d];
                int t = mailbox120[m];
                if (t < 0) break;
                b |= squareBit[t];
                lineDirection[s][t] = int16_t(d);
            }
            rays[s][d] = b;
        }
}

static void BuildRayTo() {
    std::memset(rayTo, 0, sizeof rayTo);
    for (int a = 0; a < 64; ++a)
        for (int d = 0; d < 8; ++d) {
            Bitboard path = 0;
            int m = 21 + 10 * RankOf(a) + FileOf(a);
            for (;;) {
                m += directionStep[d];
                int b = mailbox120[m];
                if (b < 0) break;
                path |= squareBit[b];
                // The path grows along the ray: from a1 in direction 6 (step +1), b1 gets {b1} and
                // c1 gets {b1, c1}.
                rayTo[a][b] = path;
            }
        }
}

// Needs rays and fileMask already built. Direction 7 steps +10, one rank toward rank 8, for white,
// and direction 4 steps -10 for black.
static void BuildPawnMasks() {
    for (int s = 0; s < 64; ++s) {
        int f = FileOf(s);
        Bitboard white = rays[s][7], black = rays[s][4];
        if (f > 0) white |= rays[s - 1][7], black |= rays[s - 1][4];
        if (f < 7) white |= rays[s + 1][7], black |= rays[s + 1][4];
        passedPawnMask[WHITE][s] = white;
        passedPawnMask[BLACK][s] = black;
    }
    for (int f = 0; f < 8; ++f)
        adjacentFiles[f] = (f > 0 ? fileMask[f - 1] : 0) | (f < 7 ? fileMask[f + 1] : 0);
    for (int s = 0; s < 64; ++s) {
        int r = RankOf(s), f = FileOf(s);
        Bitboard white = 0, black = 0;
        for (int t = 0; t < 64; ++t) {
            int fileGap = Abs(FileOf(t) - f);
            // White pawn on e5 (rank 4, file 4): ranks 4 to 7 on files within 3 of e, that is b to
            // h, a 4-by-4 square. Black mirrors this toward rank 0.
            if (RankOf(t) >= r && fileGap <= 7 - r) white |= squareBit[t];
            if (RankOf(t) <= r && fileGap <= r) black |= squareBit[t];
        }
        pawnSquareMask[WHITE][s] = white;
        pawnSquareMask[BLACK][s] = black;
    }
    // A pawn on its start square can double-step, so it races like one a rank further on.
    for (int s = 8; s <= 15; ++s) pawnSquareMask[WHITE][s] = pawnSquareMask[WHITE][s + 8];
    // Black's start squares 48 to 55 take the mask of the squares one rank below them.
    for (int s = 48; s <= 55; ++s) pawnSquareMask[BLACK][s] = pawnSquareMask[BLACK][s - 8];
}

// Fills one of the four line attack tables. lineOf(s, t) says whether t lies
// on the line through s; rot gives the rotated index that orders a line.
template <typename OnLine>
static void BuildLineAttacks(Bitboard table[64][256], const std::array<int32_t, 64>& rot,
                             OnLine onLine) {
    for (int s = 0; s < 64; ++s) {
        int line[8], length = 0;
        // Running the outer loop over rotated indices leaves line sorted by rotated index. A line
        // never holds more than eight squares.
        for (int index = 0; index < 64; ++index)
            for (int t = 0; t < 64; ++t)
                if (rot[t] == index && onLine(s, t)) line[length++] = t;
        int position = 0;
        while (line[position] != s) ++position;
        // Bits of p above length - 1 are never read, so on short diagonals patterns that differ
        // only there get the same entry.
        for (int p = 0; p < 256; ++p) {
            // Bit i of the pattern is the line square at position length - 1 - i.
            auto occupied = [&](int pos) { return (p >> (length - 1 - pos)) & 1; };
            // E.g. rank table, s = c1: with f1 occupied (position 5, bit 2) the scan right gives
            // d1, e1, f1, and with b1 and a1 empty the scan left gives b1, a1.
            Bitboard attacks = 0;
            for (int pos = position + 1; pos < length; ++pos) {
                attacks |= squareBit[line[pos]];
                // The first occupied square is included, so the blocker counts as attacked, and
                // the scan stops there. The bit for s itself is never read.
                if (occupied(pos)) break;
            }
            for (int pos = position - 1; pos >= 0; --pos) {
                attacks |= squareBit[line[pos]];
                if (occupied(pos)) break;
            }
            table[s][p] = attacks;
        }
    }
}

static void BuildDistances() {
    for (int a = 0; a < 64; ++a)
        for (int b = 0; b < 64; ++b) {
            // E.g. a1 to c2: df 2 and dr 1, so king distance 2 and Manhattan distance 3.
            int df = Abs(FileOf(a) - FileOf(b)), dr = Abs(RankOf(a) - RankOf(b));
            kingDistance[a][b] = int16_t(Max(df, dr));
            manhattanDistance[a][b] = int16_t(df + dr);
        }
    for (int s = 0; s < 64; ++s)
        for (int d = 0; d < 8; ++d) {
            Bitboard b = 0;
            for (int t = 0; t < 64; ++t)
                if (kingDistance[s][t] <= d) b |= squareBit[t];
            withinDistance[s][d] = b;
        }
}

static void BuildCornerMasks() {
    constexpr int a1 = 0, b1 = 1, g1 = 6, h1 = 7, a2 = 8, h2 = 15;
    constexpr int a7 = 48, h7 = 55, a8 = 56, b8 = 57, g8 = 62, h8 = 63;
    // Index 0 holds the square beside the corner on the pawn rank, index 1 adds the corner, and
    // index 2 adds the corner's neighbour on the back rank.
    cornerMaskWhiteH[0] = SquareSet({h2});
    cornerMaskWhiteH[1] = SquareSet({h1, h2});
    cornerMaskWhiteH[2] = SquareSet({g1, h1, h2});
    cornerMaskWhiteA[0] = SquareSet({a2});
    cornerMaskWhiteA[1] = SquareSet({a1, a2});
    cornerMaskWhiteA[2] = SquareSet({a1, a2, b1});
    cornerMaskBlackH[0] = SquareSet({h7});
    cornerMaskBlackH[1] = SquareSet({h7, h8});
    cornerMaskBlackH[2] = SquareSet({g8, h7, h8});
    cornerMaskBlackA[0] = SquareSet({a7});
    cornerMaskBlackA[1] = SquareSet({a7, a8});
    cornerMaskBlackA[2] = SquareSet({a7, a8, b8});
}

// Lagged Fibonacci state of the key generator.
static uint32_t randomState[55];
// -1 marks the generator as unseeded, so the next Random32 reloads the seed table.
static int randomJ = -1, randomK = -1;

static void BuildKeys() {
    // Every start draws the same keys: the book file stores them.
    randomK = -1;
    for (int c = 0; c < 2; ++c)
        for (int piece = PAWN; piece <= KING; ++piece)
            for (int s = 0; s < 64; ++s) pieceKeys[c][piece][s] = Random64();
    for (auto& k : epKeys) k = Random64();
    for (auto& k : castleKeys) k = Random64();
    sideKey = Random64();
}

// Ranks need no rotation: the square number itself orders them.
constexpr std::array<int32_t, 64> identityOrder = [] {
    std::array<int32_t, 64> r{};
    for (int s = 0; s < 64; ++s) r[s] = s;
    return r;
}();

uint32_t Random32() {
    if (randomK < 0) {
        std::memcpy(randomState, randomSeedTable, sizeof randomState);
        randomJ = 23;
        randomK = 54;
    }
    // Additive lagged Fibonacci step: j and k count down cyclically from 23 and 54, staying 31
    // apart modulo 55, and the sum wraps modulo 2^32.
    randomState[randomK] += randomState[randomJ];
    uint32_t result = randomState[randomK];
    if (--randomJ < 0) randomJ = 54;
    if (--randomK < 0) randomK = 54;
    return result;
}

uint64_t Random64() {
    // Drawing the high half in its own statement makes it the first draw; the evaluation order of
    // the operands of | is unspecified.
    uint64_t high = Random32();
    return (high << 32) | Random32();
}

void ComputeHashKeys() {
    // Built from zero by XOR over every piece's key; pawnHashKey takes the pawn keys alone.
    hashKey = pawnHashKey = 0;
    for (int c = 0; c < 2; ++c)
        for (int piece = PAWN; piece <= KING; ++piece) {
            Bitboard b = board.pieces[c][piece];
            while (b) {
                int s = PopFirstSquare(b);
                hashKey ^= pieceKeys[c][piece][s];
                if (piece == PAWN) pawnHashKey ^= pieceKeys[c][piece][s];
            }
        }
    // epSquare -1 means no en-passant square and adds no key.
    if (board.epSquare > -1) hashKey ^= epKeys[board.epSquare];
    for (int i = 0; i < 4; ++i)
        if (board.castleRights & (1 << i)) hashKey ^= castleKeys[i];
    if (board.sideToMove == BLACK) hashKey ^= sideKey;
}

void InitializePositionTables() {
    BuildLeadingZeros();
    for (int s = 0; s < 64; ++s) {
        // Square bits come first, because the builders below OR them together.
        squareBit[s] = Bitboard(1) << (63 - s);
        squareClear[s] = ~squareBit[s];
    }
    BuildPieceReach();
    BuildRays();
    BuildRayTo();
    // rankMask[i] holds squares i*8 to i*8+7 and fileMask[i] every eighth square from i. Both must
    // exist before BuildPawnMasks reads fileMask.
    for (int i = 0; i < 8; ++i) {
        rankMask[i] = fileMask[i] = 0;
        for (int j = 0; j < 8; ++j) {
            rankMask[i] |= squareBit[i * 8 + j];
            fileMask[i] |= squareBit[j * 8 + i];
        }
    }
    BuildPawnMasks();
    for (int v = 0; v < 65536; ++v) bitCount16[v] = uint8_t(__builtin_popcount(v));
    BuildLineAttacks(rankAttacks, identityOrder,
                     [](int a, int b) { return RankOf(a) == RankOf(b); });
    BuildLineAttacks(fileAttacks, rot90, [](int a, int b) { return FileOf(a) == FileOf(b); });
    BuildLineAttacks(diagA1H8Attacks, rot45,
                     [](int a, int b) { return FileOf(a) - RankOf(a) == FileOf(b) - RankOf(b); });
    BuildLineAttacks(diagA8H1Attacks, rot315,
                     [](int a, int b) { return FileOf(a) + RankOf(a) == FileOf(b) + RankOf(b); });
    BuildCornerMasks();
    BuildDistances();
}

void BuildHashKeyTables() { BuildKeys(); }

void SetUpStartPosition() {
    // Zeroing the board clears every piece set and every field not set below.
    std::memset(&board, 0, sizeof board);
    for (int s = 0; s < 64; ++s) {
        if (!startPieceOn[s]) continue;
        // Squares 0 to 31 are ranks 1 to 4, so the lower half gets the white pieces.
        int colour = s < 32 ? WHITE : BLACK;
        board.pieces[colour][startPieceOn[s]] |= squareBit[s];
    }
    board.castleRights = CASTLE_WK | CASTLE_WQ | CASTLE_BK | CASTLE_BQ;
    board.epSquare = -1;
    board.sideToMove = WHITE;
    board.kingSquare[WHITE] = 4;
    board.kingSquare[BLACK] = 60;
    // historyTop -1 with lastIrreversible 0 marks an empty game, which ReversibleHalfMoves reads
    // as a reset.
    historyTop = -1;
    lastIrreversible = 0;
    // The hash key needs the pieces, en-passant square, castle rights and side set above;
    // gameHistory[0] then records it as the start key.
    ComputeHashKeys();
    board.material[WHITE] = board.material[BLACK] = 4400;
    board.pieceMaterial[WHITE] = board.pieceMaterial[BLACK] = 3600;
    gameHistory[0].hashKey = hashKey;
    UpdateOccupancy();
    RebuildPieceOn();
    RebuildTimesMoved();
    RebuildRotatedBoards();
    // The move lists for plies 0 and 1 both start at the bottom of the move stack.
    moveListStart[0] = moveListStart[1] = moveStack;
    board.castled[WHITE] = board.castled[BLACK] = 0;
}
