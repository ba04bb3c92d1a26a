/*
 * Computes whole-factor window geometry. FitScale sizes the first window from the desktop,
 * FitPicture centres the picture in any window, and WindowToScreen maps pointer positions back
 * through that placement.
 */
#include "platform/window_scale.h"

#include "platform/platform.h"

int FitScale(int desktopWidth, int desktopHeight) {
    int k = (desktopWidth - WINDOW_FRAME_WIDTH) / SCREEN_WIDTH;
    int ky = (desktopHeight - WINDOW_FRAME_HEIGHT) / SCREEN_HEIGHT;
    if (ky < k) k = ky;
    if (k > MAX_SCALE) k = MAX_SCALE;
    return k < 1 ? 1 : k;
}

// A 1000x700 window gives k = min(3, 2) = 2 and the corner (180, 110). Below 320x240, k is 0, so
// the picture sits at the corner unscaled.
PictureRect FitPicture(int windowWidth, int windowHeight) {
    int k = windowWidth / SCREEN_WIDTH;
    if (windowHeight / SCREEN_HEIGHT < k) k = windowHeight / SCREEN_HEIGHT;
    if (k < 1) return {0, 0, 1};
    return {(windowWidth - k * SCREEN_WIDTH) / 2, (windowHeight - k * SCREEN_HEIGHT) / 2, k};
}

// Floor division, so that the column left of the picture is -1, not 0.
static int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

void WindowToScreen(const PictureRect& picture, int windowX, int windowY, int* x, int* y) {
    *x = FloorDiv(windowX - picture.x, picture.scale);
    *y = FloorDiv(windowY - picture.y, picture.scale);
}
