// Start-up, the main loop and shutdown of the game.
//
// Everything runs on one thread: while the computer thinks the loop is
// blocked inside the engine's search, which polls the buttons through the
// poll hook. The program ends only through exit(): on the handheld the exit
// handler then starts the handheld's menu program in this process's place.
//
// When a poll finds nothing new the loop sleeps a few milliseconds instead of
// spinning: an idle game stays near 0 % CPU, and every timing (repeat, taps)
// moves by at most those milliseconds.
#pragma once

#include <cstdint>

#include "frontend/input.h"
#include "frontend/loop_flags.h"

constexpr int SPLASH_POLLS = 50;
constexpr uint32_t SPLASH_POLL_MS = 100;

// The main loop's own state, kept here so tests can look at it.
struct LoopState {
    ButtonRepeat repeat;
    uint32_t waitRelease;
};
extern LoopState loop;

void RunFrontEnd();
// The engine's calls out: the button poll during searches and the game's
// end on the interrupt signal.
void InstallGameHooks();
// False when video cannot be set up.
bool InitVideo();
void ShowSplash();
void MainLoop();
// One pass of the loop, from the screenshot check back to its start; returns
// early once the program is asked to end.
void MainLoopTurn();
void Quit(int status);
void OnExit();
// Start-up state of the loop and the flags above (the program starts with it).
void ResetMainLoop();
// The run folder's save/ and scr/ directories, created when missing.
void MakeRunFolders();
