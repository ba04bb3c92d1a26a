// The menu: fourteen settings with their values and nine actions, in one list
// the pad walks through (wrapping at both ends) and the stylus taps.
//
// Settings are edited on working copies: leaving with the menu button (or
// through an action that leaves) writes them back into the settings and the
// engine; leaving with A drops them. The game file name is typed with the
// on-screen keyboard: the keyboard button (once released; held with other
// buttons it is part of the quit chord) or a tap on the file name's line
// shows it beside the list; its enter key, Return, the keyboard button or a
// tap outside it puts it away. On the file name's line a desktop's own
// keyboard types too (letters, digits, "-", "_", ".", Backspace), showing
// the keyboard by itself; its first character replaces the name.
//
// New game, Resign game and Exit ask for X once more. X, B and a tap on a
// setting step it forward, as Right does; Left steps back.
//
// Typed names never leave the save folder: a name holding "/" or starting
// with "." is refused when saving. Saving replaces a file only once the new
// one is complete, or adds the game at its end.
#pragma once

#include <cstdint>

#include "frontend/input.h"
#include "frontend/model/settings.h"

struct MenuItem {
    const char* label;
    int32_t left, top, right, bottom;
};

constexpr int MENU_ITEMS = 24;
enum MenuIndex {
    ITEM_FILENAME = 0,
    ITEM_GAME_MODE,
    ITEM_PLAYER_COLOR,
    ITEM_BOTTOM_COLOR,
    ITEM_SHOW_COORD,
    ITEM_SHOW_LAST_MOVE,
    ITEM_MOVE_HINTS,
    ITEM_DEPTH,
    ITEM_STRENGTH,
    ITEM_BOOK,
    ITEM_SKIN,
    ITEM_TIME_CONTROL,
    ITEM_EVALUATION,
    ITEM_SCREENSHOT,
    ITEM_HELP,
    ITEM_NEW_GAME,
    ITEM_RESIGN,
    ITEM_LOAD,
    ITEM_SAVE,
    ITEM_BACK,
    ITEM_SAVE_CONFIG,
    ITEM_HINT,
    ITEM_EXIT,
    ITEM_ANALYSE,  // beside Hint, on the right
};

constexpr int MENU_VALUE_X = 130;
constexpr int ANALYSE_ITEM_X = 140;
constexpr int MESSAGE_X = 140, MESSAGE_Y = 160;
constexpr int FILE_NAME_TYPED_MAX = 126;
constexpr int DEPTH_MENU_MAX = 11;
// The keyboard's code for its enter key.
constexpr int KEY_CODE_ENTER = 13;

// The menu's state while it is open: the line highlighted, the working
// values, the keyboard.
struct MenuState {
    int32_t selected;
    Settings values;  // the working copies
    int32_t skinIndex;
    int32_t keyboardShown;
    const char* message;  // the last message or question shown (null before the first)
    bool messageIsError;
};

// Defined in menu.cpp.
extern MenuItem menuItems[MENU_ITEMS];
extern const int menuItemY[MENU_ITEMS];
extern MenuState menu;

// Opens the menu over the game screen.
void OpenMenu();
void DrawMenu();
// 0 outside the item's rectangle; +1 in its right half, -1 in its left half.
int MenuItemHit(int item, const InputEvent* event);
// Writes the working values into the settings and the engine.
void ApplyMenuValues();
// Copies the settings into the working values.
void TakeMenuValues();
// The value text shown after a settings label (items up to the
// screenshot's), padded.
void MenuValueText(int item, char* out, int size);
// The longest name without a "." that ".pgn" can still be added to.
constexpr int SAVE_NAME_MAX = UI_TEXT_SIZE - 1 - 4;
constexpr int SAVE_NAME_TOO_LONG = -1;
// "<data folder>/save/<name>" for a name typed in the menu, with "newgame"
// for an empty one and ".pgn" added when it has no "."; the name is stored
// back. 1 done; 0 when the name would leave the save folder or the path does
// not fit; SAVE_NAME_TOO_LONG for a name without "." beyond SAVE_NAME_MAX.
int SaveGamePath(char* out, int size);
