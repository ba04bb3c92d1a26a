// The screens of the game and the one loop's way between them.
//
// A screen takes one poll's input, updates the model and draws its frame;
// screens open over each other (the menu over the game, a question over the
// menu) and close back to the one below. An overlay (the promotion chooser,
// a question) draws over the screen below it. Only the main loop polls input
// and calls these; nothing waits inside a screen.
#pragma once

#include <cstdint>

#include "frontend/input.h"

struct Screen {
    const char* name;
    void (*input)(const InputEvent& event);
    void (*draw)();
    bool overlay;  // drawn over the screen below
};

constexpr int SCREEN_STACK_MAX = 8;

// Opens screen over the current one; the buttons held now act on neither.
void OpenScreen(const Screen* screen);
// Back to the screen below (never below the first).
void CloseScreen();
// The screen on top, and the first screen (the game).
const Screen* TopScreen();
int ScreenDepth();
// Closes every screen above the first.
void CloseScreensAbove(int depth);
// Draws the top screen (with what lies below an overlay) and shows it.
void DrawScreens();
// The next loop turn draws the screen again.
void RequestRedraw();
bool TakeRedraw();
// Buttons that were down when a screen opened are ignored until released.
bool HoldsStaleButtons(const InputEvent& event);
void ResetScreens(const Screen* first);
// What a screen asks the loop to do once the game screen is back on top:
// search a hint, take a screenshot.
void RequestHint();
void RequestScreenshot();
bool TakeHintRequest();
bool TakeScreenshotRequest();
