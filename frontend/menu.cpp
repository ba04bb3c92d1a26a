#include "frontend/menu.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "frontend/browser.h"
#include "frontend/clock.h"
#include "frontend/draw.h"
#include "frontend/game_files.h"
#include "frontend/game_line.h"
#include "frontend/helpscreen.h"
#include "frontend/loop_flags.h"
#include "frontend/message_strip.h"
#include "frontend/move_entry.h"
#include "frontend/screenshot.h"
#include "frontend/settings.h"
#include "frontend/skin_images.h"
#include "frontend/vkeyboard.h"
#include "platform/platform.h"
#include "records/book.h"

MenuItem menuItems[MENU_ITEMS] = {
    {"Filename         : ", 0, 0, 0, 0},
    {"Game mode        : ", 0, 0, 0, 0},
    {"Player color     : ", 0, 0, 0, 0},
    {"Bottom color     : ", 0, 0, 0, 0},
    {"Show coordinates : ", 0, 0, 0, 0},
    {"Show last move   : ", 0, 0, 0, 0},
    {"Move hints       : ", 0, 0, 0, 0},
    {"Search depth     : ", 0, 0, 0, 0},
    {"Book mode        : ", 0, 0, 0, 0},
    {"Skin name        : ", 0, 0, 0, 0},
    {"Time control     : ", 0, 0, 0, 0},
    {"Evaluation       : ", 0, 0, 0, 0},
    {"Save Screenshot  : ", 0, 0, 0, 0},
    {"Help", 0, 0, 0, 0},
    {"New game", 0, 0, 0, 0},
    {"Resign game", 0, 0, 0, 0},
    {"Load game", 0, 0, 0, 0},
    {"Save game", 0, 0, 0, 0},
    {"Back to game", 0, 0, 0, 0},
    {"Save config", 0, 0, 0, 0},
    {"Hint", 0, 0, 0, 0},
    {"Exit", 0, 0, 0, 0},
};
const int menuItemY[MENU_ITEMS] = {12,  22,  32,  42,  52,  62,  72,  82,  92,  102, 112,
                                   122, 132, 142, 156, 166, 176, 186, 196, 206, 216, 229};

int menuSelected = ITEM_BACK;
int menuGameMode = 0, menuPlayerColor = 0, menuSideColor = 0, menuShowCoord = 0,
    menuShowLastMove = 0, menuShowHints = 0, menuDepth = 0, menuBook = 0, menuSkinIndex = 0,
    menuTimeControl = 0, menuShowEvaluation = 0;
int keyboardShown = 0;
const char* menuMessage = nullptr;

static constexpr uint32_t MESSAGE_MS = 1000;
static constexpr uint32_t DIRECTIONS = BTN_UP | BTN_DOWN | BTN_LEFT | BTN_RIGHT;
static constexpr int VALUE_WIDTHS[ITEM_SCREENSHOT + 1] = {26, 15, 5,  5,  4, 4, 4,
                                                          5,  15, 15, 15, 4, 4};
static constexpr int FILE_NAME_SHOWN = 24;

// The repeat state of one menu visit; the help screen clears it.
static ButtonRepeat menuRepeat = {};

static uint32_t Yellow() { return MapColor(255, 255, 0); }
static uint32_t Red() { return MapColor(255, 0, 0); }

static void ShowMessage(const char* text, uint32_t color) {
    menuMessage = text;
    DrawMenu();
    DrawTextOnPanel(MESSAGE_X, MESSAGE_Y, text, color);
    Flip();
}

// The menu with a message for one second.
static void FlashMessage(const char* text, uint32_t color) {
    ShowMessage(text, color);
    PlatformDelay(MESSAGE_MS);
}

// Shows a question and waits for the answer: a press, or a tap (on the
// item asking: X, elsewhere: no).
static uint32_t Ask(const char* text) {
    ShowMessage(text, Red());
    WaitRelease();
    InputEvent ev;
    for (;;) {
        PollInputIdle(&ev);
        if (ev.buttons || quitRequested) return ev.buttons;
        if (ev.stylus & STYLUS_TAP) return MenuItemHit(menuSelected, &ev) ? BTN_X : 0;
    }
}

// Actions that end the game on screen ask once more; true when confirmed.
static bool Confirm() {
    if (Ask("press X to confirm !") & BTN_X) return true;
    WaitRelease();
    return false;
}

static void Leave(bool apply) {
    if (apply) ApplyMenuValues();
    WaitRelease();
    for (int i = 0; i < 2; ++i) {
        FillScreen(0);
        Flip();
    }
}

// Forward for Right and for X or a tap (d 0), back for Left.
static int Step(int value, int d, int count) {
    if (d >= 0) return value + 1 < count ? value + 1 : 0;
    return value > 0 ? value - 1 : count - 1;
}

// Replaces the file only once the new game is completely written.
static int ReplaceGameFile(const char* path) {
    char temp[UI_TEXT_SIZE * 3];
    const char* slash = std::strrchr(path, '/');
    int dirLength = slash ? int(slash - path) + 1 : 0;
    // A hidden name: the browser does not list it and no typed name matches it.
    if (std::snprintf(temp, sizeof temp, "%.*s.%s.tmp", dirLength, path, path + dirLength) >=
        int(sizeof temp))
        return -1;
    if (WriteGameFile(temp, 0) != 0 || std::rename(temp, path) != 0) {
        std::remove(temp);
        return -1;
    }
    return 0;
}

// Performs the action of an item; 1 when the menu was left.
static int ItemAction(int item, int d) {
    switch (item) {
        case ITEM_FILENAME:
            if (d < 0 && ui.fileName[0]) ui.fileName[std::strlen(ui.fileName) - 1] = 0;
            return 0;
        case ITEM_GAME_MODE:
            menuGameMode = Step(menuGameMode, d, 3);
            return 0;
        case ITEM_PLAYER_COLOR:
            // The player's colour comes to the bottom; Bottom color can
            // still be set apart afterwards.
            menuPlayerColor = !menuPlayerColor;
            menuSideColor = menuPlayerColor;
            return 0;
        case ITEM_BOTTOM_COLOR:
            menuSideColor = !menuSideColor;
            return 0;
        case ITEM_SHOW_COORD:
            menuShowCoord = !menuShowCoord;
            return 0;
        case ITEM_SHOW_LAST_MOVE:
            menuShowLastMove = !menuShowLastMove;
            return 0;
        case ITEM_MOVE_HINTS:
            menuShowHints = !menuShowHints;
            return 0;
        case ITEM_DEPTH:
            // auto, 1 ... DEPTH_MENU_MAX, auto; a deeper depth from the
            // configuration steps up to "auto" and down to the deepest.
            if (d >= 0)
                menuDepth = menuDepth < DEPTH_MENU_MAX ? menuDepth + 1 : 0;
            else
                menuDepth =
                    menuDepth == 0 || menuDepth > DEPTH_MENU_MAX ? DEPTH_MENU_MAX : menuDepth - 1;
            return 0;
        case ITEM_BOOK:
            menuBook = Step(menuBook, d, BOOK_MODE_MAX + 1);
            return 0;
        case ITEM_SKIN:
            if (ui.skinCount > 0) menuSkinIndex = Step(menuSkinIndex, d, ui.skinCount);
            return 0;
        case ITEM_TIME_CONTROL:
            menuTimeControl = Step(menuTimeControl, d, TIME_CONTROL_COUNT);
            return 0;
        case ITEM_EVALUATION:
            menuShowEvaluation = !menuShowEvaluation;
            return 0;
        case ITEM_SCREENSHOT:
            ui.screenshotRequest = 1;
            break;
        case ITEM_HELP:
            ShowHelp();
            menuRepeat = {};
            return 0;
        case ITEM_NEW_GAME:
            if (!Confirm()) return 0;
            // The game starts with the settings as they were, then the
            // changed values take effect.
            ApplySettings();
            GameReplaced();
            break;
        case ITEM_RESIGN:
            if (!Confirm()) return 0;
            ResignGame();
            break;
        case ITEM_LOAD: {
            int loaded = LoadGameDialog();
            if (loaded == 0) return 0;
            if (loaded < 0) {
                FlashMessage("Can't load file !", Red());
                return 0;
            }
            GameReplaced();
            FlashMessage("File loaded !", Yellow());
            ShowStripMessage("File loaded: %s", ui.fileName);
            break;
        }
        case ITEM_SAVE:
            SaveGame();
            break;
        case ITEM_BACK:
            break;
        case ITEM_SAVE_CONFIG:
            ApplyMenuValues();
            if (WriteConfig() == 0)
                FlashMessage("File saved !", Yellow());
            else
                FlashMessage("Can't save file !", Red());
            return 0;
        case ITEM_HINT:
            hintRequested = 1;
            break;
        case ITEM_EXIT:
            if (!Confirm()) return 0;
            // Like closing the window: the main loop ends the program.
            quitRequested = 1;
            return 1;
        default:
            return 0;
    }
    Leave(true);
    return 1;
}

// The next character typed on the desktop replaces the whole name.
static int replaceName = 0;
// The keyboard button went down alone: it shows the keyboard once released,
// unless other buttons join it (the quit chord).
static int keyboardArmed = 0;

// Acts on one character or control code typed on the keyboard.
static void TypeCode(int code) {
    size_t n = std::strlen(ui.fileName);
    if (code > ' ') {
        if (n < size_t(FILE_NAME_TYPED_MAX)) {
            ui.fileName[n] = static_cast<char>(code);
            ui.fileName[n + 1] = 0;
        }
    } else if (code == KEY_CODE_CLEAR) {
        ui.fileName[0] = 0;
    } else if (code == KEY_CODE_DELETE && n > 0) {
        ui.fileName[n - 1] = 0;
    }
}

static void ShowKeyboard() {
    keyboardShown = 1;
    replaceName = 1;
    lastKeyButtons = 0;
}

// A key typed on the desktop: on the file name's line it shows the keyboard,
// and the first character replaces the name (Backspace edits it instead).
static void TypeOnDesktop(int typed) {
    if (typed == '\r') {
        keyboardShown = 0;
        return;
    }
    if (!keyboardShown && menuSelected != ITEM_FILENAME) return;
    if (!keyboardShown) ShowKeyboard();
    if (typed == '\b') {
        replaceName = 0;
        TypeCode(KEY_CODE_DELETE);
        return;
    }
    if (replaceName) ui.fileName[0] = 0;
    replaceName = 0;
    TypeCode(typed);
}

void MenuValueText(int item, char* out, int size) {
    static const char* const modes[3] = {"Human vs CPU", "Human vs Human", "CPU vs CPU"};
    switch (item) {
        case ITEM_FILENAME: {
            const char* name = ui.fileName;
            size_t n = std::strlen(name);
            if (n > size_t(FILE_NAME_SHOWN)) name += n - FILE_NAME_SHOWN;
            std::snprintf(out, size, "%s%s", name, menuSelected == ITEM_FILENAME ? "_" : "");
            break;
        }
        case ITEM_GAME_MODE:
            std::snprintf(out, size, "%s",
                          modes[menuGameMode == 0   ? 0
                                : menuGameMode == 1 ? 1
                                                    : 2]);
            break;
        case ITEM_PLAYER_COLOR:
            std::snprintf(out, size, "%s", menuPlayerColor == 1 ? "black" : "white");
            break;
        case ITEM_BOTTOM_COLOR:
            std::snprintf(out, size, "%s", menuSideColor == 1 ? "black" : "white");
            break;
        case ITEM_SHOW_COORD:
            std::snprintf(out, size, "%s", menuShowCoord ? "yes" : "no");
            break;
        case ITEM_SHOW_LAST_MOVE:
            std::snprintf(out, size, "%s", menuShowLastMove ? "yes" : "no");
            break;
        case ITEM_MOVE_HINTS:
            std::snprintf(out, size, "%s", menuShowHints ? "yes" : "no");
            break;
        case ITEM_DEPTH:
            if (menuDepth)
                std::snprintf(out, size, "%d", menuDepth);
            else
                std::snprintf(out, size, "auto");
            break;
        case ITEM_BOOK:
            std::snprintf(
                out, size, "%s",
                bookModeName[menuBook >= 0 && menuBook < BOOK_MODE_COUNT ? menuBook
                                                                         : BOOK_MODE_PREFER]);
            break;
        case ITEM_SKIN:
            std::snprintf(out, size, "%s",
                          ui.skinCount > 0 && menuSkinIndex >= 0 && menuSkinIndex < ui.skinCount
                              ? ui.skinList[menuSkinIndex]
                              : "");
            break;
        case ITEM_TIME_CONTROL: {
            const int c = menuTimeControl >= 0 && menuTimeControl < TIME_CONTROL_COUNT
                              ? menuTimeControl
                              : TIME_CONTROL_OFF;
            // A game under way keeps its clock; a new one takes the choice.
            std::snprintf(out, size, "%s%s", timeControls[c].name,
                          c != gameClock.control ? " next game" : "");
            break;
        }
        case ITEM_EVALUATION:
            std::snprintf(out, size, "%s", menuShowEvaluation ? "yes" : "no");
            break;
        case ITEM_SCREENSHOT:
            std::snprintf(out, size, "%d", FreeScreenshotNumber());
            break;
        default:
            out[0] = 0;
            return;
    }
    if (VALUE_WIDTHS[item] < size) PadText(out, VALUE_WIDTHS[item]);
}

void DrawMenu() {
    DrawMenuBackground();
    for (int i = 0; i < MENU_ITEMS; ++i) {
        uint32_t color = MapColor(144, 144, 144);
        if (i == menuSelected)
            color = MapColor(0, 255, 255);
        else if (i == ITEM_EXIT)
            color = MapColor(255, 0, 0);
        else if (i == ITEM_HELP)
            color = MapColor(0, 255, 0);
        MenuItem& item = menuItems[i];
        const int y = menuItemY[i];
        DrawTextOnPanel(10, y, item.label, color);
        item.left = 10;
        item.top = y + 1;
        item.right = 10 + 6 * int(std::strlen(item.label)) + 12;
        // A setting's value takes taps too, unless the keyboard lies over it.
        if (i <= ITEM_SCREENSHOT && !keyboardShown) item.right = MENU_VALUE_X + 6 * VALUE_WIDTHS[i];
        item.bottom = y + 8;
        if (i <= ITEM_SCREENSHOT) {
            char value[UI_TEXT_SIZE];
            MenuValueText(i, value, sizeof value);
            DrawTextOnPanel(MENU_VALUE_X, y, value, color);
        }
    }
}

int MenuItemHit(int item, const InputEvent* event) {
    const MenuItem& it = menuItems[item];
    int x = event->x, y = event->y;
    if (x < it.left || x > it.right || y < it.top || y > it.bottom) return 0;
    return 2 * x >= it.left + it.right ? 1 : -1;
}

void TakeMenuValues() {
    menuGameMode = ui.gameMode;
    menuDepth = ui.searchDepth;
    menuBook = ui.book;
    menuPlayerColor = ui.playerColor;
    menuSideColor = ui.sideColor;
    menuShowCoord = ui.showCoord;
    menuShowLastMove = ui.showLastMove;
    menuShowHints = ui.showHints;
    menuTimeControl = ui.timeControl;
    menuShowEvaluation = ui.showEvaluation;
    menuSkinIndex = 0;
    for (int i = 0; i < ui.skinCount; ++i) {
        if (!strcasecmp(ui.skinList[i], ui.skinName)) {
            menuSkinIndex = i;
            break;
        }
    }
}

void ApplyMenuValues() {
    if (menuPlayerColor != ui.playerColor) SetPlayerColor(menuPlayerColor);
    if (menuDepth != ui.searchDepth) SetSearchDepth(menuDepth);
    if (menuBook != ui.book) SetBookMode(menuBook);
    ui.gameMode = menuGameMode;
    ui.showCoord = menuShowCoord;
    ui.showLastMove = menuShowLastMove;
    ui.showHints = menuShowHints;
    ui.showEvaluation = menuShowEvaluation;
    ui.sideColor = menuSideColor;
    if (menuTimeControl >= 0 && menuTimeControl < TIME_CONTROL_COUNT)
        ui.timeControl = menuTimeControl;
    // Before the first move the clock can still change.
    if (ui.timeControl != gameClock.control && lineLength == 0) ClockNewGame();
    if (ui.skinCount > 0 && menuSkinIndex >= 0 && menuSkinIndex < ui.skinCount)
        SetSkin(ui.skinList[menuSkinIndex]);
}

int SaveGamePath(char* out, int size) {
    char* name = ui.fileName;
    if (!name[0]) std::snprintf(name, UI_TEXT_SIZE, "newgame");
    if (name[0] == '.' || std::strchr(name, '/')) return 0;
    if (!std::strchr(name, '.')) {
        size_t n = std::strlen(name);
        if (n > size_t(SAVE_NAME_MAX)) return SAVE_NAME_TOO_LONG;
        std::memcpy(name + n, ".pgn", 5);
    }
    return std::snprintf(out, size, "%s/save/%s", ui.startDir, name) < size;
}

int SaveGame() {
    char path[UI_TEXT_SIZE * 3];
    int named = SaveGamePath(path, sizeof path);
    if (named == SAVE_NAME_TOO_LONG) {
        static char tooLong[40];
        std::snprintf(tooLong, sizeof tooLong, "Name too long (max %d chars)", SAVE_NAME_MAX);
        FlashMessage(tooLong, Red());
        return 0;
    }
    if (named != 1) {
        FlashMessage("Can't save file !", Red());
        return 0;
    }
    char folder[UI_TEXT_SIZE + 8];
    std::snprintf(folder, sizeof folder, "%s/save", ui.startDir);
    mkdir(folder, 0755);  // an existing folder is fine
    int result;
    struct stat st;
    if (stat(path, &st) != 0) {
        result = ReplaceGameFile(path);
    } else {
        uint32_t answer = Ask("X overwrite B append A cancel");
        if (answer & BTN_X)
            result = ReplaceGameFile(path);
        else if (answer & BTN_B)
            result = WriteGameFile(path, 1);
        else
            return 0;
    }
    if (result == 0) {
        FlashMessage("File saved !", Yellow());
        ShowStripMessage("Game saved: %s", ui.fileName);
    } else
        FlashMessage("Can't save file !", Red());
    return result == 0;
}

void RunMenu() {
    WaitRelease();
    TakeMenuValues();
    keyboardShown = 0;
    keyboardArmed = 0;
    menuRepeat = {};
    // Outside the menu the desktop's keys are buttons again.
    struct TextInputOff {
        ~TextInputOff() { PlatformTextInput(0); }
    } textInputOff;
    for (;;) {
        if (quitRequested) return;
        // On the file name's line the desktop keys type, keyboard shown or not.
        PlatformTextInput(keyboardShown || menuSelected == ITEM_FILENAME);
        DrawMenu();
        if (keyboardShown) {
            SetKeyboardOrigin(-30, -30);
            DrawKeyboard();
        }
        Flip();

        InputEvent ev;
        for (;;) {
            if (quitRequested) return;
            PollInputIdle(&ev);
            if (ev.stylus || ev.typed) break;
            const uint32_t before = menuRepeat.seen;
            // A release redraws too: the keyboard learns that nothing is held.
            if (RepeatAct(&menuRepeat, ev.buttons, ev.time, MENU_REPEAT) ||
                (ev.buttons == 0 && before != 0))
                break;
        }

        // The quit chord is seen by every poll (see PollInput).
        if (quitRequested) return;
        if (ev.typed) {
            TypeOnDesktop(ev.typed);
            continue;
        }
        int hit = -1;
        for (int i = 0; ev.stylus && i < MENU_ITEMS && hit < 0; ++i)
            if (MenuItemHit(i, &ev)) hit = i;
        uint32_t w = ev.buttons;
        if (hit >= 0) {
            menuSelected = hit;
            if (ev.stylus & STYLUS_TAP) w = BTN_X;
        } else if (keyboardShown) {
            int k = (ev.stylus & STYLUS_RELEASED) ? KeyboardStylus(&ev) : KeyboardButtons(&ev);
            if (k == KEYBOARD_RESULT_MENU || k == KEYBOARD_RESULT_HIDE) {
                WaitRelease();
                keyboardShown = 0;
                menuRepeat = {};
            } else if (k >= 3) {
                replaceName = 0;
                TypeCode(k & 0x7F);
            }
            continue;
        }
        if (w & ~BTN_KEYBOARD) keyboardArmed = 0;
        if (w == 0 && keyboardArmed) {
            keyboardArmed = 0;
            ShowKeyboard();
            continue;
        }

        if (w == BTN_RIGHT || w == BTN_LEFT || w == BTN_B || w == BTN_X) {
            int d = w == BTN_RIGHT ? 1 : w == BTN_LEFT ? -1 : 0;
            if (ItemAction(menuSelected, d)) return;
        } else if (w == BTN_KEYBOARD) {
            keyboardArmed = 1;
        } else if (w & BTN_UP) {
            menuSelected = menuSelected > 0 ? menuSelected - 1 : MENU_ITEMS - 1;
        } else if (w & BTN_DOWN) {
            menuSelected = menuSelected < MENU_ITEMS - 1 ? menuSelected + 1 : 0;
        } else if (w & BTN_A) {
            Leave(false);
            return;
        } else if (w & BTN_MENU) {
            Leave(true);
            return;
        }
    }
}
