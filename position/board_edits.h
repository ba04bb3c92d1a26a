// Changes to the game that are not moves: giving the move away, and
// forgetting the part of a long history no later position can repeat.
#pragma once

// Gives the move to the other side (no en-passant square any more). False,
// and nothing changed, while the side to move is in check: the other side
// could then take the king.
bool PassTheMove();
// Forgets the history before the last capture, pawn move or castling, which
// no later position can repeat, so that the game has room for more moves.
// False, and nothing changed, when there is nothing before it to forget.
bool ForgetHistoryBeforeLastIrreversible();
