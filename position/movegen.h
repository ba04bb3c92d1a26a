// Move generation.
//
// Four generators append the pseudo-legal moves of the side to move to the
// list of a ply in a fixed order (the search sorts by score and the
// generation order breaks ties). Calling convention for ply p: the caller sets
// moveListStart[p + 1] = moveListStart[p]; the generator appends from there
// and stores the new end into moveListStart[p + 1].
#pragma once

#include "position/position.h"

inline namespace KESTREL_LEVEL_NAMESPACE {

void GenerateAllMoves(int ply);
void GenerateCaptures(int ply);
void GenerateQuietMoves(int ply);
void GenerateCheckEvasions(int ply);
void RemoveIllegalMoves(int ply);
bool IsMoveValid(Move move);

// Generates and filters the legal moves of ply's list; returns their number.
int GenerateLegalMoves(int ply);
// The legal move of the side to move that has move's squares, promotion and
// kind, as the generator gives it (with the piece it captures); 0 when there
// is none. Fills ply 1's list.
Move FindLegalMove(Move move);

}  // namespace KESTREL_LEVEL_NAMESPACE
