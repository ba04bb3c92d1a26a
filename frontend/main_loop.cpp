#include "commands/lifecycle.h"
#include "frontend/main_loop.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "commands/dispatch.h"
#include "frontend/draw.h"
#include "frontend/game_screen.h"
#include "frontend/input.h"
#include "frontend/menu.h"
#include "frontend/move_entry.h"
#include "frontend/screenshot.h"
#include "frontend/settings.h"
#include "frontend/skin_images.h"
#include "frontend/vkeyboard.h"
#include "platform/platform.h"
#include "position/tables.h"
#include "search/flags.h"
#include "search/hooks.h"

int32_t redrawPending = 1;
int32_t computerEnabled = 1;
int32_t showPanel = 0;
LoopState loop = {0, 0, 0};

void ResetMainLoop() {
    redrawPending = 1;
    computerEnabled = 1;
    showPanel = 0;
    loop = {0, 0, 0};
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
        std::fprintf(stderr, "kestrel: cannot set up the 320x240 screen: %s\n", PlatformError());
        Quit(1);
        return;
    }
    EngineStart();
    pollHook = GamePollHook;
    LoadSettings();
    MainLoop();
}

int InitVideo() {
    if (!PlatformOpen()) return 0;
    SelectSmallFont();
    ShowSplash();
    LoadKeyboardImages();
    SetKeyboardOrigin(0, 0);
    return 1;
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

void MainLoopTurn() {
    // Steps of one pass; "again" goes back to the screenshot check.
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
        if (!TestEngineFlag(GAME_OVER) && ComputerToMove()) {
            messageText[0] = 0;
            WaitRelease();
            ComputerMove();
            DrawGameScreen();
            Flip();
            if (ui.gameMode == MODE_CPU_CPU) CmdGo();
        }
        if (!redrawPending) break;
    }
    if (loop.waitRelease) WaitRelease();

    InputEvent ev;
    bool idleTick = false;
    for (;;) {
        if (quitRequested) return;
        PollInputIdle(&ev);
        if (ev.stylus) {
            if ((ev.stylus & STYLUS_TAP) && StylusToSquare(ev.x, ev.y)) {
                computerEnabled = 1;
                SelectSquare();
                return;
            }
            if ((ev.stylus & STYLUS_DOWN) && !(ev.stylus & STYLUS_TAP)) StylusToSquare(ev.x, ev.y);
            idleTick = ev.buttons == 0;
            break;
        }
        if (ev.buttons) break;
        if (ui.gameMode == MODE_CPU_CPU) {
            idleTick = true;
            break;
        }
    }

    uint32_t b = ev.buttons;
    if (idleTick || b == 0) {
        if (ev.time - loop.lastTime > IDLE_TICK_INTERVAL) loop.lastTime = ev.time;
        loop.waitRelease = 0;
        return;
    }
    if (b == loop.lastButtons && ev.time - loop.lastTime <= REPEAT_INTERVAL) {
        loop.waitRelease = b & FACE_BUTTONS;
        return;
    }
    loop.lastTime = ev.time;
    if (b & BTN_MENU) {
        RunMenu();
        loop.lastButtons = b;
        loop.waitRelease = b & FACE_BUTTONS;
        redrawPending = 1;
        return;
    }
    loop.lastButtons = b;
    if (b & BTN_X) {
        computerEnabled = 1;
        SelectSquare();
    } else if (b & BTN_B) {
        computerEnabled = 1;
        SelectSquare();
    } else if (b & BTN_4) {
        showPanel = !showPanel;
        redrawPending = 1;
    } else if (b & BTN_A) {
        computerEnabled = 0;
        TakeBack();
    } else if (b & BTN_5) {
        showPanel = !showPanel;
        redrawPending = 1;
    } else if (b & BTN_3) {
        computerEnabled = 0;
    }
    if (b & BTN_UP) CursorUp();
    if (b & BTN_DOWN) CursorDown();
    if (b & BTN_LEFT) CursorLeft();
    if (b & BTN_RIGHT) CursorRight();
    loop.waitRelease = b & FACE_BUTTONS;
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
