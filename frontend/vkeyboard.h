// The on-screen keyboard: a 3 x 3 grid of keys, each carrying four
// characters placed like the four face buttons, on four pages (lower case,
// capitals, digits, symbols), drawn from the images of a keyboard skin under
// ./graphics/.
//
// With the pad the held direction picks the key (centred: the middle key)
// and a face button types the character in its own position of the diamond;
// 4 and 5 switch pages. With the stylus a tap on the top, left, bottom or
// right third of a key types that character, and a swipe switches pages.
// Results: a character or control code (8 delete last, 12 clear), 1 for the
// menu button, 2 for the keyboard button, 0 for nothing typed.
#pragma once

#include "frontend/input.h"
#include "platform/image.h"

constexpr int KEYBOARD_SIZE = 150;
constexpr int KEY_PITCH = 50;
constexpr int KEY_CELL = 64;       // a lit key on the sheet images
constexpr int KEY_CELL_STEP = 43;  // where a lit key is placed per key step
constexpr int KEYBOARD_PAGES = 4;
constexpr int KEYBOARD_IMAGES = 12;
constexpr int MAX_KEYBOARD_SKINS = 128;
constexpr int KEY_CODE_DELETE = 8;
constexpr int KEY_CODE_CLEAR = 12;
constexpr int KEYBOARD_RESULT_MENU = 1;
constexpr int KEYBOARD_RESULT_HIDE = 2;

// Codes of page, key (3 * row + column) and slot (top, left, bottom, right,
// and a fifth that is always 0).
extern const int keyTable[KEYBOARD_PAGES][9][5];
extern const char* const keyboardImageFiles[KEYBOARD_IMAGES];

// Defined in vkeyboard.cpp.
extern char* keyboardSkins[MAX_KEYBOARD_SKINS];
extern int keyboardSkinCount;
extern int keyboardSkinIndex;  // -1 until chosen
extern Image* keyboardImages[KEYBOARD_IMAGES];
extern int keyboardOriginX, keyboardOriginY;
extern int numbersPage, capsPage;
extern int keyCol, keyRow;
extern uint32_t lastKeyButtons;

// Lists ./graphics/ and picks the skin; ends the program when there is none.
void ChooseKeyboardSkin();
// Loads the twelve images once; ends the program when one is missing.
void LoadKeyboardImages();
void FreeKeyboardImages();
// Origin = (screen width - 150 + dx, screen height - 150 + dy).
void SetKeyboardOrigin(int dx, int dy);
int KeyboardPage();
void DrawKeyboard();
// True when (x, y) lies on the keyboard.
bool KeyboardHit(int x, int y);
// For stylus release events.
int KeyboardStylus(const InputEvent* event);
int KeyboardButtons(const InputEvent* event);
// Start state: letters, centre key, nothing held.
void ResetKeyboard();
