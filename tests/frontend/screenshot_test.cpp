// Screenshots: the PNG file's layout and pixels, the numbered names, and the
// menu's screenshot taken from the game screen.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/draw.h"
#include "frontend/message_strip.h"
#include "frontend/game_screen.h"
#include "frontend/main_loop.h"
#include "frontend/screens.h"
#include "frontend/screenshot.h"
#include "frontend/board_view.h"
#include "frontend/model/settings.h"
#include "frontend/skin_images.h"
#include "platform/image.h"
#include "records/atomic_file.h"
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

TEST_F(ScreenshotTest, ShotsTakeTheFirstFreeNumberAndSaySo) {
    Start();
    std::system("rm -rf scr");  // made again when missing
    char name[SCREENSHOT_NAME_SIZE];
    for (int i = 0; i < 3; ++i) {
        FillScreen(MapColor(i * 80, 0, 0));
        ASSERT_TRUE(TakeScreenshot(name));
        EXPECT_EQ(std::string(name), "screenshot_" + std::to_string(i) + ".png");
        EXPECT_EQ(std::string(strip.text), std::string("Screenshot saved: ") + name);
    }
    menu.selected = ITEM_BACK;
    EXPECT_EQ(Value(ITEM_SCREENSHOT), "3");
    // A later run keeps the earlier shots: the first gap, then past the end.
    const std::string first = ReadTextFile("scr/screenshot_0.png");
    std::remove("scr/screenshot_1.png");
    Start();
    ASSERT_TRUE(TakeScreenshot(name));
    EXPECT_STREQ(name, "screenshot_1.png");
    ASSERT_TRUE(TakeScreenshot(name));
    EXPECT_STREQ(name, "screenshot_3.png");
    EXPECT_EQ(ReadTextFile("scr/screenshot_0.png"), first);

    // A shot that cannot be written writes nothing and says so.
    writeFaultHook = [](WriteStage stage) { return stage == WriteStage::SYNC ? EIO : 0; };
    EXPECT_FALSE(TakeScreenshot(name));
    writeFaultHook = nullptr;
    EXPECT_EQ(std::string(strip.text), "Can't save the screenshot !");
    struct stat st;
    EXPECT_NE(stat("scr/screenshot_4.png", &st), 0);
    // No folder can be made: nothing is written and nothing breaks.
    std::system("rm -rf scr");
    WriteTextFile("scr", "a file");
    EXPECT_FALSE(TakeScreenshot(name));
}

TEST_F(ScreenshotTest, TheDesktopKeyTakesAShotOfTheGame) {
    Start();
    MemoryPress(t, JOY_SCREENSHOT, 50);
    RunLoopUntil(t + 300);
    struct stat st;
    ASSERT_EQ(stat("scr/screenshot_0.png", &st), 0);
    EXPECT_EQ(std::string(strip.text), "Screenshot saved: screenshot_0.png");
}

TEST_F(ScreenshotTest, TheMenusScreenshotShowsTheGameScreen) {
    Start();
    menu.selected = ITEM_SCREENSHOT;
    Press(JOY_X);
    ASSERT_TRUE(Menu());
    RunLoopUntil(MemoryClock() + 200);
    EXPECT_FALSE(TakeScreenshotRequest());  // taken, once
    EXPECT_EQ(FreeScreenshotNumber(), 1);
    static uint16_t game[SCREEN_WIDTH * SCREEN_HEIGHT];
    ASSERT_TRUE(strip.visible);  // "Screenshot saved", after the shot
    ResetMessageStrip();
    DrawGameScreen();
    std::memcpy(game, screenPixels, sizeof game);
    ExpectFileShowsScreen("scr/screenshot_0.png", game);
}

}  // namespace
