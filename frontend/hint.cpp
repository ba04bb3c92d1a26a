#include "frontend/hint.h"

#include <cstdio>
#include <cstring>

#include "commands/dispatch.h"
#include "frontend/clock.h"
#include "frontend/draw.h"
#include "frontend/evaluation.h"
#include "frontend/game_screen.h"
#include "frontend/loop_flags.h"
#include "position/snapshot.h"
#include "search/driver.h"
#include "search/flags.h"
#include "search/hooks.h"
#include "search/timecontrol.h"

namespace {

struct Hint {
    bool shown;
    uint64_t key;  // the position it was found for
    int from, to;
};

// What a search changes besides the board, put back after the hint's.
struct EngineState {
    uint32_t flags;
    float timeLeft[2];
    int movesLeft[2];
    float searchTime;
    int searchesSinceBook;
    int computerSide;
};

}  // namespace

static Hint hint = {};
// The game as it stood before the hint's search played its move; static:
// it is large.
static BoardHistorySnapshot beforeHint;

static EngineState SaveEngineState() {
    return {EngineFlags, {timeLeft[0], timeLeft[1]}, {movesLeft[0], movesLeft[1]},
            searchTime,  searchesSinceBook,          computerSide};
}

static void RestoreEngineState(const EngineState& s) {
    EngineFlags = s.flags;
    timeLeft[0] = s.timeLeft[0];
    timeLeft[1] = s.timeLeft[1];
    movesLeft[0] = s.movesLeft[0];
    movesLeft[1] = s.movesLeft[1];
    searchTime = s.searchTime;
    searchesSinceBook = s.searchesSinceBook;
    computerSide = s.computerSide;
}

bool ShowHint() {
    if (TestEngineFlag(GAME_OVER)) {
        SetMessage("No hint: the game is over");
        return false;
    }
    if (!GameHasRoom()) {
        SetMessage("No hint: the game is full");
        return false;
    }
    SaveBoardHistory(beforeHint);
    const EngineState engine = SaveEngineState();
    const int startTop = historyTop;
    // A mate found by the hint's own move ends nothing.
    void (*endHook)(const GameEndReport&) = gameEndHook;
    gameEndHook = nullptr;
    ClockToEngine();
    const int side = board.sideToMove;
    DrawGameScreen();
    DrawThinkingIndicator(0);
    Flip();
    Iterate();
    NoteSearchScore(side);
    const bool found = historyTop == startTop + 1;
    Move move = found ? gameHistory[historyTop].move : 0;
    char san[sizeof gameHistory[0].san + 1] = "";
    if (found)
        std::snprintf(san, sizeof san, "%.*s", int(sizeof san - 1), gameHistory[historyTop].san);
    gameEndHook = endHook;
    RestoreBoardHistory(beforeHint);
    RestoreEngineState(engine);
    StartTurnClock();
    redrawPending = 1;
    if (!found) {
        SetMessage("No hint available");
        return false;
    }
    hint = {true, hashKey, MoveFrom(move), MoveTo(move)};
    int32_t white;
    if (SearchScore(&white)) KeepPositionScore(white);
    SetMessage("Hint: %s", san);
    return true;
}

bool HintSquares(int* from, int* to) {
    if (!hint.shown || hint.key != hashKey) return false;
    *from = hint.from;
    *to = hint.to;
    return true;
}

void ClearHint() { hint = {}; }
