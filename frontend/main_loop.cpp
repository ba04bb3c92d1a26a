#include "commands/lifecycle.h"
#include "frontend/main_loop.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "commands/dispatch.h"
#include "frontend/draw.h"
#include "frontend/clock.h"
#include "frontend/evaluation.h"
#include "frontend/game_end.h"
#include "frontend/game_screen.h"
#include "frontend/input.h"
#include "frontend/hint.h"
#include "frontend/menu.h"
#include "frontend/message_strip.h"
#include "frontend/move_entry.h"
#include "frontend/move_list.h"
#include "frontend/review.h"
#include "frontend/screenshot.h"
#include "frontend/settings.h"
#include "frontend/skin_images.h"
#include "frontend/vkeyboard.h"
#include "platform/platform.h"
#include "position/tables.h"
#include "search/flags.h"
#include "search/hooks.h"

LoopState loop = {};

void ResetMainLoop() {
    redrawPending = 1;
    computerEnabled = 1;
    showPanel = 0;
    hintRequested = 0;
    loop = {};
    ResetMessageStrip();
}

void MakeRunFolders() {
    const char* folders[] = {"save", "scr"};
    for (const char* folder : folders) {
        char path[UI_TEXT_SIZE + 8];
        std::snprintf(path, sizeof path, "%s/%s", ui.startDir, folder);
        mkdir(path, 0755);  // an existing folder is fine
    }
}

void RunFrontEnd() {
    ClearUiState();
    // A working directory too long for the record would turn every path into
    // one at the file system's root; the relative "." keeps them in place.
    if (!getcwd(ui.startDir, sizeof ui.startDir)) std::snprintf(ui.startDir, 2, ".");
    MakeRunFolders();
    if (!InitVideo()) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr, "kestrel: cannot set up the 320x240 screen (DISPLAY=%s): %s\n",
                     display ? display : "", PlatformError());
        Quit(1);
        return;
    }
    EngineStart();
    InstallGameHooks();
    LoadSettings();
    MainLoop();
}

void InstallGameHooks() {
    pollHook = ThinkingPollHook;
    messageHook = StripMessageHook;
    // Ctrl-C in the launching terminal ends the game like closing its window.
    interruptHook = QuitOnInterrupt;
}

bool InitVideo() {
    if (!PlatformOpen()) return false;
    SelectSmallFont();
    ShowSplash();
    LoadKeyboardImages();
    SetKeyboardOrigin(0, 0);
    return true;
}

void ShowSplash() {
    for (int i = 0; i < 2; ++i) {
        DrawSplash();
        Flip();
    }
    for (int i = 0; i < SPLASH_POLLS && !quitRequested; ++i) {
        InputEvent event;
        PollInput(&event);
        if ((event.buttons & (BTN_X | BTN_KEYBOARD)) || (event.stylus & STYLUS_RELEASED)) break;
        PlatformDelay(SPLASH_POLL_MS);
    }
}

// One button action of the game screen.
static void ButtonAction(uint32_t b) {
    if (b & BTN_MENU) {
        const int mode = ui.gameMode, color = ui.playerColor;
        ClockTick();
        RunMenu();
        ClockSkip();
        AfterMenu(mode, color);
        loop.waitRelease = b & FACE_BUTTONS;
        redrawPending = 1;
        return;
    }
    if (b & (BTN_X | BTN_B)) {
        computerEnabled = 1;
        SelectSquare();
    } else if (b & BTN_4) {
        showPanel = !showPanel;
        redrawPending = 1;
    } else if (b & BTN_A) {
        computerEnabled = 0;
        TakeBack();
    } else if (b & BTN_5) {
        ShowHint();
    } else if (b & BTN_3) {
        ClockTick();
        TogglePause();
    } else if (b & BTN_SCREENSHOT) {
        ui.screenshotRequest = 1;
        redrawPending = 1;
    } else if (b & (BTN_6 | BTN_JUMP_START)) {
        // Held, the step becomes a jump to the start.
        if ((b & BTN_JUMP_START) || loop.repeat.repeated)
            ReviewJump(false);
        else
            ReviewStep(-1);
    } else if (b & (BTN_7 | BTN_JUMP_END)) {
        if ((b & BTN_JUMP_END) || loop.repeat.repeated)
            ReviewJump(true);
        else
            ReviewStep(1);
    } else if (b & BTN_10) {
        FlipBoard();
    }
    if (b & BTN_UP) CursorUp();
    if (b & BTN_DOWN) CursorDown();
    if (b & BTN_LEFT) CursorLeft();
    if (b & BTN_RIGHT) CursorRight();
    loop.waitRelease = b & FACE_BUTTONS;
}

// Taps beside and over the board: the side column right of the board opens
// the menu; the message strip and the status panel go away, and the square
// under them is not chosen. True when the event was taken.
static bool TapOutsideBoard(const InputEvent* ev) {
    const bool onStrip = StripHit(ev->x, ev->y);
    const bool onPanel = showPanel && ev->x >= PANEL_LEFT && ev->x < PANEL_LEFT + PANEL_WIDTH &&
                         ev->y >= PANEL_TOP && ev->y < PANEL_TOP + PANEL_HEIGHT;
    const bool onSide = ev->x >= SIDE_COLUMN_LEFT && ev->x < SCREEN_WIDTH;
    if (!(ev->stylus & STYLUS_TAP)) return onStrip || onPanel || onSide;
    if (onSide) {
        // The mouse's way into the menu (a right click is the menu button).
        ButtonAction(BTN_MENU);
        loop.waitRelease = 0;
    } else if (onStrip) {
        HideStrip();
    } else if (onPanel) {
        showPanel = 0;
        redrawPending = 1;
    } else {
        DismissStrip();
    }
    return onStrip || onPanel || onSide;
}

// A tap on the game screen: the square under it is selected.
static bool TapSquare(int x, int y) {
    if (!StylusToSquare(x, y)) return false;
    computerEnabled = 1;
    SelectSquare();
    return true;
}

// What the player did while the computer thought, in the order it was done.
// Board taps wait while the computer is to move again (a tap that played a
// move hands it the turn); they are kept for after its next move.
static void ActOnKeptInput() {
    KeptInput in;
    while (!quitRequested) {
        if (ComputerToMove() && ui.gameMode != MODE_CPU_CPU) return;
        if (!TakeKeptInput(&in)) return;
        switch (in.kind) {
            case KeptKind::PRESS:
                // Still held, it repeats from now like any other press.
                loop.repeat = {reportedButtons, in.buttons, PlatformTicks() * 1000u, 0};
                ButtonAction(in.buttons);
                break;
            case KeptKind::TAP:
                TapSquare(in.x, in.y);
                break;
            case KeptKind::STROKE:
                // A drag made blind: the piece at its start goes to its end.
                if (TapSquare(in.fromX, in.fromY) && ui.selected == 1) TapSquare(in.x, in.y);
                break;
        }
    }
}

// The computer plays one move. What the player does meanwhile (which the
// search's polls and the wait for release take from the queue) is acted on
// afterwards, so a short press of 3 or of the menu button, or a tap, is
// never lost.
static void ComputerTurn() {
    messageText[0] = 0;
    MarkButtonPresses();
    KeepInput(true);
    WaitRelease();
    PlayComputerMove();
    KeepInput(false);
    DrawGameScreen();
    Flip();
    TakeButtonPresses();
    loop.repeat.seen = reportedButtons;
    ActOnKeptInput();
}

void MainLoopTurn() {
    // Screenshot, redraw and the computer's move, repeated until a pass
    // leaves no redraw pending (a press acted on after the computer's move
    // may ask for one).
    // Moves made through the engine's commands reach the line and the clock.
    AfterGameChange();
    for (;;) {
        if (quitRequested) return;
        if (ui.screenshotRequest) {
            ui.screenshotRequest = 0;
            DrawGameScreen();
            Flip();
            DrawGameScreen();
            Flip();
            char name[SCREENSHOT_NAME_SIZE];
            TakeScreenshot(name);
            redrawPending = 1;
        }
        if (redrawPending) {
            redrawPending = 0;
            DrawGameScreen();
            Flip();
        }
        if (hintRequested) {
            hintRequested = 0;
            ShowHint();
        }
        if (ComputerToMove()) ComputerTurn();
        if (!redrawPending) break;
    }
    if (loop.waitRelease) {
        WaitRelease();
        loop.repeat.seen = 0;
    }

    InputEvent ev;
    for (;;) {
        if (quitRequested) return;
        PollInputIdle(&ev);
        if (ev.stylus) {
            if (showPanel && (ev.stylus & STYLUS_TAP) && MoveListTap(ev.x, ev.y)) return;
            if (StylusDrag(&ev)) return;
            if (TapOutsideBoard(&ev)) {
                if (ev.stylus & STYLUS_TAP) return;
                break;
            }
            if ((ev.stylus & STYLUS_TAP) && StylusToSquare(ev.x, ev.y)) {
                computerEnabled = 1;
                SelectSquare();
                return;
            }
            if ((ev.stylus & STYLUS_DOWN) && !(ev.stylus & STYLUS_TAP)) StylusToSquare(ev.x, ev.y);
            break;
        }
        if (ev.buttons) break;
        loop.repeat.seen = 0;  // released
        // A running clock redraws when its figure changes, no more often.
        const bool stripGone = StripExpired();
        const bool clockChanged = ClockTick();
        if (stripGone || clockChanged || ClockNeedsRedraw()) {
            redrawPending = 1;
            return;
        }
        // The computer's turn may have come meanwhile (CPU vs CPU).
        if (ComputerToMove()) break;
    }

    uint32_t b = ev.buttons;
    if (!RepeatAct(&loop.repeat, b, ev.time, GAME_REPEAT)) {
        loop.waitRelease = b & FACE_BUTTONS;
        return;
    }
    DismissStrip();
    ButtonAction(b);
}

void MainLoop() {
    RunMenu();
    while (!quitRequested) MainLoopTurn();
    Quit(0);
}

void Quit(int status) {
    PlatformClose();
    std::exit(status);
}

void OnExit() {
    // Away from the handheld there is no menu program to hand over to.
    if (!OnHandheld()) return;
    std::fclose(stdout);
    std::fclose(stderr);
    ExecHandheldMenu();
}
