// The SDL 1.2 platform: the handheld's screen, joystick and touch screen, and
// on a desktop a window with the keyboard standing in for the buttons.
//
// The game always draws a 320x240 frame; on a desktop the window shows it
// enlarged by a whole factor (rows and columns replicated), and stylus
// positions are divided back, so nothing else knows about the scale.
//
// Desktop keys (each acts as the joystick button it names):
//   arrows, keypad 8 4 6 2        pad up, left, right, down
//   keypad 7 9 1 3                diagonals
//   Return, keypad Enter, Space, x   X (select)
//   b                             B (select)
//   a, Backspace                  A (take back)
//   3                             3 (pause the computer)
//   Escape, m                     menu
//   Tab, k                        keyboard
//   (while the menu's on-screen keyboard shows, letters, digits, '-', '_',
//   '.', Backspace and Return type the file name instead)
//   4, 5                          4, 5 (status panel)
//   Ctrl+Q or closing the window  leave the program
// The left mouse button is the stylus.
#pragma once

#include "platform/platform.h"

// Defined in sdl_platform.cpp.
extern const Platform sdlPlatform;

constexpr int MAX_SCALE = 8;
// Room a window needs around its picture: borders, a title bar, and a
// desktop panel beside or below it.
constexpr int WINDOW_FRAME_WIDTH = 32;
constexpr int WINDOW_FRAME_HEIGHT = 80;

// The largest whole factor (1 to MAX_SCALE) at which the 320x240 screen with
// a window frame fits a desktop of this size.
int FitScale(int desktopWidth, int desktopHeight);
// Makes SDL the active platform; scale 0 picks FitScale for the desktop (1
// on the handheld).
void UseSdlPlatform(int scale);
// The factor chosen by the last open().
int SdlScale();
