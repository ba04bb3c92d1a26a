// Making and unmaking moves.
//
// DoMove plays a move on the global position and pushes a HistoryEntry;
// UndoMove takes it back exactly. Every field is updated move by move so
// nothing is recomputed during the search. Calls must nest.
#pragma once

#include "position/position.h"

inline namespace KESTREL_LEVEL_NAMESPACE {

// side: the mover. Writes the captured piece into *move.
void DoMove(int side, Move* move);
// side: the colour to move after the move (the mover's opponent).
void UndoMove(int side, Move* move);
void DoNullMove(int side);
void UndoNullMove(int side);
int16_t RepetitionCount();

}  // namespace KESTREL_LEVEL_NAMESPACE
