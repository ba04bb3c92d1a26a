#include "frontend/review.h"

#include <cstdio>

#include "commands/dispatch.h"
#include "frontend/clock.h"
#include "frontend/draw.h"
#include "frontend/evaluation.h"
#include "frontend/game_end.h"
#include "frontend/game_line.h"
#include "frontend/game_screen.h"
#include "frontend/hint.h"
#include "frontend/input.h"
#include "frontend/loop_flags.h"
#include "frontend/settings.h"
#include "position/notation.h"
#include "search/flags.h"
#include "search/hooks.h"

// The result of the line's last position, kept while the player reviews.
static GameResult endResult = {OUTCOME_NONE, nullptr};

// The question over the middle of the board.
static constexpr int ASK_LEFT = 44, ASK_TOP = 100, ASK_WIDTH = 232, ASK_HEIGHT = 34;

void AfterGameChange(bool computerMoved) {
    const int before = lineLength;
    const int added = SyncGameLine();
    if (added >= 0) {
        endResult = {OUTCOME_NONE, nullptr};
        int32_t white;
        if (computerMoved && SearchScore(&white)) gameLine[added].score = white;
    }
    if (added >= 0 || lineLength != before || gameClock.turnPly != ShownPly())
        ClockAfterChange(added);
}

void GameStartsOver() {
    ResetGameLine();
    ClockNewGame();
    ClearHint();
    ForgetPositionScore();
    endResult = {OUTCOME_NONE, nullptr};
}

// The game's end as the position shown has it: the line's own result at
// its end, the rules' verdict elsewhere.
static void SettleGameEnd() {
    messageText[0] = 0;
    if (!Reviewing() && endResult.outcome != OUTCOME_NONE) {
        gameResult = endResult;
        DeclareGameOver();
        SetMessage("%s", endResult.reason);
        return;
    }
    ClearGameResult();
    CheckGameEnd();
}

void ReviewToPly(int ply) {
    AfterGameChange();
    if (ply == ShownPly()) return;
    ClockTick();
    if (!Reviewing() && gameResult.outcome != OUTCOME_NONE) endResult = gameResult;
    JumpToPly(ply);
    SettleGameEnd();
    AfterGameChange();
    redrawPending = 1;
}

void ReviewStep(int direction) { ReviewToPly(ShownPly() + (direction < 0 ? -1 : 1)); }

void ReviewJump(bool toEnd) { ReviewToPly(toEnd ? lineLength : 0); }

// Asks over the board; X, B or a tap answers yes, any other press no.
static bool AskOverBoard(const char* question) {
    DrawGameScreen();
    FillRect(ASK_LEFT, ASK_TOP, ASK_WIDTH, ASK_HEIGHT, MapColor(0, 0, 0));
    DrawFrame(ASK_LEFT, ASK_TOP, ASK_WIDTH, ASK_HEIGHT, ui.checkColor);
    DrawText(ASK_LEFT + 6, ASK_TOP + 5, question, MapColor(255, 255, 255));
    DrawText(ASK_LEFT + 6, ASK_TOP + 18, "X or tap: yes   other: no", ui.selectColor);
    Flip();
    WaitRelease();
    InputEvent ev;
    for (;;) {
        PollInputIdle(&ev);
        if (quitRequested) return false;
        if (ev.buttons) break;
        if (ev.stylus & STYLUS_TAP) return true;
    }
    const bool yes = (ev.buttons & (BTN_X | BTN_B)) != 0;
    WaitRelease();
    redrawPending = 1;
    return yes;
}

bool MayLeaveLine(const char* moveText) {
    if (!Reviewing()) return true;
    MoveListEntry* entry = ParseMove(moveText);
    // An illegal move is refused by the engine as always.
    if (!entry || entry->move == gameLine[ShownPly()].move) return true;
    char question[48];
    const int later = lineLength - ShownPly();
    std::snprintf(question, sizeof question, "Play here, drop %d later move%s?", later,
                  later == 1 ? "" : "s");
    ClockSkip();
    return AskOverBoard(question);
}

void FlipBoard() {
    ui.sideColor = !ui.sideColor;
    for (int i = 0; i < 2; ++i) {
        ui.cursorCol[i] = 7 - ui.cursorCol[i];
        ui.cursorRow[i] = 7 - ui.cursorRow[i];
    }
    redrawPending = 1;
}
