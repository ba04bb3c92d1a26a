#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/platform.h"
#include "platform/sdl_platform.h"

namespace {

std::string TempPath(const char* name) {
    return std::string("/tmp/kestrel_platform_") + std::to_string(getpid()) + "_" + name;
}

// A 2x1 palette PNG whose second entry is transparent (tRNS).
void WritePalettePng(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, 2, 1, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[2] = {{10, 20, 30}, {200, 100, 50}};
    png_set_PLTE(png, info, palette, 2);
    png_byte alpha[2] = {255, 0};
    png_set_tRNS(png, info, alpha, 2, nullptr);
    png_write_info(png, info);
    png_byte row[2] = {0, 1};
    png_write_row(png, row);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

TEST(Images, AnyPngFormatLoadsAsStraightRgba) {
    std::string rgb = TempPath("rgb.png"), rgba = TempPath("rgba.png"), pal = TempPath("pal.png");
    const uint8_t rgbPixels[6] = {1, 2, 3, 250, 251, 252};
    const uint8_t rgbaPixels[8] = {9, 8, 7, 0, 40, 50, 60, 128};
    ASSERT_TRUE(WritePng(rgb.c_str(), 2, 1, 3, rgbPixels));
    ASSERT_TRUE(WritePng(rgba.c_str(), 2, 1, 4, rgbaPixels));
    WritePalettePng(pal);
    struct Case {
        std::string path;
        std::vector<int> want;
    } cases[] = {
        {rgb, {1, 2, 3, 255, 250, 251, 252, 255}},
        {rgba, {9, 8, 7, 0, 40, 50, 60, 128}},
        {pal, {10, 20, 30, 255, -1, -1, -1, 0}},  // colour of a transparent pixel: any
    };
    for (const Case& c : cases) {
        Image* image = LoadImage(c.path.c_str());
        ASSERT_NE(image, nullptr) << c.path;
        EXPECT_EQ(image->width, 2);
        EXPECT_EQ(image->height, 1);
        for (int i = 0; i < 8; ++i) {
            if (c.want[i] < 0) continue;
            EXPECT_EQ(image->rgba[i], c.want[i]) << c.path << " byte " << i;
        }
        FreeImage(image);
        std::remove(c.path.c_str());
    }
}

TEST(Images, MissingOrBrokenFilesGiveNoImage) {
    std::string broken = TempPath("broken.png");
    FILE* f = std::fopen(broken.c_str(), "wb");
    std::fputs("\x89PNG\r\n\x1a\n truncated", f);
    std::fclose(f);
    EXPECT_EQ(LoadImage(broken.c_str()), nullptr);
    EXPECT_EQ(LoadImage("/nonexistent/board.png"), nullptr);
    EXPECT_FALSE(WritePng("/nonexistent/x.png", 1, 1, 3, reinterpret_cast<const uint8_t*>("abc")));
    std::remove(broken.c_str());
}

// The SDL platform on SDL's dummy video driver: no display needed.
struct SdlPlatformTest : ::testing::Test {
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        UseSdlPlatform(2);
        ASSERT_TRUE(PlatformOpen()) << PlatformError();
    }
    void TearDown() override { PlatformClose(); }
    PlatformEvent Next() {
        PlatformEvent e{};
        EXPECT_TRUE(PlatformPollEvent(&e));
        return e;
    }
    void PushKey(SDLKey key, bool down, SDLMod mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.type = e.type;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
};

TEST_F(SdlPlatformTest, FramesAreShownEnlargedByWholePixels) {
    SDL_Surface* window = SDL_GetVideoSurface();
    ASSERT_EQ(window->w, 640);
    ASSERT_EQ(window->h, 480);
    std::vector<uint16_t> frame(SCREEN_WIDTH * SCREEN_HEIGHT, 0);
    frame[0] = 0xF800;
    frame[239 * SCREEN_WIDTH + 319] = 0x07E0;
    PlatformPresent(frame.data());
    auto at = [&](int x, int y) {
        Uint8 r, g, b;
        const uint8_t* p = static_cast<uint8_t*>(window->pixels) + y * window->pitch +
                           x * window->format->BytesPerPixel;
        Uint32 v = window->format->BytesPerPixel == 2 ? *reinterpret_cast<const uint16_t*>(p)
                                                      : *reinterpret_cast<const uint32_t*>(p);
        SDL_GetRGB(v, window->format, &r, &g, &b);
        return (r > 128 ? 4 : 0) | (g > 128 ? 2 : 0) | (b > 128 ? 1 : 0);
    };
    EXPECT_EQ(at(0, 0), 4);
    EXPECT_EQ(at(1, 1), 4);
    EXPECT_EQ(at(2, 0), 0);
    EXPECT_EQ(at(639, 479), 2);
    EXPECT_EQ(at(638, 478), 2);
    EXPECT_EQ(at(637, 479), 0);
}

TEST_F(SdlPlatformTest, KeysArriveAsTheButtonsTheyStandFor) {
    struct Case {
        SDLKey key;
        int button;
    } cases[] = {
        {SDLK_UP, 11},       {SDLK_RIGHT, 14}, {SDLK_DOWN, 12},  {SDLK_LEFT, 13},
        {SDLK_RETURN, 1},    {SDLK_SPACE, 1},  {SDLK_b, 2},      {SDLK_a, 0},
        {SDLK_BACKSPACE, 0}, {SDLK_3, 3},      {SDLK_ESCAPE, 8}, {SDLK_TAB, 9},
        {SDLK_4, 4},         {SDLK_5, 5},      {SDLK_KP7, 15},   {SDLK_KP3, 18},
    };
    for (const Case& c : cases) {
        PushKey(c.key, true);
        PushKey(c.key, false);
        PlatformEvent down = Next(), up = Next();
        EXPECT_EQ(down.type, EVENT_BUTTON_DOWN) << c.key;
        EXPECT_EQ(down.button, c.button) << c.key;
        EXPECT_EQ(up.type, EVENT_BUTTON_UP) << c.key;
        EXPECT_EQ(up.button, c.button) << c.key;
    }
    PushKey(SDLK_z, true);
    EXPECT_EQ(Next().type, EVENT_OTHER);
    PushKey(SDLK_q, true, KMOD_LCTRL);
    EXPECT_EQ(Next().type, EVENT_QUIT);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(Next().type, EVENT_QUIT);
}

TEST_F(SdlPlatformTest, PushedStickEventsComeBackAsJoystickButtons) {
    PlatformEvent e = {EVENT_BUTTON_DOWN, 16};
    PlatformPushEvent(&e);
    PlatformEvent got = Next();
    EXPECT_EQ(got.type, EVENT_BUTTON_DOWN);
    EXPECT_EQ(got.button, 16);
    int x = 1, y = 1;
    PlatformReadStick(&x, &y);  // no joystick: centred
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(SdlPlatformTest, AClickBetweenTwoSamplesStillReadsAsOnePress) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_WHEELUP;  // the wheel is no stylus
    SDL_PushEvent(&e);
    int x, y;
    Next();
    EXPECT_TRUE(PlatformReadMouse(&x, &y));
    Next();
    EXPECT_FALSE(PlatformReadMouse(&x, &y));
    Next();
    EXPECT_FALSE(PlatformReadMouse(&x, &y));
    EXPECT_GE(x, 0);
    EXPECT_LT(x, SCREEN_WIDTH);
}

TEST(SdlPlatform, TheWindowTakesTheLargestScaleThatFitsWithItsFrame) {
    struct Case {
        int width, height, scale;
    } cases[] = {
        {320, 240, 1},                    // smaller than the screen with a frame: still 1
        {640, 480, 1},                    // 2x (480 high) leaves no room for a title bar
        {800, 600, 2},   {1024, 768, 2},  // 3x is 720 high: no room for the frame
        {1280, 1024, 3}, {1920, 1080, 4},         {2560, 1440, 5},  // no longer held at 4
        {3840, 2160, 8}, {7680, 4320, MAX_SCALE}, {1920, 400, 1},   // the height decides
        {0, 0, 1},
    };
    for (const Case& c : cases) {
        int k = FitScale(c.width, c.height);
        EXPECT_EQ(k, c.scale) << c.width << "x" << c.height;
        if (k > 1 && c.width && c.height) {
            EXPECT_LE(k * SCREEN_WIDTH + WINDOW_FRAME_WIDTH, c.width);
            EXPECT_LE(k * SCREEN_HEIGHT + WINDOW_FRAME_HEIGHT, c.height);
        }
        if (k < MAX_SCALE) {
            EXPECT_TRUE((k + 1) * SCREEN_WIDTH + WINDOW_FRAME_WIDTH > c.width ||
                        (k + 1) * SCREEN_HEIGHT + WINDOW_FRAME_HEIGHT > c.height)
                << c.width << "x" << c.height;
        }
    }
}

}  // namespace
