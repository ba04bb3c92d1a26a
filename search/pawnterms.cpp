#include "search/pawnterms.h"

#include <cstring>

#include "position/bitboard.h"
#include "search/hashtable.h"
#include "search/search_state.h"

inline namespace KESTREL_LEVEL_NAMESPACE {

// The squares from which a pawn of colour c would capture onto s.
static Bitboard PawnAttackersOf(int s, int c, Bitboard pawns) {
    return pawns & pieceReach[pawnReachKind[c ^ 1]][s];
}

// With no own pawn beside or behind it on the neighbouring files, a pawn whose
// next square is held by more enemy pawns than own ones can never be supported
// on its way.
static bool LacksSupport(int us, int file, int target, Bitboard own, Bitboard enemy) {
    const int them = us ^ 1;
    if (own & adjacentFiles[file] & passedPawnMask[them][target]) return false;
    return CountBits(PawnAttackersOf(target, us, own)) <
           CountBits(PawnAttackersOf(target, them, enemy));
}

// The part of the pawn score that depends only on the pawns, the phase and
// rootSide; it goes into the pawn table.
static int StructureScore(int us, Bitboard& passed, Bitboard& weak) {
    const int them = us ^ 1;
    const Bitboard own = board.pieces[us][PAWN];
    const Bitboard enemy = board.pieces[them][PAWN];
    const int step = us == WHITE ? 8 : -8;
    const int startRank = us == WHITE ? 1 : 6;
    const int lastRank = us == WHITE ? 7 : 0;
    int s = 0;
    int onFile[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    passed = 0;
    weak = 0;

    for (Bitboard set = own; set;) {
        const int sq = PopFirstSquare(set);
        const int file = FileOf(sq);
        const int rank = RankOf(sq);
        s += pawnSquareTable[us][sq];

        const Bitboard ahead = rayTo[sq][lastRank * 8 + file];
        if (!(enemy & passedPawnMask[us][sq]) && !(own & ahead)) {
            s += passedPawnBonus[us][rank] * searchState.gamePhase / weights.passedPawnPhaseDivisor;
            passed |= BitAt(sq);
        }

        // A pawn standing on its last rank (only from a hand-made position) has
        // no square in front and cannot be backward.
        if (rank != lastRank) {
            const int front = sq + step;
            bool backward = pieceOn[front] != PAWN && LacksSupport(us, file, front, own, enemy);
            if (!backward && rank == startRank)
                backward = LacksSupport(us, file, front + step, own, enemy);
            if (backward) {
                weak |= BitAt(sq);
                s += weights.backwardPawn + weights.backwardPawnPerPhase * searchState.gamePhase;
            }
        }

        const Bitboard captures = pieceReach[pawnReachKind[us]][sq];
        if ((captures & enemy) && (captures & own)) s += weights.overloadedPawn;
        onFile[file]++;
    }

    for (int f = 0; f < 8; f++) {
        const int n = onFile[f];
        if (n > 1) s += weights.doubledPawn + weights.doubledPawnPerPhase * searchState.gamePhase;
        if (n > 0 && !(own & adjacentFiles[f])) {
            s += n * ((enemy & fileMask[f]) ? weights.isolatedOnClosedFile[f]
                                            : weights.isolatedOnOpenFile[f]);
            weak |= own & fileMask[f];
        }
    }

    if (us == searchState.rootSide) {
        if (CountBits(own) == 8) s += weights.eightPawns;
        if ((enemy & pawnTriangle[them]) == pawnTriangle[them]) s += weights.enemyTriangle;
        const Bitboard inFront = us == WHITE ? own >> 8 : own << 8;
        const int rams = CountBits(inFront & enemy & innerBlock);
        if (rams > 1) s += weights.pawnRam * rams;
    }
    return s;
}

// A pawn on f6 (c6) beside a king on g7 (b7) with a queen to land on the
// hole is a mating net.
static int QueenSupportScore(int us) {
    if (!board.pieces[us][QUEEN]) return 0;
    const int king = board.kingSquare[us ^ 1];
    const bool wingRanks = us == WHITE ? RankOf(king) >= 6 : RankOf(king) <= 1;
    if (!wingRanks) return 0;
    // Per colour: {pawn, hole beside the king} for the king's wing, then the queen's.
    static constexpr int squares[2][2][2] = {
        {{SquareAt("f6"), SquareAt("g7")}, {SquareAt("c6"), SquareAt("b7")}},
        {{SquareAt("f3"), SquareAt("g2")}, {SquareAt("c3"), SquareAt("b2")}},
    };
    int s = 0;
    for (const auto& [pawn, hole] : squares[us]) {
        if ((board.pieces[us][PAWN] & BitAt(pawn)) && kingDistance[king][hole] == 1)
            s += weights.queenSupportedPawn;
    }
    return s;
}

// Two connected passed pawns on the sixth (third) rank beat a lone rook or
// knight unless the enemy king stands in front of them.
static int ConnectedPassersScore(int us) {
    const int them = us ^ 1;
    const Bitboard advanced = searchState.passedPawns[us] & advancedRanks[us];
    if (!advanced) return 0;
    const int pieces = board.pieceMaterial[them];
    const bool loneRook = pieces == pieceValue[ROOK];
    const bool loneKnight = pieces == pieceValue[KNIGHT] && board.pieces[them][KNIGHT];
    if (!loneRook && !loneKnight) return 0;

    const int king = board.kingSquare[them];
    const int kingFile = FileOf(king);
    const bool kingAhead = us == WHITE ? RankOf(king) >= 4 : RankOf(king) <= 3;
    int s = 0;
    for (int f = 1; f < 8; f++) {
        if (!(advanced & fileMask[f - 1]) || !(advanced & fileMask[f])) continue;
        if (kingAhead && kingFile >= f - 2 && kingFile <= f) continue;
        s += weights.connectedPassers;
    }
    return s;
}

static int BlockedCentreScore(int us) {
    const Bitboard own = board.pieces[us][PAWN];
    const int back = us == WHITE ? 1 : 6;
    const int next = us == WHITE ? 2 : 5;
    for (int file = 3; file <= 4; file++) {
        if ((own & BitAt(back * 8 + file)) && (board.occupied & BitAt(next * 8 + file)))
            return weights.blockedCentrePawn;
    }
    return 0;
}

// Against a bare king a passed pawn the king cannot catch will queen.
static int UnstoppableScore(int us) {
    const int them = us ^ 1;
    if (board.pieceMaterial[them] != 0) return 0;
    const int king = board.kingSquare[them];
    const Bitboard reach = board.sideToMove == us ? BitAt(king) : pieceReach[KING][king];
    int s = 0;
    for (Bitboard set = searchState.passedPawns[us]; set;) {
        const int sq = PopFirstSquare(set);
        if (!(pawnSquareMask[us][sq] & reach))
            s += weights.unstoppablePasser * passedPawnBonus[us][RankOf(sq)];
    }
    return s;
}

// With the kings on different wings late in the game, pawns near the enemy
// king are worth pushing.
static int DistantKingsScore(int us) {
    const int them = us ^ 1;
    const int king = board.kingSquare[them];
    const int gap = FileOf(board.kingSquare[us]) - FileOf(king);
    if (gap >= -3 && gap <= 3) return 0;
    if (GamePhaseOf(board.material[WHITE] + board.material[BLACK]) >= 6) return 0;
    int s = 0;
    const Bitboard near =
        board.pieces[us][PAWN] & (fileMask[FileOf(king)] | adjacentFiles[FileOf(king)]);
    for (Bitboard set = near; set;) {
        const int sq = PopFirstSquare(set);
        s += weights.distantKingsPawn * (weights.distantKingsReach - kingDistance[sq][king]);
    }
    return s;
}

int PawnTerms(int us) {
    if (!board.pieces[us][PAWN]) {
        searchState.passedPawns[us] = 0;
        searchState.weakPawns[us] = 0;
        return 0;
    }

    searchState.pawnProbes++;
    PawnEntry& entry = searchState.pawnTable[us][uint32_t(pawnHashKey) & (PAWN_TABLE_SIZE - 1)];
    const uint32_t check = uint32_t(pawnHashKey >> 32);
    int s;
    if (entry.check == check && entry.phase == searchState.gamePhase) {
        searchState.pawnHits++;
        searchState.passedPawns[us] = entry.passed;
        searchState.weakPawns[us] = entry.weak;
        s = entry.score;
    } else {
        s = StructureScore(us, searchState.passedPawns[us], searchState.weakPawns[us]);
        entry = {check, searchState.passedPawns[us], searchState.weakPawns[us], s,
                 searchState.gamePhase};
    }

    return s + QueenSupportScore(us) + ConnectedPassersScore(us) + BlockedCentreScore(us) +
           UnstoppableScore(us) + DistantKingsScore(us);
}

}  // namespace KESTREL_LEVEL_NAMESPACE
