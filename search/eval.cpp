#include "search/eval.h"

int gamePhase = 1;

// Placeholder until the evaluation lands: material balance for the side to move.
int EvaluatePosition(int, int) {
    int side = board.sideToMove;
    return board.material[side] - board.material[side ^ 1];
}

int IsDrawnByRule() { return 0; }
