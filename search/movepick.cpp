#include "search/movepick.h"

#include "position/attacks.h"
#include "position/bitboard.h"

// Placeholder until move ordering lands: the capture alone, less the mover
// when the victim is defended.
int ExchangeValue(Move move) {
    const int from = MoveFrom(move);
    const int to = MoveTo(move);
    const int mover = (board.occupiedBy[WHITE] & squareBit[from]) ? WHITE : BLACK;
    const int gain = pieceValue[pieceOn[to]];
    return AttackersOf(to, mover ^ 1) ? gain - pieceValue[pieceOn[from]] : gain;
}
