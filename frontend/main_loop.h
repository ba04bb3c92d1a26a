// Start-up, the one main loop and shutdown of the game.
//
// Each turn of the loop polls the input once, hands it to the screen on
// top, lets the game move on (the clocks, the computer's move, a hint, a
// screenshot, the resume file) and draws when something changed. While the
// computer thinks the search polls through the loop's own hook, which keeps
// what the player does for afterwards and redraws the clocks and the
// thinking indicator; nothing else waits or reads input.
//
// When a poll finds nothing new the loop sleeps a few milliseconds instead of
// spinning: an idle game stays near 0 % CPU, and every timing (repeat, taps)
// moves by at most those milliseconds. The program ends only through exit():
// on the handheld the exit handler then starts the handheld's menu program
// in this process's place. Every way out (the menu's Exit, the quit chord,
// closing the window, Ctrl+Q, SIGTERM, Ctrl-C) leaves through the loop, which
// writes the resume file last.
#pragma once

#include <cstdint>

#include "frontend/input.h"

constexpr uint32_t SPLASH_SHOWN_MS = 5000;
// In CPU vs CPU without a clock each move stays on screen at least this
// long before the next search starts, so that a person can follow the game.
constexpr uint32_t CPU_MOVE_SHOWN_MS = 1000;

// The main loop's own state, kept here so tests can look at it.
struct LoopState {
    uint32_t computerMoveShownAt;  // PlatformTicks when the computer last moved
    bool computerMoved;
    uint64_t savedSignature;  // the game as the resume file last saved it
    bool resumeWrites;        // the loop keeps the resume file (the program, not tests)
};
extern LoopState loop;

void RunFrontEnd();
// The engine's calls out: the poll during searches, the message line, the
// interrupt signal.
void InstallGameHooks();
// Defaults, kestrel.cfg, the skin, then a new game.
void LoadSettings();
// The game the resume file holds, with a message; false when there is none.
bool ResumeGame();
// Writes the resume file when the game changed since it was last written.
void SaveResumeIfChanged();
// False when video cannot be set up.
bool InitVideo();
void MainLoop();
// One turn of the loop; returns at once once the program is asked to end.
void MainLoopTurn();
void Quit(int status);
void OnExit();
// Start-up state of the loop and the screens (the game with the splash
// and the menu over it, as the program starts).
void ResetMainLoop();
// The run folder's save/ and scr/ directories, created when missing.
void MakeRunFolders();
