// The menu: navigation, working values applied or dropped, every item's
// action, stylus hits and typing the file name on the keyboard.
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "commands/dispatch.h"
#include "frontend/draw.h"
#include "frontend/game_folders.h"
#include "frontend/game_screen.h"
#include "frontend/main_loop.h"
#include "frontend/model/game.h"
#include "frontend/screens.h"
#include "frontend/board_view.h"
#include "frontend/model/settings.h"
#include "frontend/skin_images.h"
#include "position/position.h"
#include "records/atomic_file.h"
#include "search/flags.h"
#include "tests/frontend/menu_fixture.h"

namespace {

using MenuTest = MenuFixture;

int ItemCentreY(int item) { return menuItemY[item] + 4; }

TEST_F(MenuTest, PadWalksTheListWrappingAtBothEndsAndRepeatsWhileHeld) {
    Start();
    menu.selected = 0;
    Press(JOY_UP);
    Press(JOY_UP);
    Press(JOY_DOWN);
    Press(JOY_DOWN);
    Press(JOY_DOWN);
    Press(JOY_MENU);
    ASSERT_TRUE(Menu());
    EXPECT_EQ(menu.selected, 1);  // 0 -> 17 -> 16 -> 17 -> 0 -> 1
    // Held for a second: once at once, again after 400 ms, then every 150 ms.
    Press(JOY_DOWN, 1000);
    Press(JOY_MENU);
    ASSERT_TRUE(Menu());
    EXPECT_GE(menu.selected, 1 + 4);
    EXPECT_LE(menu.selected, 1 + 5);
    // A press shorter than the first delay moves one step however long it is.
    for (uint32_t hold : {140, 180, 390}) {
        menu.selected = 0;
        Press(JOY_DOWN, hold);
        Press(JOY_MENU);
        ASSERT_TRUE(Menu());
        EXPECT_EQ(menu.selected, 1) << hold;
    }
}

TEST_F(MenuTest, LeavingWithMenuAppliesAndWithADropsTheWorkingValues) {
    for (int apply : {1, 0}) {
        Start();
        menu.selected = ITEM_PLAYER_COLOR;
        Press(JOY_RIGHT);  // black, and black at the bottom
        for (int i = 0; i < 5; ++i) Press(JOY_DOWN);
        Press(JOY_RIGHT);  // depth 3
        Press(JOY_DOWN);   // strength
        Press(JOY_DOWN);
        Press(JOY_RIGHT);  // book random
        Press(apply ? JOY_MENU : JOY_A);
        ASSERT_TRUE(Menu());
        EXPECT_EQ(settings.playerColor, apply ? BLACK : WHITE);
        EXPECT_EQ(settings.sideColor, apply);
        EXPECT_EQ(settings.searchDepth, apply ? 3 : 2);
        EXPECT_EQ(ComputerLimits().depth, settings.searchDepth);
        EXPECT_EQ(bookMode, apply ? 1 : 0);
        EXPECT_EQ(TopScreen(), &gameScreen);
        // Playing black, the computer opens the game without a key press.
        RunLoopUntil(MemoryClock() + 500);
        EXPECT_EQ(historyTop, apply ? 0 : -1) << apply;
    }
}

TEST_F(MenuTest, ValuesStepThroughTheirRanges) {
    struct Case {
        const char* config;
        int item;
        std::initializer_list<int> presses;
        const char* shown;
    } cases[] = {
        {"chess_search_depth=10\n", ITEM_DEPTH, {JOY_RIGHT}, "11"},
        {"chess_search_depth=10\n", ITEM_DEPTH, {JOY_RIGHT, JOY_RIGHT}, "auto"},
        {"chess_search_depth=0\n", ITEM_DEPTH, {JOY_LEFT}, "11"},
        {"chess_search_depth=0\n", ITEM_DEPTH, {JOY_X}, "1"},
        {"chess_search_depth=30\n", ITEM_DEPTH, {JOY_LEFT}, "11"},
        {"chess_search_depth=30\n", ITEM_DEPTH, {JOY_RIGHT}, "auto"},
        {"", ITEM_GAME_MODE, {JOY_X}, "Human vs Human"},
        {"", ITEM_GAME_MODE, {JOY_RIGHT}, "Human vs Human"},
        {"chess_game_mode=2\n", ITEM_GAME_MODE, {JOY_RIGHT}, "Human vs CPU"},
        {"", ITEM_STRENGTH, {JOY_RIGHT}, "Beginner 250"},
        {"", ITEM_STRENGTH, {JOY_LEFT}, "Strong 1750"},
        {"chess_strength=1050\n", ITEM_STRENGTH, {JOY_X, JOY_X}, "Strong 1550"},
        {"chess_strength=250\n", ITEM_STRENGTH, {JOY_LEFT}, "Full"},
        {"chess_book=0\n", ITEM_BOOK, {JOY_LEFT}, "prefer"},
        {"chess_book=0\n", ITEM_BOOK, {JOY_B}, "random"},
        {"chess_book=3\n", ITEM_BOOK, {JOY_RIGHT}, "prefer"},
        {"chess_book=4\n", ITEM_BOOK, {JOY_RIGHT}, "off"},
        {"chess_book=1\n", ITEM_BOOK, {JOY_RIGHT, JOY_RIGHT}, "worst"},
        {"", ITEM_SKIN, {JOY_RIGHT}, "zebra"},
        {"", ITEM_SKIN, {JOY_RIGHT, JOY_RIGHT}, "default"},
        {"", ITEM_SKIN, {JOY_LEFT}, "zebra"},
        {"", ITEM_SHOW_COORD, {JOY_X}, "no"},
        {"", ITEM_SHOW_LAST_MOVE, {JOY_LEFT, JOY_RIGHT}, "yes"},
        {"", ITEM_BOTTOM_COLOR, {JOY_B}, "black"},
        // Up and down move the highlight; they change no value.
        {"chess_search_depth=4\n", ITEM_DEPTH, {JOY_UP, JOY_DOWN}, "4"},
    };
    WriteSkin("zebra");
    for (const Case& c : cases) {
        Start(c.config);
        menu.selected = c.item;
        for (int button : c.presses) Press(button);
        Press(JOY_A);
        ASSERT_TRUE(Menu());
        EXPECT_EQ(Value(c.item), c.shown) << c.config << " item " << c.item;
    }
}

TEST_F(MenuTest, FileNameShowsItsLastCharactersAndACursorWhenHighlighted) {
    Start();
    std::snprintf(settings.fileName, sizeof settings.fileName, "%s",
                  "abcdefghijklmnopqrstuvwxyz1234");
    menu.selected = ITEM_FILENAME;
    EXPECT_EQ(Value(ITEM_FILENAME), "ghijklmnopqrstuvwxyz1234_");
    menu.selected = ITEM_BACK;
    EXPECT_EQ(Value(ITEM_FILENAME), "ghijklmnopqrstuvwxyz1234");
    char text[UI_TEXT_SIZE];
    MenuValueText(ITEM_FILENAME, text, sizeof text);
    EXPECT_EQ(std::strlen(text), 26u);
    // Left on the line deletes the last character; X does nothing.
    menu.selected = ITEM_FILENAME;
    Press(JOY_LEFT);
    Press(JOY_X);
    Press(JOY_MENU);
    ASSERT_TRUE(Menu());
    EXPECT_STREQ(settings.fileName, "abcdefghijklmnopqrstuvwxyz123");
}

TEST_F(MenuTest, LinesAreDrawnWithTheirLabelsColoursAndHitRectangles) {
    Start();
    menu.selected = ITEM_BACK;
    DrawMenu();
    const MenuItem& back = menuItems[ITEM_BACK];
    EXPECT_STREQ(back.label, "Back to game");
    EXPECT_EQ(back.left, 10);
    EXPECT_EQ(back.top, 202);
    EXPECT_EQ(back.right, 10 + 6 * 12 + 12);
    EXPECT_EQ(back.bottom, 209);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(std::strlen(menuItems[i].label), 19u) << i;
    // The colour of each line: the pixels of its label.
    auto lineHas = [](int item, uint32_t color) {
        for (int y = menuItemY[item]; y < menuItemY[item] + 10; ++y)
            for (int x = 10; x < 10 + 6 * 12; ++x)
                if (screenPixels[y * SCREEN_WIDTH + x] == color) return true;
        return false;
    };
    EXPECT_TRUE(lineHas(ITEM_BACK, MapColor(0, 255, 255)));
    EXPECT_TRUE(lineHas(ITEM_EXIT, MapColor(255, 0, 0)));
    EXPECT_TRUE(lineHas(ITEM_HELP, MapColor(0, 255, 0)));
    EXPECT_TRUE(lineHas(ITEM_LOAD, MapColor(144, 144, 144)));
    InputEvent ev = {};
    ev.y = 205;
    for (auto [x, hit] : {std::pair{9, 0}, {10, -1}, {51, -1}, {52, 1}, {94, 1}, {95, 0}})
        EXPECT_EQ(MenuItemHit(ITEM_BACK, &(ev.x = uint16_t(x), ev)), hit) << x;
    ev.x = 20;
    ev.y = 201;
    EXPECT_EQ(MenuItemHit(ITEM_BACK, &ev), 0);  // the gap above the line
}

TEST_F(MenuTest, StylusTapsActLikeXOnTheTappedLine) {
    Start();
    Tap(20, ItemCentreY(ITEM_PLAYER_COLOR));
    Tap(200, ItemCentreY(ITEM_PLAYER_COLOR));  // beside the line: nothing
    Tap(150, ItemCentreY(ITEM_GAME_MODE));     // on the value: one step forward
    Tap(20, ItemCentreY(ITEM_BACK));
    ASSERT_TRUE(Menu());
    EXPECT_EQ(menu.selected, ITEM_BACK);
    EXPECT_EQ(settings.playerColor, BLACK);
    EXPECT_EQ(settings.gameMode, MODE_HUMAN_HUMAN);
}

TEST_F(MenuTest, LeftAndRightStepThroughTheSameValuesInOppositeOrders) {
    struct Case {
        int item, count;
    } cases[] = {
        {ITEM_GAME_MODE, 3}, {ITEM_DEPTH, DEPTH_MENU_MAX + 1}, {ITEM_BOOK, BOOK_MODE_COUNT}};
    for (const Case& c : cases) {
        Start();
        TakeMenuValues();
        const std::string first = Value(c.item);
        // One press per menu visit, kept with the menu button.
        auto walk = [&](int button) {
            std::vector<std::string> seen;
            for (int i = 0; i < c.count; ++i) {
                menu.selected = c.item;
                Press(button);
                Press(JOY_MENU);
                EXPECT_TRUE(Menu());
                seen.push_back(Value(c.item));
            }
            return seen;
        };
        std::vector<std::string> forward = walk(JOY_RIGHT), back = walk(JOY_LEFT);
        ASSERT_EQ(forward.back(), first) << c.item;
        ASSERT_EQ(back.back(), first) << c.item;
        forward.pop_back();
        back.pop_back();
        EXPECT_EQ(std::vector<std::string>(forward.rbegin(), forward.rend()), back) << c.item;
        // X steps as Right does.
        menu.selected = c.item;
        Press(JOY_X);
        Press(JOY_MENU);
        ASSERT_TRUE(Menu());
        EXPECT_EQ(Value(c.item), forward.front()) << c.item;
    }
}

TEST_F(MenuTest, NameIsTypedWithThePadAndTheStylusOnAllPages) {
    Start();
    settings.fileName[0] = 0;
    menu.selected = ITEM_FILENAME;
    Press(JOY_KEYBOARD);
    // Pad: the held direction picks the key, the face button the character.
    Hold(JOY_UP_LEFT);
    Press(JOY_A);  // a
    Press(JOY_3);  // ,
    Let(JOY_UP_LEFT);
    Press(JOY_X);  // the blank is not typed
    Hold(JOY_DOWN);
    Press(JOY_X, 1000);  // v, once however long it is held
    Let(JOY_DOWN);
    Press(JOY_5);  // capitals
    Hold(JOY_RIGHT);
    Press(JOY_B);  // Q
    Let(JOY_RIGHT);
    Press(JOY_4);  // symbols
    Hold(JOY_DOWN_RIGHT);
    Press(JOY_B);  // &
    Let(JOY_DOWN_RIGHT);
    Press(JOY_5);  // digits
    Hold(JOY_UP_LEFT);
    Press(JOY_B);  // 1
    Let(JOY_UP_LEFT);
    Press(JOY_3);  // delete: the 1 goes
    // Stylus, with the keyboard at (140, 60): thirds of the keys.
    const int ox = 140, oy = 60;
    Tap(ox + 100 + 45, oy + 100 + 25);  // bottom-right key, right third: 9
    Tap(ox + 100 + 25, oy + 100 + 45);  // bottom third: 0
    Tap(ox + 25, oy + 25);              // a key's centre types nothing
    Tap(ox + 3, oy + 3);                // nor does a corner
    Swipe(ox + 40, oy + 75, 60, 0);     // back to letters (lower case: digits were)
    Tap(ox + 50 + 25, oy + 5);          // top-middle key, top third: .
    Swipe(ox + 75, oy + 30, 0, 60);     // capitals
    Tap(ox + 5, oy + 50 + 25);          // middle-left key, left third: J
    Press(JOY_MENU);                    // hides the keyboard
    Press(JOY_MENU);                    // leaves
    ASSERT_TRUE(Menu());
    EXPECT_STREQ(settings.fileName, "a,vQ&90.J");
    EXPECT_EQ(menu.keyboardShown, 0);
}

TEST_F(MenuTest, TheMenuButtonPutsTheKeyboardAwayAndTheMenuStays) {
    for (uint32_t hold : {50u, 600u}) {
        Start();
        menu.selected = ITEM_FILENAME;
        Press(JOY_KEYBOARD);
        Press(JOY_MENU, hold);         // however long it is held
        EXPECT_FALSE(Menu()) << hold;  // still open a second later
        EXPECT_EQ(menu.keyboardShown, 0) << hold;
    }
}

TEST_F(MenuTest, ClearDeleteAndTheLengthLimitOfTypedNames) {
    Start();
    std::string full(FILE_NAME_TYPED_MAX - 1, 'n');
    std::snprintf(settings.fileName, sizeof settings.fileName, "%s", full.c_str());
    Press(JOY_KEYBOARD);
    Hold(JOY_UP_LEFT);
    Press(JOY_A);  // a: fills the name
    Press(JOY_A);  // no room
    Let(JOY_UP_LEFT);
    Press(JOY_KEYBOARD);  // hides the keyboard
    Press(JOY_MENU);
    ASSERT_TRUE(Menu());
    EXPECT_EQ(std::string(settings.fileName), full + "a");
    Press(JOY_KEYBOARD);
    Press(JOY_4);
    Hold(JOY_UP_RIGHT);
    Press(JOY_3);  // clear
    Let(JOY_UP_RIGHT);
    Press(JOY_4);
    Hold(JOY_LEFT);
    Press(JOY_A);  // j
    Press(JOY_B);  // l
    Let(JOY_LEFT);
    Press(JOY_3);  // delete
    Press(JOY_MENU);
    Press(JOY_MENU);
    ASSERT_TRUE(Menu());
    EXPECT_STREQ(settings.fileName, "j");
}

TEST_F(MenuTest, NewGameResignAndScreenshotLeaveTheMenu) {
    Start();
    ASSERT_TRUE(PlayTyped("e2e4"));
    ASSERT_EQ(historyTop, 0);
    menu.selected = ITEM_DEPTH;
    Press(JOY_RIGHT);
    menu.selected = ITEM_DEPTH;
    for (int i = 0; i < 8; ++i) Press(JOY_DOWN);  // New game
    Press(JOY_X);
    Press(JOY_X);  // confirmed
    ASSERT_TRUE(Menu());
    EXPECT_EQ(historyTop, -1);
    EXPECT_EQ(settings.searchDepth, 3);  // changed values hold in the new game

    menu.selected = ITEM_RESIGN;
    Press(JOY_B);
    Press(JOY_X);  // confirmed
    ASSERT_TRUE(Menu());
    EXPECT_TRUE(ShownOver());

    menu.selected = ITEM_SCREENSHOT;
    Press(JOY_X);
    ASSERT_TRUE(Menu());
    // The shot is taken once the game screen is back on top.
    struct stat st;
    EXPECT_EQ(stat("scr/screenshot_0.png", &st), 0);
}

TEST_F(MenuTest, SaveConfigWritesTheAppliedValuesAndStays) {
    Start();
    menu.selected = ITEM_GAME_MODE;
    Press(JOY_RIGHT);
    menu.selected = ITEM_GAME_MODE;
    for (int i = 0; i < 5; ++i) Press(JOY_UP);  // Save config
    Press(JOY_X);
    Press(JOY_A);
    ASSERT_TRUE(Menu());
    ASSERT_NE(menu.message, nullptr);
    EXPECT_STREQ(menu.message, "File saved !");
    EXPECT_NE(ReadTextFile("kestrel.cfg").find("chess_game_mode=1\n"), std::string::npos);
    EXPECT_EQ(settings.gameMode, MODE_HUMAN_HUMAN);

    // A file that cannot be written (no room for it): the old one stays.
    std::string before = ReadTextFile("kestrel.cfg");
    writeFaultHook = [](WriteStage stage) { return stage == WriteStage::WRITE ? ENOSPC : 0; };
    menu.selected = ITEM_SAVE_CONFIG;
    Press(JOY_X);
    Press(JOY_MENU);
    ASSERT_TRUE(Menu());
    writeFaultHook = nullptr;
    EXPECT_STREQ(menu.message, "Can't save file !");
    EXPECT_EQ(ReadTextFile("kestrel.cfg"), before);
}

TEST_F(MenuTest, ExitAsksForXAndAnyOtherButtonGoesBack) {
    Start();
    menu.selected = ITEM_EXIT;
    Press(JOY_X);
    EXPECT_EQ(MenuQuestion(), "press X to confirm !");
    menu.selected = ITEM_EXIT;
    Press(JOY_X);
    Press(JOY_B);  // not confirmed
    Press(JOY_MENU);
    ASSERT_TRUE(Menu());
    // X twice, or the quit chord over the menu: the loop ends at once, as
    // when the window is closed.
    for (bool chord : {false, true}) {
        Start();
        const uint32_t deadline = t + 5000;
        if (chord) {
            MemoryButton(t, JOY_KEYBOARD, 1);
            MemoryButton(t + 20, JOY_4, 1);
            MemoryButton(t + 40, JOY_5, 1);
        } else {
            menu.selected = ITEM_EXIT;
            Press(JOY_X);
            Press(JOY_X);
        }
        MemoryDeadline(deadline);
        OpenMenu();
        while (!quitRequested) MainLoopTurn();
        EXPECT_LT(MemoryClock(), deadline - 4000) << chord;
        quitRequested = 0;
        MemoryDeadline(0);
    }
}

TEST_F(MenuTest, TypedNamesThatWouldLeaveTheSaveFolderAreRefused) {
    for (const std::string& name : {std::string("../outside"), std::string("sub/game.pgn"),
                                    std::string(".hidden"), std::string("..")}) {
        Start();
        std::snprintf(settings.fileName, sizeof settings.fileName, "%s", name.c_str());
        menu.selected = ITEM_SAVE;
        Press(JOY_X);
        Press(JOY_A);  // the menu stays with the message; A leaves
        ASSERT_TRUE(Menu()) << name;
        ASSERT_NE(menu.message, nullptr);
        EXPECT_STREQ(menu.message, "Can't save file !") << name;
        struct stat st;
        EXPECT_NE(stat("outside.pgn", &st), 0);
        EXPECT_NE(stat("outside", &st), 0);
        menu.message = nullptr;
    }
}

TEST_F(MenuTest, ANameTooLongForItsExtensionSaysSoAndGivesTheLimit) {
    struct Case {
        size_t length;
        bool saved;
    } cases[] = {{123, true}, {124, false}, {126, false}};
    for (const Case& c : cases) {
        Start();
        const std::string name(c.length, 'y');
        std::snprintf(settings.fileName, sizeof settings.fileName, "%s", name.c_str());
        menu.selected = ITEM_SAVE;
        Press(JOY_X);
        if (!c.saved) Press(JOY_A);  // a refusal keeps the menu open
        ASSERT_TRUE(Menu()) << c.length;
        ASSERT_NE(menu.message, nullptr);
        struct stat st;
        if (c.saved) {
            EXPECT_STREQ(menu.message, "File saved !");
            EXPECT_EQ(stat(("save/" + name + ".pgn").c_str(), &st), 0);
        } else {
            EXPECT_STREQ(menu.message, "Name too long (max 123 chars)") << c.length;
            EXPECT_EQ(std::string(settings.fileName), name);  // kept for editing
        }
        menu.message = nullptr;
    }
}

TEST_F(MenuTest, SavePathsStayInTheSaveFolderWithAnExtension) {
    Start();
    struct Case {
        const char* typed;
        const char* name;
    } cases[] = {
        {"", "newgame.pgn"}, {"game1", "game1.pgn"},           {"my.game", "my.game"},
        {"end.", "end."},    {"with\\back", "with\\back.pgn"},
    };
    for (const Case& c : cases) {
        std::snprintf(settings.fileName, sizeof settings.fileName, "%s", c.typed);
        char path[512];
        ASSERT_EQ(SaveGamePath(path, sizeof path), 1) << c.typed;
        EXPECT_EQ(std::string(path), std::string(RunFolder()) + "/save/" + c.name);
        EXPECT_STREQ(settings.fileName, c.name);
    }
}

TEST_F(MenuTest, SavingOverAFileAsksAndNeverLosesIt) {
    Start();
    std::system("rm -rf save");  // made again when missing
    std::snprintf(settings.fileName, sizeof settings.fileName, "old");
    menu.selected = ITEM_SAVE;
    Press(JOY_X);
    ASSERT_TRUE(Menu());
    struct stat st;
    ASSERT_EQ(stat("save", &st), 0);
    ASSERT_TRUE(S_ISDIR(st.st_mode));
    // An existing file: A (or any button but X and B) cancels without a word.
    WriteTextFile("save/old.pgn", "[Event \"kept\"]\n");
    for (int button : {JOY_A, JOY_3}) {
        Press(JOY_X);
        EXPECT_EQ(MenuQuestion(), "X overwrite B append A cancel");
        Press(JOY_X);
        Press(button);
        Press(JOY_A);  // cancelled, the menu stays
        ASSERT_TRUE(Menu());
        EXPECT_EQ(ReadTextFile("save/old.pgn"), "[Event \"kept\"]\n");
    }
    // A write that fails (the disk full as the new file takes the old
    // one's place) leaves the old file whole, and no temporary file.
    writeFaultHook = [](WriteStage stage) { return stage == WriteStage::RENAME ? ENOSPC : 0; };
    Press(JOY_X);
    Press(JOY_X);
    Press(JOY_A);
    ASSERT_TRUE(Menu());
    writeFaultHook = nullptr;
    EXPECT_STREQ(menu.message, "Can't save file !");
    EXPECT_EQ(ReadTextFile("save/old.pgn"), "[Event \"kept\"]\n");
    EXPECT_EQ(std::system("test -z \"$(ls -A save | grep '^\\.')\""), 0);
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

void Play(const char* move) { ASSERT_TRUE(PlayTyped(move)) << move; }

TEST_F(MenuTest, SaveWritesOverwritesAndAppendsGames) {
    Start("chess_game_mode=1\n");
    Play("e2e4");
    settings.fileName[0] = 0;
    menu.selected = ITEM_SAVE;
    Press(JOY_X);
    ASSERT_TRUE(Menu());
    ASSERT_NE(menu.message, nullptr);
    EXPECT_STREQ(menu.message, "File saved !");
    EXPECT_STREQ(settings.fileName, "newgame.pgn");
    std::string first = ReadTextFile("save/newgame.pgn");
    EXPECT_EQ(Count(first, "[Event "), 1);
    EXPECT_NE(first.find("e4"), std::string::npos);
    Play("e7e5");
    Press(JOY_X);
    Press(JOY_B);  // append
    ASSERT_TRUE(Menu());
    EXPECT_STREQ(menu.message, "File saved !");
    std::string both = ReadTextFile("save/newgame.pgn");
    EXPECT_EQ(both.substr(0, first.size()), first);
    EXPECT_EQ(Count(both, "[Event "), 2);
    Press(JOY_X);
    Press(JOY_X);  // overwrite
    ASSERT_TRUE(Menu());
    std::string last = ReadTextFile("save/newgame.pgn");
    EXPECT_EQ(Count(last, "[Event "), 1);
    EXPECT_NE(last.find("e5"), std::string::npos);
    struct stat st;
    EXPECT_NE(stat("save/.newgame.pgn.tmp", &st), 0);
}

TEST_F(MenuTest, LoadedGamesReplaceTheGameAndNameTheFile) {
    Start("chess_game_mode=1\n");
    Play("e2e4");
    Play("e7e5");
    std::snprintf(settings.fileName, sizeof settings.fileName, "game1.pgn");
    menu.selected = ITEM_SAVE;
    Press(JOY_X);
    ASSERT_TRUE(Menu());
    ASSERT_STREQ(menu.message, "File saved !");
    std::snprintf(settings.fileName, sizeof settings.fileName, "other");
    menu.selected = ITEM_NEW_GAME;
    Press(JOY_X);
    Press(JOY_X);
    ASSERT_TRUE(Menu());
    ASSERT_EQ(historyTop, -1);
    menu.selected = ITEM_LOAD;
    browserSelected = 1;  // after ".."
    Press(JOY_X);
    Press(JOY_X);
    ASSERT_TRUE(Menu());  // a loaded game leaves the menu
    EXPECT_STREQ(menu.message, "File loaded !");
    EXPECT_STREQ(settings.fileName, "game1.pgn");
    EXPECT_EQ(historyTop, 1);
    // Whatever a chosen file holds, loading it does no harm.
    std::string junk;
    for (int i = 0; i < 5000; ++i) junk += char((i * 7919) & 0xFF);
    for (const std::string& text :
         {junk, std::string("[Event \"x\"]\n1. e4 e5 2. Qh9 *\n"), std::string(100000, '[')}) {
        WriteTextFile("save/game1.pgn", text);
        menu.message = nullptr;
        browserSelected = 1;
        Press(JOY_X);
        Press(JOY_X);
        Menu();  // left after a load; after a refusal open until the deadline
        ASSERT_NE(menu.message, nullptr);
    }
}

}  // namespace
