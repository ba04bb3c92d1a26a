/*
 * Decides whether the rules end the game in the current position, testing mate and stalemate
 * before dead material, repetition and the fifty-move count, so a mate given on the hundredth
 * reversible half-move counts as mate.
 */
#include "position/rules.h"

#include "position/attacks.h"
#include "position/bitboard.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/position.h"

// The fifty-move rule counts half-moves.
static constexpr int FIFTY_MOVE_HALF_MOVES = 100;

static constexpr Bitboard LightSquares() {
    Bitboard set = 0;
    for (int s = 0; s < 64; ++s)
        if ((FileOf(s) + RankOf(s)) % 2) set |= Bitboard(1) << (63 - s);
    return set;
}

bool InsufficientMaterial() {
    const Bitboard* w = board.pieces[WHITE];
    const Bitboard* b = board.pieces[BLACK];
    if (w[PAWN] | b[PAWN] | w[ROOK] | b[ROOK] | w[QUEEN] | b[QUEEN]) return false;
    Bitboard knights = w[KNIGHT] | b[KNIGHT];
    Bitboard bishops = w[BISHOP] | b[BISHOP];
    if (CountBits(knights | bishops) <= 1) return true;
    constexpr Bitboard light = LightSquares();
    // With two or more minors, the position is dead only when every minor is a bishop and all
    // stand on one colour: bishops on c1 and f8 both have an even file plus rank.
    return !knights && (!(bishops & light) || !(bishops & ~light));
}

// lastIrreversible is 0 both after a reset and after an irreversible first
// move: the first entry of the history tells which.
int ReversibleHalfMoves() {
    // E.g. two reversible half-moves after a reset: historyTop 1 gives 1, and the check below adds
    // the first move, giving 2.
    int count = historyTop - lastIrreversible;
    if (lastIrreversible == 0 && historyTop >= 0) {
        const HistoryEntry& first = gameHistory[0];
        uint64_t pawnsAfter = historyTop > 0 ? gameHistory[1].pawnHashKey : pawnHashKey;
        bool irreversible = (first.move & (MOVE_CAPTURED_MASK | MOVE_EN_PASSANT | MOVE_CASTLE)) ||
                            first.pawnHashKey != pawnsAfter;
        if (!irreversible) ++count;
    }
    return count;
}

GameEnd ChessRulesEnd() {
    int side = board.sideToMove;
    if (GenerateLegalMoves(1) == 0) {
        if (!InCheck(side)) return END_STALEMATE;
        return side == WHITE ? END_BLACK_MATES : END_WHITE_MATES;
    }
    if (InsufficientMaterial()) return END_MATERIAL;
    if (RepetitionCount() >= 2) return END_REPETITION;
    if (ReversibleHalfMoves() >= FIFTY_MOVE_HALF_MOVES) return END_FIFTY_MOVES;
    return END_NONE;
}
