#include "search/eval.h"

int gamePhase = 1;

// Placeholder definitions until the evaluation lands (see eval.h).
int maxPositionalScore[2] = {150, 150};
int maxPieceScore[2] = {150, 150};
int16_t rootPawnCount = 0;
int16_t rootPieceCount = 0;
int32_t evalCount = 0;
int32_t fullEvalCount = 0;
int32_t pawnProbes = 0;
int32_t pawnHits = 0;
int rootSide = 0;

// Placeholder until the evaluation lands: material balance for the side to move.
int EvaluatePosition(int, int) {
    int side = board.sideToMove;
    return board.material[side] - board.material[side ^ 1];
}

int IsDrawnByRule() { return 0; }
