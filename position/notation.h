// Move notation: SAN, coordinate text, the handheld's display text, and the
// one parser that turns any accepted text into a move of the legal list.
#pragma once

#include "position/position.h"

// Writes the SAN of move into a static buffer and returns it. ply's list must
// hold the filtered legal moves; ply + 1's list is used as scratch.
const char* MoveToSan(Move move, int ply);
const char* MoveToCoordinates(Move move);
const char* MoveToDisplayText(Move move);
// Returns the matching entry of ply 1's legal list, or null.
MoveListEntry* ParseMove(const char* text);
MoveListEntry* FindMoveInList(int ply, int from, int to, char promotionChar);
