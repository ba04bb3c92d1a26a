// The file browser and the load dialog: listing order, scrolling, choosing,
// deleting, and folders no game would hold.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "frontend/draw.h"
#include "frontend/board_view.h"
#include "frontend/game_folders.h"
#include "frontend/model/settings.h"
#include "frontend/skin_images.h"
#include "tests/frontend/menu_fixture.h"

namespace {

struct BrowserTest : MenuFixture {
    void SetUp() override {
        MenuFixture::SetUp();
        mkdir("save", 0755);
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (int i = 0; i < dirCount; ++i) names.push_back(dirList[i]->name);
        return names;
    }
    // Runs the load dialog over the game: its outcome (1 loaded, -1 refused,
    // 0 cancelled), or -2 when it was still open a second after the last
    // scripted input.
    static int& Outcome() {
        static int outcome;
        return outcome;
    }
    static void OpenDialog() {
        OpenLoadDialog([](int outcome) { Outcome() = outcome; });
    }
    int Browse() {
        Outcome() = -2;
        if (!Run([] { RunScreen(OpenDialog); })) return -2;
        return Outcome();
    }
    // The folder the last load came from, below the run folder.
    static std::string LoadedFrom() {
        const std::string run = RunFolder();
        const std::string dir = saveDir;
        return dir.compare(0, run.size() + 1, run + "/") == 0 ? dir.substr(run.size() + 1) : dir;
    }
    // The file the last load read, below the run folder.
    static std::string Loaded() { return LoadedFrom() + settings.fileName; }
    // The list line drawn in the highlight colour (-1 for none).
    int HighlightedLine() {
        const uint16_t cyan = uint16_t(MapColor(0, 255, 255));
        for (int line = 0; line < BROWSER_LINES; ++line)
            for (int y = 15 + 10 * line; y < 25 + 10 * line; ++y)
                for (int x = 0; x < 180; ++x)
                    if (memoryFrame[y * SCREEN_WIDTH + x] == cyan) return line;
        return -1;
    }
    void Files(int n) {
        for (int i = 0; i < n; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "save/g%02d.pgn", i);
            WriteTextFile(name, "*\n");  // an empty game, which loads
        }
    }
};

TEST_F(BrowserTest, ParentFirstThenFoldersThenFilesInFoldedOrder) {
    for (const char* f : {"b.pgn", "A.pgn", "c.PGN", ".hidden",
                          "\x82"
                          "a",
                          "\x82"
                          "B",
                          "_x"})
        WriteTextFile(std::string("save/") + f, "");
    mkdir("save/Zdir", 0755);
    mkdir("save/adir", 0755);
    mkdir("save/.git", 0755);
    ListDirectory("save/");
    // Shift JIS pairs stay whole (so the a after the lead byte is not
    // folded) and bytes compare as signed (so the lead byte sorts first);
    // "_" folds to nothing and sorts after the capitals.
    EXPECT_EQ(Names(), (std::vector<std::string>{"..", "adir/", "Zdir/",
                                                 "\x82"
                                                 "B",
                                                 "\x82"
                                                 "a",
                                                 "A.pgn", "b.pgn", "c.PGN", "_x"}));
    ListDirectory("./");  // the top needs no way up
    EXPECT_EQ(Names().front(), "graphics/");
    ListDirectory("no/such/folder/");
    EXPECT_EQ(Names(), std::vector<std::string>{".."});
}

TEST_F(BrowserTest, ChoosingFilesAndFolders) {
    Start();
    mkdir("save/sub", 0755);
    WriteTextFile("save/sub/inner.pgn", "*\n");
    WriteTextFile("save/top.pgn", "*\n");
    browserSelected = 0;
    Press(JOY_X);     // ".." does nothing
    Press(JOY_DOWN);  // sub/
    Press(JOY_B);     // enters it
    Press(JOY_DOWN);  // inner.pgn
    Press(JOY_X);
    EXPECT_EQ(Browse(), 1);
    EXPECT_EQ(Loaded(), "save/sub/inner.pgn");
    EXPECT_EQ(LoadedFrom(), "save/sub/");
    Press(JOY_3);  // nothing
    Press(JOY_A);
    EXPECT_EQ(Browse(), 0);
    Press(JOY_MENU);
    EXPECT_EQ(Browse(), 0);
}

TEST_F(BrowserTest, ParentGoesUpFromSubfoldersButNeverAboveTheSaveFolder) {
    Start();
    mkdir("save/Openings", 0755);
    mkdir("save/Openings/Sicilian", 0755);
    WriteTextFile("save/Openings/Sicilian/najdorf.pgn", "1. e4 c5 *\n");
    WriteTextFile("save/top.pgn", "1. d4 *\n");
    // Into Openings/Sicilian/ and load from there.
    browserSelected = 0;
    Press(JOY_DOWN);  // Openings/
    Press(JOY_X);
    Press(JOY_DOWN);  // Sicilian/
    Press(JOY_X);
    Press(JOY_DOWN);  // najdorf.pgn
    Press(JOY_X);
    ASSERT_EQ(Browse(), 1);
    EXPECT_EQ(std::string(saveDir).substr(std::string(saveDir).size() - 24),
              "/save/Openings/Sicilian/");
    // The next visit opens there. ".." goes up, highlighting the folder it
    // came from; twice reaches save/, where a third stays; top.pgn is in
    // reach again.
    browserSelected = 0;
    Press(JOY_X);
    EXPECT_EQ(Browse(), -2);  // still browsing
    EXPECT_EQ(Names(), (std::vector<std::string>{"..", "Sicilian/"}));
    EXPECT_EQ(browserSelected, 1);
    browserSelected = 0;
    for (int button : {JOY_X, JOY_UP, JOY_X, JOY_UP, JOY_X, JOY_DOWN, JOY_DOWN, JOY_X})
        Press(button);
    EXPECT_EQ(Browse(), 1);
    EXPECT_STREQ(settings.fileName, "top.pgn");
}

TEST_F(BrowserTest, HighlightScrollsAndJumpsWithinTheList) {
    Start();
    Files(45);  // with "..": 46 entries
    browserSelected = 0;
    Press(JOY_DOWN, 1000);  // once at once, again after 400 ms, then every 150 ms
    Press(JOY_A);
    EXPECT_EQ(Browse(), 0);
    EXPECT_GE(browserSelected, 4);
    EXPECT_LE(browserSelected, 5);
    struct Case {
        int from;
        int button;
        int to;
        int line;  // where the highlight is drawn
    } cases[] = {
        {0, JOY_UP, 0, 0},       {0, JOY_RIGHT, 10, 10}, {15, JOY_RIGHT, 25, 19},
        {40, JOY_RIGHT, 45, 19}, {45, JOY_DOWN, 45, 19}, {3, JOY_LEFT, 0, 0},
        {19, JOY_DOWN, 20, 19},  {45, JOY_LEFT, 35, 9},
    };
    for (const Case& c : cases) {
        browserSelected = c.from;
        Press(c.button);
        EXPECT_EQ(Browse(), -2);  // still open: its last frame is on the screen
        EXPECT_EQ(browserSelected, c.to) << c.from << " " << c.button;
        EXPECT_EQ(HighlightedLine(), c.line) << c.from << " " << c.button;
    }
}

TEST_F(BrowserTest, DeletingAsksAndOnlyXDeletes) {
    Start();
    Files(3);
    mkdir("save/keep", 0755);
    browserSelected = 2;  // g00.pgn after ".." and keep/
    Press(JOY_5);
    Press(JOY_B);  // not confirmed
    Press(JOY_A);
    EXPECT_EQ(Browse(), 0);
    struct stat st;
    EXPECT_EQ(stat("save/g00.pgn", &st), 0);
    EXPECT_EQ(dirCount, 5);
    Press(JOY_5);
    Press(JOY_X);
    Press(JOY_A);
    EXPECT_EQ(Browse(), 0);
    EXPECT_NE(stat("save/g00.pgn", &st), 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"..", "keep/", "g01.pgn", "g02.pgn"}));
    browserSelected = 1;  // a folder is never deleted: no question is asked
    Press(JOY_5);
    Press(JOY_A);
    EXPECT_EQ(Browse(), 0);
    EXPECT_EQ(stat("save/keep", &st), 0);
    EXPECT_EQ(dirCount, 4);
}

TEST_F(BrowserTest, StylusPicksTheTouchedLine) {
    Start();
    Files(30);
    browserSelected = 0;
    Tap(40, 15 + 10 * 3 + 5);
    Tap(40, 5);    // above the list: nothing
    Tap(250, 90);  // beside it: the line is chosen by height alone
    Press(JOY_X);
    EXPECT_EQ(Browse(), 1);
    EXPECT_EQ(Loaded(), "save/g06.pgn");
}

TEST_F(BrowserTest, ATapOnTheHighlightedLineOpensIt) {
    struct Case {
        int firstLine, secondLine;  // screen lines tapped, one after the other
        const char* opened;         // null: nothing yet
    } cases[] = {
        {3, 3, "save/g02.pgn"},  // a double tap
        {0, 2, nullptr},         // two lines: the second is only highlighted
    };
    for (const Case& c : cases) {
        Start();
        Files(30);
        browserSelected = 1;
        Tap(40, 15 + 10 * c.firstLine + 5);
        Tap(40, 15 + 10 * c.secondLine + 5);
        const int result = Browse();
        if (c.opened) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(Loaded(), c.opened);
        } else {
            EXPECT_EQ(result, -2);
            EXPECT_EQ(browserSelected, c.secondLine);
        }
    }
    // The highlighted line opens with a single tap; a folder is entered.
    Start();
    Files(3);
    mkdir("save/sub", 0755);
    WriteTextFile("save/sub/inner.pgn", "*\n");
    browserSelected = 1;       // "sub/", after ".."
    Tap(40, 15 + 10 * 1 + 5);  // in: ".." highlighted
    Tap(40, 15 + 10 * 1 + 5);  // inner.pgn highlighted
    Tap(40, 15 + 10 * 1 + 5);
    EXPECT_EQ(Browse(), 1);
    EXPECT_EQ(Loaded(), "save/sub/inner.pgn");
}

TEST_F(BrowserTest, CrowdedAndStrangeFoldersStayWithinTheList) {
    Start();
    Files(0);
    mkdir("save/many", 0755);
    for (int i = 0; i < 2100; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "save/many/%04d", i);
        WriteTextFile(name, "");
    }
    ListDirectory("save/many/");
    EXPECT_EQ(dirCount, DIR_MAX_ENTRIES);
    // Names of every byte value, the longest names, and a link to nothing.
    std::string odd;
    for (int c = 1; c < 256; ++c)
        if (c != '/') odd += char(c);
    WriteTextFile("save/x" + odd.substr(0, 200), "");
    WriteTextFile("save/y" + odd.substr(200), "");
    WriteTextFile("save/" + std::string(255, 'L'), "");
    mkdir(("save/" + std::string(255, 'D')).c_str(), 0755);
    ASSERT_EQ(symlink("nowhere", "save/dangling"), 0);
    browserSelected = 0;
    Press(JOY_DOWN);
    Press(JOY_B);  // into the long folder: its path does not fit, so it stays
    Press(JOY_RIGHT, 600);
    Press(JOY_A);
    EXPECT_EQ(Browse(), 0);
    EXPECT_EQ(dirCount, 7);
    EXPECT_EQ(Names()[1], std::string(255, 'D') + "/");
    EXPECT_EQ(browserSelected, dirCount - 1);
}

TEST_F(BrowserTest, LoadDialogCancelsAndRefusesWhatCannotBeLoaded) {
    Start();
    mkfifo("save/pipe.pgn", 0644);
    browserSelected = 0;
    Press(JOY_A);
    EXPECT_EQ(Browse(), 0);
    EXPECT_EQ(std::string(saveDir).substr(std::string(saveDir).size() - 6), "/save/");
    // A pipe would block the reader: refused at once.
    browserSelected = 1;
    Press(JOY_X);
    EXPECT_EQ(Browse(), -1);
    EXPECT_STREQ(settings.fileName, "new_game.pgn");
    // In the menu: the failure is shown and the menu stays.
    menu.selected = ITEM_LOAD;
    browserSelected = 1;
    Press(JOY_X);
    Press(JOY_X);
    Press(JOY_A);
    ASSERT_TRUE(Menu());
    ASSERT_NE(menu.message, nullptr);
    EXPECT_STREQ(menu.message, "Can't load file !");
}

}  // namespace
