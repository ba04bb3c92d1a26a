// Screenshots: the PNG file's layout and pixels, the numbered names, and the
// menu's screenshot taken from the game screen.
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "frontend/draw.h"
#include "frontend/game_screen.h"
#include "frontend/main_loop.h"
#include "frontend/screenshot.h"
#include "frontend/settings.h"
#include "platform/image.h"
#include "tests/frontend/menu_fixture.h"

namespace {

using ScreenshotTest = MenuFixture;

uint32_t Be32(const std::string& s, size_t at) {
    return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 |
           uint32_t(uint8_t(s[at + 2])) << 8 | uint8_t(s[at + 3]);
}

// The chunk types of a PNG file in order.
std::vector<std::string> Chunks(const std::string& png) {
    std::vector<std::string> types;
    for (size_t at = 8; at + 8 <= png.size();) {
        uint32_t length = Be32(png, at);
        types.push_back(png.substr(at + 4, 4));
        at += 12 + length;
    }
    return types;
}

// Every pixel of the file equals the screen's, read back as 8-bit RGB.
void ExpectFileShowsScreen(const char* path, const uint16_t* screen) {
    Image* image = LoadImage(path);
    ASSERT_NE(image, nullptr) << path;
    ASSERT_EQ(image->width, SCREEN_WIDTH);
    ASSERT_EQ(image->height, SCREEN_HEIGHT);
    int differing = 0;
    for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i) {
        uint8_t rgb[3];
        PixelToRgb(screen[i], &rgb[0], &rgb[1], &rgb[2]);
        differing += std::memcmp(rgb, image->rgba + 4 * i, 3) != 0;
    }
    FreeImage(image);
    EXPECT_EQ(differing, 0) << path;
}

TEST_F(ScreenshotTest, FileIsAPlainRgbPngOfTheScreen) {
    FillScreen(MapColor(255, 255, 255));
    ASSERT_TRUE(WritePngScreen("white.png"));
    std::string png = ReadTextFile("white.png");
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(Be32(png, 8), 13u);  // IHDR length
    EXPECT_EQ(Be32(png, 16), 320u);
    EXPECT_EQ(Be32(png, 20), 240u);
    EXPECT_EQ(png.substr(24, 5), std::string("\x08\x02\x00\x00\x00", 5));  // 8 bits, RGB
    std::vector<std::string> chunks = Chunks(png);
    ASSERT_GE(chunks.size(), 3u);
    EXPECT_EQ(chunks.front(), "IHDR");
    EXPECT_EQ(chunks.back(), "IEND");
    for (size_t i = 1; i + 1 < chunks.size(); ++i) EXPECT_EQ(chunks[i], "IDAT");
    Image* image = LoadImage("white.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->rgba[0], 248);
    EXPECT_EQ(image->rgba[1], 252);
    EXPECT_EQ(image->rgba[2], 248);
    FreeImage(image);
    // Every component of every pixel lands in its place.
    for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; ++i)
        screenPixels[i] = uint16_t(i * 2654435761u >> 16);
    ASSERT_TRUE(WritePngScreen("noise.png"));
    ExpectFileShowsScreen("noise.png", screenPixels);
}

TEST_F(ScreenshotTest, NamesCountFromZeroToNineAndWrap) {
    Start();
    std::system("rm -rf scr");  // made again when missing
    for (int i = 0; i < 3; ++i) {
        FillScreen(MapColor(i * 80, 0, 0));
        TakeScreenshot();
    }
    EXPECT_EQ(ui.screenshotCounter, 3);
    struct stat st;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(stat(("scr/screenshot_" + std::to_string(i) + ".png").c_str(), &st), 0) << i;
    EXPECT_NE(stat("scr/screenshot_3.png", &st), 0);
    menuSelected = ITEM_BACK;
    EXPECT_EQ(Value(ITEM_SCREENSHOT), "3");
    for (int i = 3; i < 11; ++i) TakeScreenshot();
    EXPECT_EQ(ui.screenshotCounter, 1);
    EXPECT_NE(stat("scr/screenshot_10.png", &st), 0);
    ExpectFileShowsScreen("scr/screenshot_0.png", screenPixels);  // the eleventh shot

    // A shot that cannot be written keeps the old file; the counter goes on.
    std::string before = ReadTextFile("scr/screenshot_1.png");
    mkdir("scr/screenshot_1.png.tmp", 0755);
    FillScreen(0);
    TakeScreenshot();
    EXPECT_EQ(ui.screenshotCounter, 2);
    EXPECT_EQ(ReadTextFile("scr/screenshot_1.png"), before);
    // No folder can be made: nothing is written and nothing breaks.
    std::system("rm -rf scr");
    WriteTextFile("scr", "a file");
    TakeScreenshot();
    EXPECT_EQ(ui.screenshotCounter, 3);
}

TEST_F(ScreenshotTest, TheMenusScreenshotShowsTheGameScreen) {
    Start();
    menuSelected = ITEM_SCREENSHOT;
    Press(JOY_X);
    ASSERT_TRUE(Menu());
    RunLoopUntil(MemoryClock() + 200);
    EXPECT_EQ(ui.screenshotRequest, 0);
    EXPECT_EQ(ui.screenshotCounter, 1);
    static uint16_t game[SCREEN_WIDTH * SCREEN_HEIGHT];
    DrawGameScreen();
    std::memcpy(game, screenPixels, sizeof game);
    ExpectFileShowsScreen("scr/screenshot_0.png", game);
}

}  // namespace
