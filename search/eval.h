// Static evaluation.
#pragma once

#include "position/position.h"

// Defined in eval.cpp.
extern int gamePhase;

inline int GamePhaseOf(int totalMaterial) { return 8 - totalMaterial / 1150; }

int EvaluatePosition(int alpha, int beta);
int IsDrawnByRule();
