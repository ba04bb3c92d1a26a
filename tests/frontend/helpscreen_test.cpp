// The help screen: reading help.txt within its limits, and scrolling by
// line and page with the pad and the stylus.
#include <string>

#include "frontend/draw.h"
#include "tests/frontend/menu_fixture.h"

namespace {

struct HelpTest : MenuFixture {
    void Lines(int n) {
        std::string text;
        for (int i = 0; i < n; ++i) text += "line " + std::to_string(i) + "\n";
        WriteTextFile("help.txt", text);
    }
    bool Help() {
        return Run([] { RunScreen(OpenHelp); });
    }
};

TEST_F(HelpTest, PadScrollsByLineAndPageWithinTheText) {
    Start();
    Lines(30);
    struct Case {
        int from;
        int button;
        int to;
    } cases[] = {
        {0, JOY_RIGHT, 24}, {24, JOY_RIGHT, 24}, {24, JOY_LEFT, 0}, {30 - 1, JOY_DOWN, 29},
        {0, JOY_UP, 0},     {5, JOY_DOWN, 6},    {25, JOY_LEFT, 1}, {5, JOY_RIGHT, 5},
        {3, JOY_A, 3},      {3, JOY_X, 3},       {3, JOY_B, 3},     {3, JOY_KEYBOARD, 3},
    };
    for (const Case& c : cases) {
        Press(JOY_MENU);  // the first visit reads the file; helpTop starts at 0
        ASSERT_TRUE(Help());
        helpTop = c.from;
        Press(c.button);
        Press(JOY_MENU);  // only the menu button leaves
        ASSERT_TRUE(Help()) << c.button;
        EXPECT_EQ(helpTop, c.to) << c.from << " " << c.button;
    }
    // Held down, the text scrolls to its last line and stops there.
    helpTop = 0;
    Press(JOY_DOWN, 6000);
    Press(JOY_MENU);
    ASSERT_TRUE(Help());
    EXPECT_EQ(helpTop, 29);
}

TEST_F(HelpTest, StylusScrollsAtTheEdgesAndPagesBySwipes) {
    Start();
    Lines(100);
    Press(JOY_MENU);
    ASSERT_TRUE(Help());
    // Held at the bottom edge: a line at once, then one every 100 ms.
    MemoryMouse(t, 1, 100, 230);
    MemoryMouse(t + 250, 0, 100, 230);
    t += 400;
    Press(JOY_MENU);
    ASSERT_TRUE(Help());
    EXPECT_EQ(helpTop, 3);
    int down = helpTop;
    MemoryMouse(t, 1, 100, 10);
    MemoryMouse(t + 100, 0, 100, 10);
    t += 300;
    Press(JOY_MENU);
    ASSERT_TRUE(Help());
    EXPECT_LT(helpTop, down);
    helpTop = 30;
    // As on a phone: the text follows the finger.
    Swipe(100, 150, 0, -60);  // up: a page on
    Swipe(150, 100, -60, 0);  // left: another
    Swipe(100, 100, 0, 60);   // down: a page back
    Press(JOY_MENU);
    ASSERT_TRUE(Help());
    EXPECT_EQ(helpTop, 54);
}

TEST_F(HelpTest, HoldingTheStylusAtAnEdgeScrollsAtAReadableRate) {
    struct Case {
        uint32_t holdMs;
        int minLines, maxLines;
    } cases[] = {
        {1000, 9, 11},   // ten lines a second
        {2000, 45, 52},  // then four times faster
    };
    for (const Case& c : cases) {
        Start();
        Lines(200);
        Press(JOY_MENU);
        ASSERT_TRUE(Help());
        helpTop = 0;
        MemoryMouse(t, 1, 100, 235);
        MemoryMouse(t + c.holdMs, 0, 100, 235);
        t += c.holdMs + 200;
        Press(JOY_MENU);
        ASSERT_TRUE(Help());
        EXPECT_GE(helpTop, c.minLines) << c.holdMs;
        EXPECT_LE(helpTop, c.maxLines) << c.holdMs;
    }
}

TEST_F(HelpTest, FileLimitsHold) {
    struct Case {
        std::string text;
        int lines;
        std::string first, last;
    } cases[] = {
        {std::string(5000, '\n'), HELP_MAX_LINES, "", ""},
        // A line longer than the buffer continues on the next lines.
        {std::string(2000, 'x') + "\nend", 5, std::string(511, 'x'), "end"},
        {"dos\r\nline\rcut\n", 2, "dos", "line"},
        {std::string("bin\0ary\n\xff\xfe\x01\n", 12), 2, "bin", "\xff\xfe\x01"},
        {"", 0, "", ""},
    };
    for (const Case& c : cases) {
        WriteTextFile("help.txt", c.text);
        LoadHelpText();
        ASSERT_EQ(helpLineCount, c.lines);
        if (c.lines) {
            EXPECT_EQ(helpLines[0], c.first);
            EXPECT_EQ(helpLines[c.lines - 1], c.last);
        }
        DrawHelp();  // every line draws, cut to the screen
    }
    std::remove("help.txt");
    LoadHelpText();
    ASSERT_EQ(helpLineCount, 1);
    EXPECT_STREQ(helpLines[0], "no help file found !");
}

TEST_F(HelpTest, LinesAreCutAtTheScreensWidth) {
    Start();
    WriteTextFile("help.txt", std::string(52, 'a') + "bc\n");
    LoadHelpText();
    DrawHelp();
    // Column 52 holds the b (53rd byte); the c is not drawn.
    const uint16_t cyan = uint16_t(MapColor(0, 255, 255));
    int inLast = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 6 * 52; x < 6 * 53; ++x) inLast += screenPixels[y * SCREEN_WIDTH + x] == cyan;
    EXPECT_GT(inLast, 0);
}

TEST(HelpFile, TheShippedTextFitsTheScreen) {
    std::string text = ReadTextFile(KESTREL_SOURCE_DIR "/help.txt");
    ASSERT_FALSE(text.empty());
    int lines = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        EXPECT_LE(end - start, size_t(HELP_COLUMNS)) << "line " << lines + 1;
        ++lines;
        start = end + 1;
    }
    EXPECT_LE(lines, HELP_MAX_LINES);
}

}  // namespace
