// Static evaluation.
#pragma once

#include <cstdint>

#include "position/position.h"

// Defined in eval.cpp.
extern int gamePhase;

// ---- Evaluation state the search driver resets at the start of every search.
// Placeholder declarations until the evaluation lands; they match its names
// and types, so at merge the evaluation's header replaces this block.
extern int maxPositionalScore[2];    // first lazy margin, reset to 150 per search
extern int maxPieceScore[2];         // second lazy margin, reset to 150 per search
extern int16_t rootPawnCount;        // pawns on the board when the search began
extern int16_t rootPieceCount;       // all other men then, kings included
extern int32_t evalCount;            // evaluations past the early exits
extern int32_t fullEvalCount;        // evaluations that reached the piece terms
extern int32_t pawnProbes;
extern int32_t pawnHits;
extern int rootSide;                 // side to move at the start of the search

// Window bound beyond which scores are mates.
constexpr int MATE_BOUND = 32512;
// ---- end of placeholder block

inline int GamePhaseOf(int totalMaterial) { return 8 - totalMaterial / 1150; }

int EvaluatePosition(int alpha, int beta);
int IsDrawnByRule();
