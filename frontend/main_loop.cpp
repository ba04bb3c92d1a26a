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
    pollHook = GamePollHook;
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
        if (event.buttons & (BTN_X | BTN_KEYBOARD)) break;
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

// The computer plays one move. Presses made while it thought (which the
// search's polls and the wait for release took from the queue) are acted on
// afterwards, so a short press of 3 or of the menu button is never lost.
static void ComputerTurn() {
    messageText[0] = 0;
    MarkButtonPresses();
    WaitRelease();
    PlayComputerMove();
    DrawGameScreen();
    Flip();
    uint32_t pressed = TakeButtonPresses();
    loop.repeat.seen = reportedButtons;
    if (pressed && !quitRequested) {
        // Still held, it repeats from now like any other press.
        loop.repeat = {reportedButtons, pressed, PlatformTicks() * 1000u, 0};
        ButtonAction(pressed);
    }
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
            TakeScreenshot();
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
        if (ClockTick() || ClockNeedsRedraw()) {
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
