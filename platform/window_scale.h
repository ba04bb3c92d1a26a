// Sizes of the desktop window: the whole factor by which the 320x240 screen
// is enlarged, and where the enlarged picture sits in a window of any size.
//
// Only whole factors are used, so every screen pixel becomes a square of
// equal window pixels and nothing is blurred or unevenly stretched.
#pragma once

constexpr int MAX_SCALE = 8;
// Room a window needs around its picture: borders, a title bar, and a
// desktop panel beside or below it.
constexpr int WINDOW_FRAME_WIDTH = 32;
constexpr int WINDOW_FRAME_HEIGHT = 80;

// The largest whole factor (1 to MAX_SCALE) at which the 320x240 screen with
// a window frame fits a desktop of this size.
int FitScale(int desktopWidth, int desktopHeight);

// The picture's place in the window: top left corner and whole factor.
struct PictureRect {
    int x, y;
    int scale;
};
// The screen enlarged by the largest whole factor (at least 1) that fits a
// window (or a full screen) of this size, centred; the rest stays black. A
// window smaller than the screen shows its top left part.
PictureRect FitPicture(int windowWidth, int windowHeight);
// A window pixel's screen pixel through the picture's place: may lie outside
// the screen (negative or past its size) in the black border.
void WindowToScreen(const PictureRect& picture, int windowX, int windowY, int* x, int* y);
