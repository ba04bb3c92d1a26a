// Move ordering and static exchange.
//
// The search looks at the transposition-table move first, then captures by
// exchange value, then the two killers, then quiet moves by history and
// centralisation. The staged picker (NextMove) generates captures and quiet
// moves only when the earlier stages have failed to cut off; the simpler
// pickers serve check evasions, the root and the quiescence search. Scores
// go into the score field of the move-list entries; higher is tried first.
#pragma once

#include "position/position.h"
#include "search/score.h"

// Staged-picker phases (movePhase values).
constexpr int PICK_START = 1;
constexpr int PICK_CAPTURES = 2;
constexpr int PICK_NEXT_CAPTURE = 3;
constexpr int PICK_KILLER1 = 4;
constexpr int PICK_KILLER2 = 5;
constexpr int PICK_QUIET = 6;
constexpr int PICK_NEXT_QUIET = 8;

// Marks a losing capture that the quiescence search skips.
constexpr int LOSING_CAPTURE = -INFINITE_SCORE;

inline namespace KESTREL_LEVEL_NAMESPACE {

// Material outcome for the mover of the exchange on the move's destination,
// both sides free to stop capturing. The move must belong to the current position.
int ExchangeValue(Move move);
// Centralisation: moves toward the centre score higher.
int CentreGain(Move move);

void SortMoves(int ply);
void SortRootMoves();
void OrderCaptures(int ply);
// Swaps the best-scored entry from *entry onward (earliest among equals) into *entry.
void PickBest(MoveListEntry* entry, int ply);
// True and *out = next entry, or false when the moves are exhausted.
// movePhase[ply] must be PICK_START before the first call.
bool NextMove(MoveListEntry** out, int ply);
bool NextEvasion(MoveListEntry** out, int ply);

}  // namespace KESTREL_LEVEL_NAMESPACE
