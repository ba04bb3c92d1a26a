#include "search/eval.h"

#include <algorithm>

#include "position/attacks.h"
#include "position/bitboard.h"
#include "search/endings.h"
#include "search/evalterms.h"
#include "search/pawnterms.h"

thread_local int gamePhase = 1;
thread_local Bitboard pieceSet[2];
thread_local int maxPositionalScore[2] = {INITIAL_LAZY_MARGIN, INITIAL_LAZY_MARGIN};
thread_local int maxPieceScore[2] = {INITIAL_LAZY_MARGIN, INITIAL_LAZY_MARGIN};
// The search driver counts these at every search; until the first search they
// hold the counts of the initial position.
thread_local int16_t rootPawnCount = 16;
thread_local int16_t rootPieceCount = 16;
thread_local Bitboard weakPawns[2];
thread_local Bitboard passedPawns[2];
thread_local int hungCount[2];
thread_local int32_t evalCount;
thread_local int32_t fullEvalCount;
thread_local int32_t pawnProbes;
thread_local int32_t pawnHits;
thread_local Bitboard pinnedPieces;
thread_local int rootSide = WHITE;

static Bitboard PiecesOf(int colour) {
    const Bitboard* p = board.pieces[colour];
    return p[KNIGHT] | p[BISHOP] | p[ROOK] | p[QUEEN];
}

// The side ahead is encouraged to trade pieces and keep pawns, the side behind
// the reverse, counted against the men on the board when the search began.
static int TradeDownBonus(int m) {
    const int pawns = CountBits(board.pieces[WHITE][PAWN] | board.pieces[BLACK][PAWN]);
    const int pieces = CountBits(pieceSet[WHITE] | pieceSet[BLACK]);
    const int piecesGone = rootPieceCount - pieces;
    const int pawnsGone = rootPawnCount - pawns;
    const int ahead = weights.tradePiece * piecesGone + weights.tradePawn * pawnsGone;
    if (m >= weights.tradeDownLead) return ahead;
    if (m <= -weights.tradeDownLead) return -ahead;
    return 0;
}

static bool OppositeBishopsOnly() {
    const Bitboard white = board.pieces[WHITE][BISHOP];
    const Bitboard black = board.pieces[BLACK][BISHOP];
    if (pieceSet[WHITE] != white || pieceSet[BLACK] != black) return false;
    return ((white & LIGHT_SQUARES) && (black & DARK_SQUARES)) ||
           ((white & DARK_SQUARES) && (black & LIGHT_SQUARES));
}

// Without pawns, a minor piece or any number of knights cannot force mate.
static bool CannotWin(int colour) {
    if (board.pieces[colour][PAWN]) return false;
    return board.material[colour] < pieceValue[ROOK] ||
           pieceSet[colour] == board.pieces[colour][KNIGHT];
}

int EvaluatePosition(int alpha, int beta) {
    const int side = board.sideToMove;
    const int xside = side ^ 1;
    const int16_t* material = board.material;

    if (alpha > MATE_BOUND || beta < -MATE_BOUND) return material[side] - material[xside];
    if (material[WHITE] + material[BLACK] == pieceValue[PAWN]) return EvaluatePawnEnding(side);
    if (material[xside] == 0 && !board.pieces[side][PAWN]) return EvaluateLoneKing(side, xside);
    if (material[side] == 0 && !board.pieces[xside][PAWN]) return EvaluateLoneKing(side, side);

    evalCount++;
    pieceSet[WHITE] = PiecesOf(WHITE);
    pieceSet[BLACK] = PiecesOf(BLACK);
    gamePhase = GamePhaseOf(material[WHITE] + material[BLACK]);
    const int m = material[side] - material[xside];

    int score = m;
    if (gamePhase > 6 ||
        (alpha <= m + maxPositionalScore[side] && beta >= m - maxPositionalScore[xside])) {
        // Order matters: the king terms read the weak pawns of both colours.
        int s1 = DevelopmentTerms(side);
        s1 -= DevelopmentTerms(xside);
        s1 += PawnTerms(side);
        s1 -= PawnTerms(xside);
        s1 += KingTerms(side);
        s1 -= KingTerms(xside);
        s1 += TrappedBishopTerms(side);
        s1 -= TrappedBishopTerms(xside);
        s1 += SeventhRankTerms(side);
        s1 -= SeventhRankTerms(xside);
        score = m + s1;

        if (alpha <= score + maxPieceScore[side] && beta >= score - maxPieceScore[side]) {
            fullEvalCount++;
            ComputeAttackMaps();
            int s2 = CountHungPieces(side);
            s2 = weights.hungPiece * (s2 - CountHungPieces(xside));
            FindPinnedPieces(&pinnedPieces);
            s2 += KnightTerms(side);
            s2 -= KnightTerms(xside);
            s2 += BishopTerms(side);
            s2 -= BishopTerms(xside);
            s2 += RookTerms(side);
            s2 -= RookTerms(xside);
            s2 += QueenTerms(side);
            s2 -= QueenTerms(xside);

            maxPositionalScore[side] = std::max(maxPositionalScore[side], s1 + s2);
            maxPieceScore[side] = std::max(maxPieceScore[side], s2);
            score = m + s1 + s2;
        }
    }

    score += TradeDownBonus(m);
    if (gamePhase > 5 && OppositeBishopsOnly()) score /= weights.oppositeBishopsDivisor;
    if (score > 0 && CannotWin(side)) score = DRAW_SCORE;
    if (score < 0 && CannotWin(xside)) score = DRAW_SCORE;
    return score;
}

constexpr int FIFTY_MOVE_HALF_MOVES = 100;
constexpr int TWO_MINORS = 2 * pieceValue[KNIGHT];
static_assert(pieceValue[KNIGHT] == pieceValue[BISHOP]);

bool ScoredAsDraw() {
    const int quiet = historyTop - lastIrreversible;
    if (quiet <= 4) return false;
    if (quiet > FIFTY_MOVE_HALF_MOVES) return true;
    if (board.pieces[WHITE][PAWN] | board.pieces[BLACK][PAWN]) return false;

    const auto minorOnly = [](int c) { return board.material[c] < pieceValue[ROOK]; };
    const auto twoKnights = [](int c) {
        return board.material[c] == TWO_MINORS && CountBits(board.pieces[c][KNIGHT]) == 2;
    };
    const auto sameColourBishops = [](int c) {
        const Bitboard b = board.pieces[c][BISHOP];
        return board.material[c] == TWO_MINORS && CountBits(b) == 2 &&
               ((b & LIGHT_SQUARES) == b || (b & DARK_SQUARES) == b);
    };
    const auto noMate = [&](int c) { return twoKnights(c) || sameColourBishops(c); };

    if (minorOnly(WHITE) && minorOnly(BLACK)) return true;
    if (twoKnights(WHITE) && twoKnights(BLACK)) return true;
    if (noMate(WHITE) && minorOnly(BLACK)) return true;
    if (noMate(BLACK) && minorOnly(WHITE)) return true;
    return false;
}

void ResetEvaluationState(int side) {
    const int pawns = CountBits(board.pieces[WHITE][PAWN] | board.pieces[BLACK][PAWN]);
    rootPawnCount = int16_t(pawns);
    rootPieceCount = int16_t(CountBits(board.occupied) - pawns);
    rootSide = side;
    maxPositionalScore[WHITE] = maxPositionalScore[BLACK] = INITIAL_LAZY_MARGIN;
    maxPieceScore[WHITE] = maxPieceScore[BLACK] = INITIAL_LAZY_MARGIN;
    evalCount = 0;
    fullEvalCount = 0;
    pawnProbes = 0;
    pawnHits = 0;
}
