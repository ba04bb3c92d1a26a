/*
 * Asks the engine for the best move of the side to move, and keeps that move's squares with the
 * hash key of the position searched. HintSquares gives them back only while hashKey still equals
 * that key, so any change of position hides the hint without a call to ClearHint.
 */
#include "frontend/hint.h"

#include <cstdio>
#include <cstring>

#include "commands/dispatch.h"
#include "frontend/clock.h"
#include "frontend/draw.h"
#include "frontend/evaluation.h"
#include "frontend/game_screen.h"
#include "frontend/loop_flags.h"
#include "position/notation.h"
#include "search/driver.h"
#include "search/flags.h"
#include "search/game_limits.h"
#include "search/hooks.h"
#include "search/timecontrol.h"

namespace {

struct Hint {
    bool shown;
    uint64_t key;  // the position it was found for
    int from, to;
};

}  // namespace

static Hint hint = {};

bool ShowHint() {
    if (TestEngineFlag(GAME_OVER)) {
        SetMessage("No hint: the game is over");
        return false;
    }
    if (!GameHasRoom()) {
        SetMessage("No hint: the game is full");
        return false;
    }
    ClockToEngine();
    const int side = board.sideToMove;
    DrawGameScreen();
    DrawThinkingIndicator(0);
    Flip();
    const SearchResult found = Think(GameLimits(side));
    NoteSearchScore(side, found);
    redrawPending = 1;
    // A search with no best move leaves any earlier hint as it was.
    if (!found.best) {
        SetMessage("No hint available");
        return false;
    }
    hint = {true, hashKey, MoveFrom(found.best), MoveTo(found.best)};
    int32_t white;
    // The score is kept only when SearchScore yields one.
    if (SearchScore(&white)) KeepPositionScore(white);
    SetMessage("Hint: %s", MoveToSan(found.best, 1));
    return true;
}

bool HintSquares(int* from, int* to) {
    if (!hint.shown || hint.key != hashKey) return false;
    *from = hint.from;
    *to = hint.to;
    return true;
}

void ClearHint() { hint = {}; }
