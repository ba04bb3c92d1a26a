// The SDL platform: the handheld's screen, joystick and touch screen, and on
// a desktop a window with the keyboard standing in for the buttons. The build
// chooses one of two libraries (KESTREL_PLATFORM): SDL 1.2
// (sdl_platform.cpp), as old handheld firmware has it, or SDL2
// (sdl2_platform.cpp), for current firmware and desktops.
//
// The game always draws a 320x240 frame; on a desktop the window shows it
// enlarged by a whole factor, and stylus positions are divided back, so
// nothing else knows about the scale. With SDL 1.2 the window has one size;
// with SDL2 it can be resized and made full screen (F11), the picture then
// taking the largest whole factor that fits, centred on black.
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
//   F11 (SDL2)                    full screen on and off
// The left mouse button (and with SDL2 a finger on a touch screen) is the
// stylus.
//
// Game controllers (SDL2, through its controller mapping), by position as
// on the handheld:
//   D-pad (or left stick)         pad
//   bottom, right, left, top face button   X, B, A, Y (3)
//   left, right shoulder          4, 5
//   left, right trigger           6, 7
//   Start, Back                   menu, keyboard
//   left stick pressed            10 (turn the board)
#pragma once

#include "platform/platform.h"
#include "platform/window_scale.h"

// Defined in sdl_platform.cpp or sdl2_platform.cpp.
extern const Platform sdlPlatform;

// Makes SDL the active platform; scale 0 picks FitScale for the desktop (1
// on the handheld). fullScreen starts full screen where the library can
// (SdlCanGoFullScreen).
void UseSdlPlatform(int scale, bool fullScreen = false);
// True when the window can be made full screen (the SDL2 build).
bool SdlCanGoFullScreen();
// The factor chosen by the last open() for the window's first size.
int SdlScale();
