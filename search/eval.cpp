/*
 * EvaluatePosition takes the cheapest path the window allows. It returns material alone when the
 * window lies past the mate bounds and hands bare-king and single-pawn endings to their own
 * evaluators. Otherwise it adds stage one and, while still in reach, stage two, each gated by the
 * lazy margins in searchState. The trade-down, opposite-bishop and cannot-win adjustments come
 * last on every full path and read the pieceSet written just before the stages.
 * ResetEvaluationState must run before each search, since TradeDownBonus counts against its root
 * counts.
 */
#include "search/eval.h"

#include <algorithm>

#include "position/attacks.h"
#include "position/bitboard.h"
#include "search/endings.h"
#include "search/evalterms.h"
#include "search/pawnterms.h"
#include "search/search_state.h"

inline namespace KESTREL_LEVEL_NAMESPACE {

// Knights, bishops, rooks and queens, without pawns or king; stored as pieceSet, which the helpers
// below read.
static Bitboard PiecesOf(int colour) {
    const Bitboard* p = board.pieces[colour];
    return p[KNIGHT] | p[BISHOP] | p[ROOK] | p[QUEEN];
}

// The side ahead is encouraged to trade pieces and keep pawns, the side behind
// the reverse, counted against the men on the board when the search began.
static int TradeDownBonus(int m) {
    const int pawns = CountBits(board.pieces[WHITE][PAWN] | board.pieces[BLACK][PAWN]);
    const int pieces = CountBits(searchState.pieceSet[WHITE] | searchState.pieceSet[BLACK]);
    const int piecesGone = searchState.rootPieceCount - pieces;
    const int pawnsGone = searchState.rootPawnCount - pawns;
    // With piecesGone 2 and pawnsGone 1 this is 2 * tradePiece + tradePawn. It is returned as is
    // when the side to move leads by tradeDownLead or more, negated when it trails by as much, and
    // 0 in between.
    const int ahead = weights.tradePiece * piecesGone + weights.tradePawn * pawnsGone;
    if (m >= weights.tradeDownLead) return ahead;
    if (m <= -weights.tradeDownLead) return -ahead;
    return 0;
}

static bool OppositeBishopsOnly() {
    const Bitboard white = board.pieces[WHITE][BISHOP];
    const Bitboard black = board.pieces[BLACK][BISHOP];
    // False unless neither colour has a knight, rook or queen and one colour holds a light-squared
    // bishop while the other holds a dark-squared one.
    if (searchState.pieceSet[WHITE] != white || searchState.pieceSet[BLACK] != black) return false;
    return ((white & LIGHT_SQUARES) && (black & DARK_SQUARES)) ||
           ((white & DARK_SQUARES) && (black & LIGHT_SQUARES));
}

// Without pawns, a minor piece or any number of knights cannot force mate.
static bool CannotWin(int colour) {
    // Pawns always leave a win possible; without them a side counts as unable to win when under a
    // rook's worth or when every piece it has is a knight.
    if (board.pieces[colour][PAWN]) return false;
    return board.material[colour] < pieceValue[ROOK] ||
           searchState.pieceSet[colour] == board.pieces[colour][KNIGHT];
}

int EvaluatePosition(int alpha, int beta) {
    const int side = board.sideToMove;
    const int xside = side ^ 1;
    const int16_t* material = board.material;

    // No positional term can reach a window wholly beyond the mate bounds, so material is returned
    // without counting an evaluation.
    if (alpha > MATE_BOUND || beta < -MATE_BOUND) return material[side] - material[xside];
    // Relies on material counting pawns: a total of one pawn's value leaves a single pawn besides
    // the kings.
    if (material[WHITE] + material[BLACK] == pieceValue[PAWN]) return EvaluatePawnEnding(side);
    if (material[xside] == 0 && !board.pieces[side][PAWN]) return EvaluateLoneKing(side, xside);
    if (material[side] == 0 && !board.pieces[xside][PAWN]) return EvaluateLoneKing(side, side);

    searchState.evalCount++;
    searchState.pieceSet[WHITE] = PiecesOf(WHITE);
    searchState.pieceSet[BLACK] = PiecesOf(BLACK);
    // Example: 4600 in total gives 8 - 4600 / 1150 = 4.
    searchState.gamePhase = GamePhaseOf(material[WHITE] + material[BLACK]);
    const int m = material[side] - material[xside];

    int score = m;
    // Above phase 6 stage one always runs; earlier it runs only when the window is reachable.
    // Example: m 300, maxPositionalScore[side] 150 and alpha 500 give 500 > 450, so both stages
    // are skipped.
    if (searchState.gamePhase > 6 || (alpha <= m + searchState.maxPositionalScore[side] &&
                                      beta >= m - searchState.maxPositionalScore[xside])) {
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

        if (alpha <= score + searchState.maxPieceScore[side] &&
            beta >= score - searchState.maxPieceScore[side]) {
            searchState.fullEvalCount++;
            // Must precede the hung-piece count and piece terms, which read the attack maps;
            // FindPinnedPieces must likewise precede the piece terms that read pinnedPieces.
            ComputeAttackMaps();
            int s2 = CountHungPieces(side);
            s2 = weights.hungPiece * (s2 - CountHungPieces(xside));
            FindPinnedPieces(&searchState.pinnedPieces);
            s2 += KnightTerms(side);
            s2 -= KnightTerms(xside);
            s2 += BishopTerms(side);
            s2 -= BishopTerms(xside);
            s2 += RookTerms(side);
            s2 -= RookTerms(xside);
            s2 += QueenTerms(side);
            s2 -= QueenTerms(xside);

            // Margins grow only for the side to move, only after a full evaluation, and a negative
            // total never lowers them.
            searchState.maxPositionalScore[side] =
                std::max(searchState.maxPositionalScore[side], s1 + s2);
            searchState.maxPieceScore[side] = std::max(searchState.maxPieceScore[side], s2);
            score = m + s1 + s2;
        }
    }

    // Applied whichever stages ran, so a lazy result carries these adjustments too.
    score += TradeDownBonus(m);
    if (searchState.gamePhase > 5 && OppositeBishopsOnly()) score /= weights.oppositeBishopsDivisor;
    if (score > 0 && CannotWin(side)) score = DRAW_SCORE;
    if (score < 0 && CannotWin(xside)) score = DRAW_SCORE;
    return score;
}

constexpr int FIFTY_MOVE_HALF_MOVES = 100;
constexpr int TWO_MINORS = 2 * pieceValue[KNIGHT];
static_assert(pieceValue[KNIGHT] == pieceValue[BISHOP]);

bool ScoredAsDraw() {
    // Half moves since the last irreversible one: four or fewer never score as a draw, over a
    // hundred always do, even with pawns.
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

// rootPieceCount counts every non-pawn man, both kings included, since it is taken from occupied.
void ResetEvaluationState(int side) {
    const int pawns = CountBits(board.pieces[WHITE][PAWN] | board.pieces[BLACK][PAWN]);
    searchState.rootPawnCount = int16_t(pawns);
    searchState.rootPieceCount = int16_t(CountBits(board.occupied) - pawns);
    searchState.rootSide = side;
    searchState.maxPositionalScore[WHITE] = searchState.maxPositionalScore[BLACK] =
        INITIAL_LAZY_MARGIN;
    searchState.maxPieceScore[WHITE] = searchState.maxPieceScore[BLACK] = INITIAL_LAZY_MARGIN;
    searchState.evalCount = 0;
    searchState.fullEvalCount = 0;
    searchState.pawnProbes = 0;
    searchState.pawnHits = 0;
}

}  // namespace KESTREL_LEVEL_NAMESPACE
