/*
 * Holds the engine's flag word and settings with their starting values, and the functions that
 * change flags. Each change is one atomic OR or AND-NOT on the whole word, so the helper threads
 * never see half a change.
 */
#include "search/flags.h"

#include "position/position.h"

// XBOARD is set from the start, so GameLimits treats the per-move time as hard until the flag is
// cleared.
std::atomic<uint32_t> EngineFlags = XBOARD;
volatile std::sig_atomic_t interruptPending = 0;

int searchDepth = 0;
float searchTime = 5.0f;
int tcMoves = 0;
float tcMinutes = 0;
float tcIncrement = 0;
int suddenDeath = 0;
int movesLeft[2] = {0, 0};
float timeLeft[2] = {0, 0};
int computerSide = BLACK;
int16_t bookMode = 0;
int depthLimit = 0;
float moveOverhead = DEFAULT_MOVE_OVERHEAD;
int multiPv = 1;
int searchesSinceBook = 0;

// Kept as a hook for debugging builds; the shipped engine prints nothing.
void DebugTrace(const char*, uint32_t) {}

void SetEngineFlag(uint32_t bit) {
    EngineFlags.fetch_or(bit);
    DebugTrace("Set   0x%x\n", bit);
}

void ClearEngineFlag(uint32_t bit) {
    EngineFlags.fetch_and(~bit);
    DebugTrace("Clear 0x%x\n", bit);
}

void DeclareGameOver() { SetEngineFlag(GAME_OVER); }

void ReopenGame() { ClearEngineFlag(GAME_OVER); }

bool TakeInterrupt() {
    if (!interruptPending) return false;
    interruptPending = 0;
    return true;
}
