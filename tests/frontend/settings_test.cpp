/*
 * Tests how settings are read from and written to the configuration file, along with the skin
 * colour files, the skin folder list, the file browser's sort order and a menu colour change. The
 * fixture makes the run folder, frees the skin list and resets the global settings to their
 * defaults before each test, so each test starts from the same values. ReadConfigText writes text
 * as kestrel.cfg and reads it over the current settings. Most cases reset to defaults first, so
 * each expected value is either that line's effect or the default.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "frontend/directory.h"
#include "frontend/draw.h"
#include "frontend/board_view.h"
#include "frontend/menu.h"
#include "frontend/model/game.h"
#include "frontend/model/settings.h"
#include "frontend/skin_images.h"
#include "platform/platform.h"
#include "position/position.h"
#include "search/flags.h"
#include "search/game_limits.h"
#include "search/strength.h"
#include "search/threads.h"
#include "tests/frontend/fixture.h"

namespace {

// The default thread count is the processor count capped at MAX_SEARCH_THREADS. It is what a
// missing or unusable chess_threads gives.
int DefaultThreads() { return std::min(ProcessorCount(), MAX_SEARCH_THREADS); }

struct SettingsTest : ::testing::Test {
    void SetUp() override {
        MakeRunFolder();
        FreeSkinList();
        SetDefaults();
    }
    static void SetDefaults() { settings = DefaultSettings(ProcessorCount()); }
    static bool ReadConfig() {
        return ReadSettingsFile("kestrel.cfg", &settings, ProcessorCount());
    }
    static bool WriteConfig(const char* path = "kestrel.cfg") {
        return WriteSettingsFile(path, settings);
    }
    // The read's result is ignored, because some cases feed text that may be refused as a whole.
    // The cases check the fields instead.
    void ReadConfigText(const std::string& text) {
        WriteTextFile("kestrel.cfg", text);
        ReadConfig();
    }
};

TEST_F(SettingsTest, ConfigLinesFollowTheKeyValueSyntax) {
    struct Case {
        const char* text;
        int book, depth;
    } cases[] = {
        {"CHESS_BOOK=3\n", 3, 0},
        {"#chess_book=3\n", 1, 0},
        {"chess_book\n", 1, 0},
        {"chess_search_depth=0x10\n", 1, 16},
        {"chess_search_depth=0X10\n", 1, 0},  // only a lower-case x is hexadecimal
        {"chess_book=2\r\nchess_search_depth=4\r\n", 2, 4},
        {"chess_book=2\nchess_book=4\n", 4, 0},  // later lines win
        {"chess_book=\nchess_search_depth=abc\n", 0, 0},
        {"unknown=5\n=3\n", 1, 0},
    };
    for (const Case& c : cases) {
        SetDefaults();
        ReadConfigText(c.text);
        EXPECT_EQ(settings.book, c.book) << c.text;
        EXPECT_EQ(settings.searchDepth, c.depth) << c.text;
    }
}

TEST_F(SettingsTest, ValuesTheGameCannotUseFallBack) {
    ReadConfigText(
        "chess_game_mode=7\nchess_search_depth=1000\nchess_book=-3\nchess_player_color=5\n"
        "chess_side_color=-1\nchess_level=99999999999\n");
    // Out-of-range values fall back. The game mode becomes human against computer, depth is capped
    // at DEPTH_LIMIT, book returns to 1 and the colours to their first value. An overlarge level
    // is clamped to the largest int.
    EXPECT_EQ(settings.gameMode, MODE_HUMAN_CPU);
    EXPECT_EQ(settings.searchDepth, DEPTH_LIMIT);
    EXPECT_EQ(settings.book, 1);
    EXPECT_EQ(settings.playerColor, WHITE);
    EXPECT_EQ(settings.sideColor, 0);
    EXPECT_EQ(settings.level, 2147483647);
    ReadConfigText("chess_search_depth=-4\n");
    // A negative depth becomes 0, the no-limit default.
    EXPECT_EQ(settings.searchDepth, 0);
}

// Old files have no strength and play at full strength, whatever their depth;
// a rating between the levels takes the nearest, nonsense the full strength.
TEST_F(SettingsTest, StrengthIsALevelsRatingAndFullWithoutOne) {
    struct Case {
        const char* text;
        int strength;
    } cases[] = {
        {"chess_search_depth=4\n", FULL_STRENGTH}, {"chess_strength=1050\n", 1050},
        {"chess_strength=1060\n", 1050},           {"chess_strength=1300\n", 1250},
        {"chess_strength=100\n", WEAKEST_ELO},     {"chess_strength=0\n", FULL_STRENGTH},
        {"chess_strength=-5\n", FULL_STRENGTH},    {"chess_strength=99999\n", FULL_STRENGTH},
        {"chess_strength=abc\n", FULL_STRENGTH},
    };
    for (const Case& c : cases) {
        SetDefaults();
        ReadConfigText(c.text);
        EXPECT_EQ(settings.strength, c.strength) << c.text;
    }
    settings.strength = 1250;
    ApplySettingsToEngine(settings);
    // ApplySettingsToEngine passes the strength on to the engine's game limits, where GameLimits
    // reads it back.
    EXPECT_EQ(GameLimits(WHITE).strength, 1250);
    ASSERT_TRUE(WriteConfig());
    SetDefaults();
    ReadConfig();
    EXPECT_EQ(settings.strength, 1250);
    settings.strength = FULL_STRENGTH;
    // Puts the engine back to full strength so the later tests don't inherit 1250.
    ApplySettingsToEngine(settings);
}

// The computer thinks on every processor unless the file says how many
// threads; a file from before the setting, or a count the search cannot
// use, gets that default.
TEST_F(SettingsTest, SearchThreadsDefaultToTheProcessorCount) {
    struct Case {
        const char* text;
        int threads;
    } cases[] = {
        {"chess_book=2\n", DefaultThreads()},
        {"chess_threads=3\n", 3},
        {"chess_threads=1\n", 1},
        {"chess_threads=64\n", 64},
        {"chess_threads=0\n", DefaultThreads()},
        {"chess_threads=65\n", DefaultThreads()},
        {"chess_threads=-2\n", DefaultThreads()},
        {"chess_threads=many\n", DefaultThreads()},
    };
    for (const Case& c : cases) {
        SetDefaults();
        ReadConfigText(c.text);
        EXPECT_EQ(settings.searchThreads, c.threads) << c.text;
    }
    EXPECT_GE(DefaultThreads(), 1);
    EXPECT_GE(MachineProcessors(), 1);
}

TEST_F(SettingsTest, SkinNamesStayInsideTheSkinsFolder) {
    struct Case {
        const char* line;
        const char* name;
    } cases[] = {
        {"skin_name=My Skin \n", "My Skin "}, {"skin_name=../../etc\n", "default"},
        {"skin_name=..\n", "default"},        {"skin_name=a/b\n", "default"},
        {"skin_name=\n", "default"},
    };
    for (const Case& c : cases) {
        SetDefaults();
        ReadConfigText(c.line);
        EXPECT_STREQ(settings.skinName, c.name) << c.line;
    }
    for (const char* name : {"..", ".", "a/b", "", "../x"}) EXPECT_FALSE(IsSafeSkinName(name));
    EXPECT_TRUE(IsSafeSkinName("My Skin "));
    SetDefaults();
    ReadConfigText("skin_name=" + std::string(300, 'k') + "\n");
    // A name longer than the field is cut at 127 characters and not refused.
    EXPECT_EQ(std::string(settings.skinName), std::string(127, 'k'));
}

TEST_F(SettingsTest, HugeAndBinaryFilesAreReadWithoutHarm) {
    std::string junk;
    for (int i = 0; i < 200000; ++i) junk += static_cast<char>((i * 7919) & 0xFF);
    // Megabytes of arbitrary bytes and a line of 5000 equals signs don't stop the valid line
    // between them from being read.
    ReadConfigText(junk + "\nchess_book=2\n" + std::string(5000, '=') + "\n");
    EXPECT_EQ(settings.book, 2);
}

TEST_F(SettingsTest, DefaultsAreWrittenOneLineEachAndReadBack) {
    ASSERT_TRUE(WriteConfig());
    // The file has one key per line in a fixed order. Time control off is written as "off", and
    // the thread default depends on the machine.
    EXPECT_EQ(ReadTextFile("kestrel.cfg"),
              "chess_game_mode=0\nchess_level=0\nchess_book=1\nchess_search_depth=0\n"
              "chess_strength=0\nchess_player_color=0\nchess_side_color=0\nchess_show_coord=1\n"
              "chess_last_move=1\nchess_move_hints=1\nchess_show_eval=1\nchess_threads=" +
                  std::to_string(DefaultThreads()) +
                  "\nchess_time_control=off\nplayer_name=Player\nskin_name=default\n");
    // The writer goes through a .tmp file, and none is left behind after success.
    EXPECT_NE(access("kestrel.cfg.tmp", F_OK), 0);

    settings.gameMode = MODE_CPU_CPU;
    settings.level = 3;
    settings.book = 4;
    settings.searchDepth = 7;
    settings.playerColor = BLACK;
    settings.sideColor = 1;
    settings.showCoord = 0;
    settings.showLastMove = 0;
    settings.showHints = 0;
    settings.searchThreads = 3;
    std::snprintf(settings.skinName, sizeof settings.skinName, "%s", "wood and brass");
    std::snprintf(settings.playerName, sizeof settings.playerName, "%s", "Ann Lee");
    ASSERT_TRUE(WriteConfig());
    const Settings saved = settings;
    SetDefaults();
    ASSERT_TRUE(ReadConfig());
    EXPECT_EQ(settings.gameMode, saved.gameMode);
    EXPECT_EQ(settings.level, saved.level);
    EXPECT_EQ(settings.book, saved.book);
    EXPECT_EQ(settings.searchDepth, saved.searchDepth);
    EXPECT_EQ(settings.playerColor, saved.playerColor);
    EXPECT_EQ(settings.sideColor, saved.sideColor);
    EXPECT_EQ(settings.showCoord, saved.showCoord);
    EXPECT_EQ(settings.showLastMove, saved.showLastMove);
    // Each field written is read back, including the names with spaces.
    EXPECT_EQ(settings.showHints, 0);
    EXPECT_EQ(settings.searchThreads, 3);
    EXPECT_STREQ(settings.skinName, "wood and brass");
    EXPECT_STREQ(settings.playerName, "Ann Lee");
}

TEST_F(SettingsTest, AFailedWriteKeepsTheOldFile) {
    WriteTextFile("kestrel.cfg", "chess_book=3\n");
    EXPECT_FALSE(WriteConfig("/nonexistent/folder/kestrel.cfg"));
    // A configuration path that is a directory cannot be replaced either.
    mkdir("sub", 0755);
    mkdir("sub/kestrel.cfg", 0755);
    EXPECT_FALSE(WriteConfig("sub/kestrel.cfg"));
    // Both failed writes leave no temporary file and keep the old kestrel.cfg as it was.
    EXPECT_NE(access("sub/kestrel.cfg.tmp", F_OK), 0);
    EXPECT_EQ(ReadTextFile("kestrel.cfg"), "chess_book=3\n");
}

TEST_F(SettingsTest, SkinColoursAreRgbInHexAndRawPixelsInDecimal) {
    mkdir("skins", 0755);
    mkdir("skins/default", 0755);
    mkdir("skins/red", 0755);
    mkdir("skins/bare", 0755);
    WriteTextFile("skins/default/skin.cfg", "white_color=0x00FF00\n");
    WriteTextFile("skins/red/skin.cfg", "last_color=0xFF0000\nBLACK_COLOR=1234\n");
    ReadSkinColors("red");
    // Hex values are RGB run through MapColor, and decimal values are stored as raw pixels. Case
    // in the key does not matter.
    EXPECT_EQ(skin.lastColor, int32_t(MapColor(255, 0, 0)));
    EXPECT_EQ(skin.blackColor, 1234);
    EXPECT_EQ(skin.whiteColor, int32_t(MapColor(224, 224, 224)));  // not mentioned: the default
    // A skin without its own file takes the default skin's colours, and
    // nothing of the skin before it.
    ReadSkinColors("bare");
    // Reading a second skin starts over from the defaults plus the default skin's file, so the red
    // skin's last colour is gone.
    EXPECT_EQ(skin.whiteColor, int32_t(MapColor(0, 255, 0)));
    EXPECT_EQ(skin.lastColor, int32_t(MapColor(80, 160, 208)));
}

TEST_F(SettingsTest, SkinListHoldsSortedDirectoriesOnly) {
    mkdir("skins", 0755);
    for (const char* name : {"zebra", "Alpha", "beta", ".hidden", "\xC3\xA9t\xC3\xA9"})
        mkdir((std::string("skins/") + name).c_str(), 0755);
    WriteTextFile("skins/afile", "x");
    char* list[MAX_SKINS];
    // Only folders are listed, each with a trailing slash. Dot names and plain files are left out.
    int n = ListSubdirectories("./skins/", MAX_SKINS, list);
    std::vector<std::string> names(list, list + n);
    for (int i = 0; i < n; ++i) std::free(list[i]);
    // Bytes from 0x80 count as negative, so accented names come first.
    EXPECT_EQ(names, (std::vector<std::string>{"\xC3\xA9t\xC3\xA9/", "Alpha/", "beta/", "zebra/"}));
    // A missing folder lists nothing, and the limit caps the count, so only two names are
    // allocated and freed here.
    EXPECT_EQ(ListSubdirectories("./missing/", MAX_SKINS, list), 0);
    EXPECT_EQ(ListSubdirectories("./skins/", 2, list), 2);
    std::free(list[0]);
    std::free(list[1]);
}

TEST(SortEntries, DirectoriesFirstThenByFoldedKey) {
    DirEntry e[5] = {{"b.pgn", 0}, {"A.pgn", 0}, {"sub/", 1}, {"\x82\x61x", 0}, {"Zdir/", 1}};
    DirEntry* order[5] = {&e[0], &e[1], &e[2], &e[3], &e[4]};
    // The range 0 to 4 takes in all five entries. Directories sort first, then the rest by folded
    // key.
    SortEntries(order, 0, 4);
    std::vector<std::string> names;
    for (DirEntry* p : order) names.push_back(p->name);
    EXPECT_EQ(names, (std::vector<std::string>{"sub/", "Zdir/", "\x82\x61x", "A.pgn", "b.pgn"}));
    // The byte after a Shift JIS lead byte is not folded.
    EXPECT_GT(CompareNameKeys("\x82\x61", "\x82\x41"), 0);
    // ASCII letters fold, so "abc" and "ABC" compare equal.
    EXPECT_EQ(CompareNameKeys("abc", "ABC"), 0);
}

TEST_F(SettingsTest, PlayingTheComputersColourHandsItTheTurn) {
    WriteSkin("default");
    StartGame();
    EXPECT_FALSE(ComputerMoves());
    cursor.col[0] = 4;
    cursor.row[0] = 3;
    TakeMenuValues();
    menu.values.playerColor = BLACK;
    // Choosing Black through the menu while White is to move hands the turn to the computer.
    ApplyMenuValues();
    EXPECT_TRUE(ComputerMoves());
    // The change also sends the selection cursor to column 0, row 7.
    EXPECT_EQ(cursor.row[0], 7);
    EXPECT_EQ(cursor.col[0], 0);
}

}  // namespace
