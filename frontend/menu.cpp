/*
 * The menu screen: it draws the item list and takes pad, stylus and desktop key events, then steps
 * a setting or runs an action. Settings are stepped on the working copy in menu.values, which
 * OpenMenu fills from the settings and Leave writes back with ApplyMenuValues (or drops). The file
 * name is the exception: it is edited directly in settings.fileName. DrawMenu fills each item's
 * tap rectangle while drawing, so MenuItemHit only knows the rectangles of the last draw. Actions
 * that need an answer (confirmations, overwrite) hand a callback to Ask and finish in that
 * callback.
 */
#include "frontend/menu.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "frontend/board_view.h"
#include "frontend/browser.h"
#include "frontend/draw.h"
#include "frontend/game_folders.h"
#include "frontend/helpscreen.h"
#include "frontend/message_strip.h"
#include "frontend/model/game.h"
#include "frontend/model/game_files.h"
#include "frontend/model/game_review.h"
#include "frontend/move_entry.h"
#include "frontend/question.h"
#include "frontend/screens.h"
#include "frontend/screenshot.h"
#include "frontend/skin_images.h"
#include "frontend/vkeyboard.h"
#include "platform/platform.h"
#include "records/book.h"
#include "search/strength.h"

// The four rectangle fields start at zero and are filled by DrawMenu on every draw.
MenuItem menuItems[MENU_ITEMS] = {
    {"Filename         : ", 0, 0, 0, 0},
    {"Game mode        : ", 0, 0, 0, 0},
    {"Player color     : ", 0, 0, 0, 0},
    {"Bottom color     : ", 0, 0, 0, 0},
    {"Show coordinates : ", 0, 0, 0, 0},
    {"Show last move   : ", 0, 0, 0, 0},
    {"Move hints       : ", 0, 0, 0, 0},
    {"Search depth     : ", 0, 0, 0, 0},
    {"Strength         : ", 0, 0, 0, 0},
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
    {"Analyse game", 0, 0, 0, 0},
};
// Ten pixels a line; the actions follow the help a line further down.
const int menuItemY[MENU_ITEMS] = {10,  20,  30,  40,  50,  60,  70,  80,  90,  100, 110, 120,
                                   130, 140, 150, 161, 171, 181, 191, 201, 211, 221, 230, 221};

// Starts on Back to game; OpenMenu never resets selected, so each visit reopens on the line the
// last one left.
MenuState menu = {ITEM_BACK, {}, 0, 0, nullptr, false};

// Column width each value is padded to, indexed by item up to the screenshot's. It also sets how
// far right a setting takes taps: the game mode ends at 130 + 6 * 15 = 220.
static constexpr int VALUE_WIDTHS[ITEM_SCREENSHOT + 1] = {26, 15, 5,  5,  4,  4, 4,
                                                          5,  15, 15, 15, 15, 4, 4};
// Only the last this many characters of the file name are drawn.
static constexpr int FILE_NAME_SHOWN = 24;

// The repeat state of one menu visit.
static ButtonRepeat menuRepeat = {};
// The next character typed on the desktop replaces the whole name.
static int replaceName = 0;
// The keyboard button went down alone: it shows the keyboard once released,
// unless other buttons join it (the quit chord).
static ReleaseAlone selectRelease = {};
// The button that put the keyboard away acts on nothing else until let go:
// still held, the menu button would leave the menu at the next poll.
static bool waitRelease = false;

static void MenuInput(const InputEvent& ev);
// TopScreen is compared with this record's address to tell whether the menu is still on top.
static const Screen menuScreen = {"menu", MenuInput, DrawMenu, false};

// The text is kept by pointer, not copied, so callers pass string literals or static buffers.
static void Say(const char* text, bool error) {
    menu.message = text;
    menu.messageIsError = error;
    RequestRedraw();
}

// Applies the values (when asked) before the screen closes. It also hides both keyboards, so a
// later visit starts with them off.
static void Leave(bool apply) {
    if (apply) ApplyMenuValues();
    menu.keyboardShown = 0;
    PlatformTextInput(0);
    ClockSkip(PlatformTicks());
    CloseScreen();
}

// Forward for Right and for X or a tap (d 0), back for Left.
static int Step(int value, int d, int count) {
    if (d >= 0) return value + 1 < count ? value + 1 : 0;
    return value > 0 ? value - 1 : count - 1;
}

// Actions that end the game on screen ask once more: the item asking is
// answered by X or by a tap on it.
static int askingItem = -1;
static void (*onConfirmed)() = nullptr;

// The answer's position is put into an event so that MenuItemHit can test it against the asking
// item. Either half of that item counts as yes; a tap anywhere else is a no. The message is
// cleared on both answers.
static void ConfirmAnswered(const QuestionAnswer& a) {
    InputEvent tap = {};
    tap.x = uint16_t(a.x);
    tap.y = uint16_t(a.y);
    const bool yes = (a.buttons & BTN_X) || (a.tapped && MenuItemHit(askingItem, &tap));
    menu.message = nullptr;
    if (yes && onConfirmed) onConfirmed();
}

// The same text goes into menu.message as into the question, which keeps it after the question
// while the menu stays open.
static void Confirm(void (*then)()) {
    askingItem = menu.selected;
    onConfirmed = then;
    menu.message = "press X to confirm !";
    Ask(QuestionPlace::MENU, "press X to confirm !", nullptr, ConfirmAnswered);
}

// ClearBoardState runs before the new game starts.
static void NewGameConfirmed() {
    // The game starts with the settings as they were, then the changed
    // values take effect.
    ClearBoardState();
    StartNewGameModel(PlatformTicks());
    ResetCursor();
    Leave(true);
}

static void ResignConfirmed() {
    ClearBoardState();
    // In Human vs CPU the player's colour resigns; in the other modes it is the side to move.
    ResignGame(settings.gameMode == MODE_HUMAN_CPU ? settings.playerColor : board.sideToMove);
    Leave(true);
}

static void ExitConfirmed() {
    // Like closing the window: the main loop saves the game and ends.
    quitRequested = 1;
}

// Holds the path from SaveGame until the overwrite question is answered on a later poll.
static char saveTarget[UI_TEXT_SIZE * 3];

// On failure the menu stays open with the error, so the name can be changed and saving tried
// again.
static void Saved(bool ok) {
    if (ok) {
        Say("File saved !", false);
        ShowStripMessage("Game saved: %s", settings.fileName);
        Leave(true);
    } else {
        Say("Can't save file !", true);
    }
}

// X rewrites the file and B appends to it (the second argument to WriteGameFile); any other answer
// cancels and clears the message.
static void OverwriteAnswered(const QuestionAnswer& a) {
    if (a.buttons & BTN_X)
        Saved(WriteGameFile(saveTarget, false));
    else if (a.buttons & BTN_B)
        Saved(WriteGameFile(saveTarget, true));
    else
        menu.message = nullptr;
}

// The name is changed in place in settings.fileName, so the menu shows what was saved. For
// example, "game" becomes "game.pgn" and the path "<run folder>/save/game.pgn"; "a.txt" is kept as
// it is. An empty name becomes "newgame" before the checks run.
int SaveGamePath(char* out, int size) {
    char* name = settings.fileName;
    if (!name[0]) std::snprintf(name, UI_TEXT_SIZE, "newgame");
    if (name[0] == '.' || std::strchr(name, '/')) return 0;
    if (!std::strchr(name, '.')) {
        size_t n = std::strlen(name);
        if (n > size_t(SAVE_NAME_MAX)) return SAVE_NAME_TOO_LONG;
        // Copies five bytes, the terminator included. With n at SAVE_NAME_MAX, the name ends
        // exactly at UI_TEXT_SIZE bytes.
        std::memcpy(name + n, ".pgn", 5);
    }
    // A truncated path makes the comparison false, so 0 comes back.
    return std::snprintf(out, size, "%s/save/%s", RunFolder(), name) < size;
}

static void SaveGame() {
    const int named = SaveGamePath(saveTarget, sizeof saveTarget);
    if (named == SAVE_NAME_TOO_LONG) {
        // Static because Say keeps the pointer after this function returns.
        static char tooLong[40];
        std::snprintf(tooLong, sizeof tooLong, "Name too long (max %d chars)", SAVE_NAME_MAX);
        Say(tooLong, true);
        return;
    }
    // Also covers 0: a name leaving the save folder, or a path that does not fit.
    if (named != 1) {
        Say("Can't save file !", true);
        return;
    }
    char folder[UI_TEXT_SIZE * 2];
    std::snprintf(folder, sizeof folder, "%s/save", RunFolder());
    mkdir(folder, 0755);  // an existing folder is fine
    struct stat st;
    // No file there (stat fails) means it is written at once; an existing file asks first.
    if (stat(saveTarget, &st) != 0) {
        Saved(WriteGameFile(saveTarget, false));
        return;
    }
    menu.message = "X overwrite B append A cancel";
    Ask(QuestionPlace::MENU, "X overwrite B append A cancel", nullptr, OverwriteAnswered);
}

// Zero returns with no message and the menu stays as it was. A negative outcome reports an error
// and stays in the menu. A positive outcome clears the board state and leaves with the values
// applied.
static void Loaded(int outcome) {
    if (outcome == 0) return;
    if (outcome < 0) {
        Say("Can't load file !", true);
        return;
    }
    ClearBoardState();
    Say("File loaded !", false);
    Leave(true);
    ShowStripMessage("File loaded: %s", settings.fileName);
}

// Performs the action of an item.
static void ItemAction(int item, int d) {
    Settings& v = menu.values;
    switch (item) {
        case ITEM_FILENAME:
            // Left deletes the name's last character; Right, X and B do nothing here. The deletion
            // is made in settings directly, so leaving with A keeps it.
            if (d < 0 && settings.fileName[0])
                settings.fileName[std::strlen(settings.fileName) - 1] = 0;
            return;
        case ITEM_GAME_MODE:
            v.gameMode = Step(v.gameMode, d, GAME_MODE_COUNT);
            return;
        case ITEM_PLAYER_COLOR:
            // The player's colour comes to the bottom; Bottom color can
            // still be set apart afterwards.
            v.playerColor = !v.playerColor;
            v.sideColor = v.playerColor;
            return;
        case ITEM_BOTTOM_COLOR:
            v.sideColor = !v.sideColor;
            return;
        case ITEM_SHOW_COORD:
            v.showCoord = !v.showCoord;
            return;
        case ITEM_SHOW_LAST_MOVE:
            v.showLastMove = !v.showLastMove;
            return;
        case ITEM_MOVE_HINTS:
            v.showHints = !v.showHints;
            return;
        case ITEM_DEPTH:
            // auto, 1 ... DEPTH_MENU_MAX, auto; a deeper depth from the
            // configuration steps up to "auto" and down to the deepest.
            if (d >= 0)
                v.searchDepth = v.searchDepth < DEPTH_MENU_MAX ? v.searchDepth + 1 : 0;
            else
                v.searchDepth = v.searchDepth == 0 || v.searchDepth > DEPTH_MENU_MAX
                                    ? DEPTH_MENU_MAX
                                    : v.searchDepth - 1;
            return;
        case ITEM_STRENGTH:
            // Steps through the level table by index and stores that level's rating, so a rating
            // not in the table moves from the index LevelIndex gives it.
            v.strength = STRENGTH_LEVELS[Step(LevelIndex(v.strength), d, STRENGTH_LEVEL_COUNT)].elo;
            return;
        case ITEM_BOOK:
            v.book = Step(v.book, d, BOOK_MODE_MAX + 1);
            return;
        case ITEM_SKIN:
            // Only the index moves; the skin's name and colours change in ApplyMenuValues.
            if (skins.count > 0) menu.skinIndex = Step(menu.skinIndex, d, skins.count);
            return;
        case ITEM_TIME_CONTROL:
            v.timeControl = Step(v.timeControl, d, TIME_CONTROL_COUNT);
            return;
        case ITEM_EVALUATION:
            v.showEvaluation = !v.showEvaluation;
            return;
        case ITEM_SCREENSHOT:
            // The menu closes first, then the screenshot is requested.
            Leave(true);
            RequestScreenshot();
            return;
        case ITEM_HELP:
            OpenHelp();
            // Clears the repeat state so the next visit to this screen starts without a held
            // button.
            menuRepeat = {};
            return;
        case ITEM_NEW_GAME:
            Confirm(NewGameConfirmed);
            return;
        case ITEM_RESIGN:
            Confirm(ResignConfirmed);
            return;
        case ITEM_LOAD:
            OpenLoadDialog(Loaded);
            return;
        case ITEM_SAVE:
            SaveGame();
            return;
        case ITEM_BACK:
            Leave(true);
            return;
        case ITEM_SAVE_CONFIG: {
            // Applies the working values first, so the file gets what the menu shows. Saving
            // leaves the menu open.
            ApplyMenuValues();
            char path[UI_TEXT_SIZE * 2];
            std::snprintf(path, sizeof path, "%s/kestrel.cfg", RunFolder());
            if (WriteSettingsFile(path, settings))
                Say("File saved !", false);
            else
                Say("Can't save file !", true);
            return;
        }
        case ITEM_HINT:
            Leave(true);
            RequestHint();
            return;
        case ITEM_ANALYSE:
            // Refuses an empty game and stays in the menu.
            if (game.length == 0) {
                Say("No moves to analyse !", true);
                return;
            }
            Leave(true);
            StartLineReview();
            return;
        case ITEM_EXIT:
            Confirm(ExitConfirmed);
            return;
        default:
            return;
    }
}

// Acts on one character or control code typed on the keyboard.
static void TypeCode(int code) {
    char* name = settings.fileName;
    size_t n = std::strlen(name);
    // Codes above space are added to the name up to FILE_NAME_TYPED_MAX characters; more are
    // dropped without a message. Space itself and other control codes below it change nothing
    // unless they are one of the named codes.
    if (code > ' ') {
        if (n < size_t(FILE_NAME_TYPED_MAX)) {
            name[n] = static_cast<char>(code);
            name[n + 1] = 0;
        }
    } else if (code == KEY_CODE_CLEAR) {
        name[0] = 0;
    } else if (code == KEY_CODE_DELETE && n > 0) {
        name[n - 1] = 0;
    } else if (code == KEY_CODE_ENTER) {
        menu.keyboardShown = 0;
    }
    RequestRedraw();
}

static void ShowKeyboard() {
    menu.keyboardShown = 1;
    // The next character typed on the desktop replaces the whole name instead of extending it.
    replaceName = 1;
    lastKeyButtons = 0;
    RequestRedraw();
}

// A key typed on the desktop: on the file name's line it shows the keyboard,
// and the first character replaces the name (Backspace edits it instead).
static void TypeOnDesktop(int typed) {
    // Return hides the keyboard on any line.
    if (typed == '\r') {
        menu.keyboardShown = 0;
        RequestRedraw();
        return;
    }
    // Away from the file name's line, keys do nothing unless the keyboard is already shown.
    if (!menu.keyboardShown && menu.selected != ITEM_FILENAME) return;
    if (!menu.keyboardShown) ShowKeyboard();
    // Backspace keeps the name and deletes its last character, and later characters add to it.
    if (typed == '\b') {
        replaceName = 0;
        TypeCode(KEY_CODE_DELETE);
        return;
    }
    if (replaceName) settings.fileName[0] = 0;
    replaceName = 0;
    TypeCode(typed);
}

void MenuValueText(int item, char* out, int size) {
    static const char* const modes[GAME_MODE_COUNT] = {"Human vs CPU", "Human vs Human",
                                                       "CPU vs CPU"};
    const Settings& v = menu.values;
    switch (item) {
        case ITEM_FILENAME: {
            const char* name = settings.fileName;
            size_t n = std::strlen(name);
            // A 30-character name skips its first 6, showing the last 24. The "_" marks the line
            // while it is selected.
            if (n > size_t(FILE_NAME_SHOWN)) name += n - FILE_NAME_SHOWN;
            std::snprintf(out, size, "%s%s", name, menu.selected == ITEM_FILENAME ? "_" : "");
            break;
        }
        case ITEM_GAME_MODE:
            std::snprintf(out, size, "%s",
                          modes[v.gameMode >= 0 && v.gameMode < GAME_MODE_COUNT ? v.gameMode : 0]);
            break;
        case ITEM_PLAYER_COLOR:
            std::snprintf(out, size, "%s", v.playerColor == 1 ? "black" : "white");
            break;
        case ITEM_BOTTOM_COLOR:
            std::snprintf(out, size, "%s", v.sideColor == 1 ? "black" : "white");
            break;
        case ITEM_SHOW_COORD:
            std::snprintf(out, size, "%s", v.showCoord ? "yes" : "no");
            break;
        case ITEM_SHOW_LAST_MOVE:
            std::snprintf(out, size, "%s", v.showLastMove ? "yes" : "no");
            break;
        case ITEM_MOVE_HINTS:
            std::snprintf(out, size, "%s", v.showHints ? "yes" : "no");
            break;
        case ITEM_DEPTH:
            if (v.searchDepth)
                std::snprintf(out, size, "%d", v.searchDepth);
            else
                std::snprintf(out, size, "auto");
            break;
        case ITEM_STRENGTH:
            std::snprintf(out, size, "%s", LevelForElo(v.strength).name);
            break;
        case ITEM_BOOK:
            std::snprintf(
                out, size, "%s",
                bookModeName[v.book >= 0 && v.book < BOOK_MODE_COUNT ? v.book : BOOK_MODE_PREFER]);
            break;
        case ITEM_SKIN:
            std::snprintf(out, size, "%s",
                          skins.count > 0 && menu.skinIndex >= 0 && menu.skinIndex < skins.count
                              ? skins.names[menu.skinIndex]
                              : "");
            break;
        case ITEM_TIME_CONTROL: {
            const int c = v.timeControl >= 0 && v.timeControl < TIME_CONTROL_COUNT
                              ? v.timeControl
                              : TIME_CONTROL_OFF;
            // A game under way keeps its clock; before its first move, or
            // in a new game, the choice applies.
            const bool later = c != game.clock.control && game.length > 0;
            std::snprintf(out, size, "%s%s", timeControls[c].name, later ? " next game" : "");
            break;
        }
        case ITEM_EVALUATION:
            std::snprintf(out, size, "%s", v.showEvaluation ? "yes" : "no");
            break;
        case ITEM_SCREENSHOT:
            std::snprintf(out, size, "%d", FreeScreenshotNumber());
            break;
        default:
            // Items past the screenshot have no value; they return an empty string without
            // padding.
            out[0] = 0;
            return;
    }
    if (VALUE_WIDTHS[item] < size) PadText(out, VALUE_WIDTHS[item]);
}

void DrawMenu() {
    DrawMenuBackground();
    for (int i = 0; i < MENU_ITEMS; ++i) {
        uint32_t color = MapColor(144, 144, 144);
        // Selection colours win over the fixed red of Exit and the green of Help.
        if (i == menu.selected)
            color = MapColor(0, 255, 255);
        else if (i == ITEM_EXIT)
            color = MapColor(255, 0, 0);
        else if (i == ITEM_HELP)
            color = MapColor(0, 255, 0);
        MenuItem& item = menuItems[i];
        const int y = menuItemY[i];
        const int x = i == ITEM_ANALYSE ? ANALYSE_ITEM_X : 10;
        DrawTextOnPanel(x, y, item.label, color);
        item.left = x;
        item.top = y + 1;
        // Label width at 6 pixels a character plus 12: "Help" at x 10 ends at 10 + 24 + 12 = 46.
        item.right = x + 6 * int(std::strlen(item.label)) + 12;
        // A setting's value takes taps too, unless the keyboard lies over it.
        if (i <= ITEM_SCREENSHOT && !menu.keyboardShown)
            item.right = MENU_VALUE_X + 6 * VALUE_WIDTHS[i];
        item.bottom = y + 8;
        if (i <= ITEM_SCREENSHOT) {
            char value[UI_TEXT_SIZE];
            MenuValueText(i, value, sizeof value);
            DrawTextOnPanel(MENU_VALUE_X, y, value, color);
        }
    }
    // While a question is up, its own text is drawn, so the stored message stays hidden.
    if (menu.message && !QuestionText())
        DrawTextOnPanel(MESSAGE_X, MESSAGE_Y, menu.message,
                        menu.messageIsError ? MapColor(255, 0, 0) : MapColor(255, 255, 0));
    if (menu.keyboardShown) {
        // Drawn last, so the keyboard lies over the list.
        SetKeyboardOrigin(-30, -30);
        DrawKeyboard();
    }
}

int MenuItemHit(int item, const InputEvent* event) {
    if (item < 0 || item >= MENU_ITEMS) return 0;
    const MenuItem& it = menuItems[item];
    int x = event->x, y = event->y;
    if (x < it.left || x > it.right || y < it.top || y > it.bottom) return 0;
    // Bounds are inclusive. With left 10 and right 46, x 28 gives 56 >= 56, so +1 (right half).
    return 2 * x >= it.left + it.right ? 1 : -1;
}

void TakeMenuValues() {
    menu.values = settings;
    menu.skinIndex = 0;
    for (int i = 0; i < skins.count; ++i) {
        // Case-insensitive match; with no match, the first skin is taken.
        if (!strcasecmp(skins.names[i], settings.skinName)) {
            menu.skinIndex = i;
            break;
        }
    }
}

// Fields are copied one by one, not as a whole struct, so the file name typed into settings is not
// put back to the copy taken when the menu opened.
void ApplyMenuValues() {
    const Settings& v = menu.values;
    // Read before playerColor is overwritten, since it compares old with new.
    const bool colourChanged = v.playerColor != settings.playerColor;
    settings.gameMode = v.gameMode;
    settings.playerColor = v.playerColor;
    settings.sideColor = v.sideColor;
    settings.showCoord = v.showCoord;
    settings.showLastMove = v.showLastMove;
    settings.showHints = v.showHints;
    settings.showEvaluation = v.showEvaluation;
    settings.searchDepth = v.searchDepth;
    settings.strength = v.strength;
    settings.book = v.book;
    if (v.timeControl >= 0 && v.timeControl < TIME_CONTROL_COUNT)
        settings.timeControl = v.timeControl;
    // Before the first move the clock can still change.
    if (settings.timeControl != game.clock.control && game.length == 0)
        RestartClock(PlatformTicks());
    if (colourChanged) ResetCursor();
    // Colours are reread only when the chosen skin's name differs.
    if (skins.count > 0 && menu.skinIndex >= 0 && menu.skinIndex < skins.count &&
        strcasecmp(skins.names[menu.skinIndex], settings.skinName) != 0) {
        std::snprintf(settings.skinName, sizeof settings.skinName, "%s",
                      skins.names[menu.skinIndex]);
        ReadSkinColors(settings.skinName);
    }
    // The engine gets the settings after every field is written.
    ApplySettingsToEngine(settings);
}

static void MenuInput(const InputEvent& ev) {
    // After a keyboard button put the keyboard away, every event is swallowed until all buttons
    // are up. Then repeat starts afresh.
    if (waitRelease) {
        if (ev.buttons) return;
        waitRelease = false;
        menuRepeat = {};
    }
    // Desktop characters bypass button repeat entirely.
    if (ev.typed) {
        TypeOnDesktop(ev.typed);
        PlatformTextInput(menu.keyboardShown || menu.selected == ITEM_FILENAME);
        return;
    }
    const uint32_t before = menuRepeat.seen;
    const bool acts = RepeatAct(&menuRepeat, ev.buttons, ev.time, MENU_REPEAT);
    // A release redraws too: the keyboard learns that nothing is held.
    if (!ev.stylus && !acts && !(ev.buttons == 0 && before != 0)) return;
    int hit = -1;
    // Items are hit-tested only when the stylus is released, and the first match wins.
    for (int i = 0; (ev.stylus & STYLUS_RELEASED) && i < MENU_ITEMS && hit < 0; ++i)
        if (MenuItemHit(i, &ev)) hit = i;
    uint32_t w = ev.stylus ? 0 : ev.buttons;
    RequestRedraw();
    if (hit >= 0) {
        menu.selected = hit;
        // A tap on any other item acts as X: it steps a setting forward or runs an action. A
        // release without a tap only selects.
        if (ev.stylus & STYLUS_TAP) {
            // The file name's line takes its name from the keyboard.
            if (hit == ITEM_FILENAME) {
                ShowKeyboard();
                return;
            }
            w = BTN_X;
        }
    } else if (menu.keyboardShown) {
        if (ev.stylus & STYLUS_TAP && !KeyboardHit(ev.x, ev.y)) {
            menu.keyboardShown = 0;  // a tap beside it puts it away
            return;
        }
        // Stylus events reach the keyboard only on release; button events go through
        // KeyboardButtons.
        const int k = ev.stylus ? ((ev.stylus & STYLUS_RELEASED) ? KeyboardStylus(&ev) : 0)
                                : KeyboardButtons(&ev);
        if (k == KEYBOARD_RESULT_MENU || k == KEYBOARD_RESULT_HIDE) {
            menu.keyboardShown = 0;
            // Only a button hides it with waitRelease set, so a menu button still held cannot also
            // leave the menu.
            waitRelease = !ev.stylus;
        } else if (k >= 3) {
            replaceName = 0;
            TypeCode(k & 0x7F);
        }
        return;
    } else if (ev.stylus) {
        return;
    }
    // The keyboard button shows the keyboard only when it is released without other buttons
    // joining it.
    if (ReleasedAlone(&selectRelease, w, BTN_KEYBOARD)) {
        ShowKeyboard();
        return;
    }
    // Exact matches, so combined buttons step nothing; Up and Down are tested as bits.
    if (w == BTN_RIGHT || w == BTN_LEFT || w == BTN_B || w == BTN_X) {
        const int d = w == BTN_RIGHT ? 1 : w == BTN_LEFT ? -1 : 0;
        ItemAction(menu.selected, d);
    } else if (w & BTN_UP) {
        menu.selected = menu.selected > 0 ? menu.selected - 1 : MENU_ITEMS - 1;
    } else if (w & BTN_DOWN) {
        menu.selected = menu.selected < MENU_ITEMS - 1 ? menu.selected + 1 : 0;
    } else if (w & BTN_A) {
        Leave(false);
        return;
    } else if (w & BTN_MENU) {
        Leave(true);
        return;
    }
    // On the file name's line the desktop keys type, keyboard shown or not.
    if (TopScreen() == &menuScreen)
        PlatformTextInput(menu.keyboardShown || menu.selected == ITEM_FILENAME);
}

// Resets the per-visit state but keeps the selected line; desktop typing is on at once when that
// line is the file name's.
void OpenMenu() {
    TakeMenuValues();
    menu.keyboardShown = 0;
    menu.message = nullptr;
    selectRelease = {};
    waitRelease = false;
    menuRepeat = {};
    ResetKeyboard();
    OpenScreen(&menuScreen);
    PlatformTextInput(menu.selected == ITEM_FILENAME);
}
