/*
 * Keeps a fixed-size stack of screens plus the flags the main loop polls. Opening or closing a
 * screen requests a redraw and marks buttons stale, so a press still held from the previous screen
 * is ignored. DrawScreens paints upward from the lowest screen that a chain of overlays reaches.
 * Each Take function reads a request and clears it in one call.
 */
#include "frontend/screens.h"

#include "frontend/draw.h"

static const Screen* stack[SCREEN_STACK_MAX] = {};
static int depth = 0;
static bool redraw = true;
static bool staleButtons = false;
static bool hintRequested = false, screenshotRequested = false;

void ResetScreens(const Screen* first) {
    stack[0] = first;
    depth = 1;
    redraw = true;
    staleButtons = false;
    hintRequested = screenshotRequested = false;
}

void OpenScreen(const Screen* screen) {
    if (depth >= SCREEN_STACK_MAX) return;
    stack[depth++] = screen;
    redraw = true;
    staleButtons = true;
}

void CloseScreen() {
    if (depth > 1) --depth;
    redraw = true;
    staleButtons = true;
}

void CloseScreensAbove(int keep) {
    while (depth > keep && depth > 1) --depth;
    redraw = true;
    staleButtons = true;
}

const Screen* TopScreen() { return depth > 0 ? stack[depth - 1] : nullptr; }
int ScreenDepth() { return depth; }

static void DrawFrom(int i) {
    // Descends while the screen is an overlay, so the screens below are drawn first; the first
    // screen that is not an overlay stops the descent.
    if (i > 0 && stack[i]->overlay) DrawFrom(i - 1);
    stack[i]->draw();
}

void DrawScreens() {
    if (depth == 0) return;
    DrawFrom(depth - 1);
    Flip();
}

void RequestRedraw() { redraw = true; }

bool TakeRedraw() {
    const bool was = redraw;
    redraw = false;
    return was;
}

bool HoldsStaleButtons(const InputEvent& event) {
    if (!staleButtons) return false;
    // Holds while any button stays down; the first event with none clears the flag.
    if (event.buttons == 0) staleButtons = false;
    return staleButtons;
}

void RequestHint() { hintRequested = true; }
void RequestScreenshot() { screenshotRequested = true; }

bool TakeHintRequest() {
    const bool was = hintRequested;
    hintRequested = false;
    return was;
}

bool TakeScreenshotRequest() {
    const bool was = screenshotRequested;
    screenshotRequested = false;
    return was;
}
