#include "search/endings.h"

#include "position/bitboard.h"

inline namespace KESTREL_LEVEL_NAMESPACE {

// Flips a square to the other side of the board (rank r <-> 7 - r), so that the
// pawn-ending rules can be written for a white pawn only.
static constexpr int FlipRank(int square) { return square ^ 56; }

static int MaterialBalance(int side) { return board.material[side] - board.material[side ^ 1]; }

int EvaluatePawnEnding(int side) {
    const int strong = board.pieces[WHITE][PAWN] ? WHITE : BLACK;
    const int weak = strong ^ 1;
    const int pawn = FirstSquare(board.pieces[strong][PAWN]);
    const int weakKing = board.kingSquare[weak];
    const bool strongToMove = side == strong;

    // Seen from White: the rules below are the same for both colours once the
    // board is turned round for a black pawn.
    const int p = strong == WHITE ? pawn : FlipRank(pawn);
    const int ks = strong == WHITE ? board.kingSquare[strong] : FlipRank(board.kingSquare[strong]);
    const int kw = strong == WHITE ? weakKing : FlipRank(weakKing);
    const int pr = RankOf(p);
    const int kr = RankOf(ks);
    const int v = weights.pawnEndingPasser * passedPawnBonus[WHITE][pr] + pieceValue[PAWN] +
                  weights.pawnEndingKingRank * kr;
    const int win = strongToMove ? v : -v;

    const Bitboard square = pawnSquareMask[strong][pawn];
    if (!(square & BitAt(weakKing))) {
        // Outside the square: only a defender to move that can step into it
        // still has a chance.
        if (strongToMove || !(pieceReach[KING][weakKing] & square)) return win;
    }

    const int file = FileOf(p);
    if (file == 0 || file == 7) return DRAW_SCORE;
    const int fileGap = FileOf(ks) - file;
    if (fileGap < -1 || fileGap > 1) return DRAW_SCORE;

    if (kr == pr + 2) return win;
    if (kr == pr + 1) {
        if (kr == 5) return win;
        if (ks < 40) return (kw == ks + 16 && strongToMove) ? DRAW_SCORE : win;
    } else if (kr == pr) {
        const int d = RankOf(kw) - kr;
        if (strongToMove && (d < 2 || d > 4)) return v;
        if (!strongToMove && (d < 1 || d > 5)) return -v;
        if (kr == 5) return (strongToMove && kw != ks + 16) ? v : DRAW_SCORE;
    }

    if (pr == 6 && kr == 5 && strongToMove && (kw != p + 8 || kw == ks + 16)) return v;
    return DRAW_SCORE;
}

int EvaluateLoneKing(int side, int loser) {
    const int winner = loser ^ 1;
    if (board.material[winner] == pieceValue[BISHOP] + pieceValue[KNIGHT] &&
        CountBits(board.pieces[winner][BISHOP]) == 1 &&
        CountBits(board.pieces[winner][KNIGHT]) == 1)
        return EvaluateBishopKnightMate(side, loser);

    const int loserKing = board.kingSquare[loser];
    // Driven to the edge, with the winning king brought near.
    int t = weights.loneKing +
            weights.loneKingDistance * manhattanDistance[board.kingSquare[winner]][loserKing] -
            weights.centre[loserKing];
    if (side == loser) t = -t;
    return MaterialBalance(side) + t;
}

int EvaluateBishopKnightMate(int side, int loser) {
    const int winner = loser ^ 1;
    const int loserKing = board.kingSquare[loser];
    const int winnerKing = board.kingSquare[winner];
    const int knight = FirstSquare(board.pieces[winner][KNIGHT]);
    const int bishop = FirstSquare(board.pieces[winner][BISHOP]);

    // The corner table favours a1 and h8, the corners a dark bishop covers; a
    // light bishop mates in a8 or h1, so the board is turned file-wise for it.
    const int corner = (board.pieces[winner][BISHOP] & LIGHT_SQUARES) ? loserKing ^ 7 : loserKing;
    int t = weights.bishopKnightMate +
            weights.bishopKnightKingDistance * manhattanDistance[winnerKing][loserKing] -
            weights.bishopKnightCorner[corner] - weights.centre[loserKing] +
            weights.bishopKnightManDistance * manhattanDistance[knight][loserKing] +
            weights.bishopKnightManDistance * manhattanDistance[bishop][loserKing];
    if (centreBlock & BitAt(winnerKing)) t += weights.bishopKnightCentralKing;
    if (side == loser) t = -t;
    return MaterialBalance(side) + t;
}

}  // namespace KESTREL_LEVEL_NAMESPACE
