/*
 * Drives the SDL platform layer with real SDL events on the dummy video driver and checks what
 * comes out: how a frame fills the window, which keys become which buttons, how pushed events and
 * an absent joystick read, and how a mouse click is sampled. Each test gets a freshly opened
 * platform from SetUp, which TearDown closes, and Next polls one event, failing the test when none
 * is queued.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl_platform.h"
#include "tests/platform/sdl_key_check.h"

namespace {

// The SDL platform on SDL's dummy video driver: no display needed.
struct SdlPlatformTest : ::testing::Test {
    void SetUp() override {
        // The driver must be chosen before PlatformOpen starts SDL video; the dummy one needs no
        // display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        UseSdlPlatform(2);
        // An ASSERT here stops the test before its body, so no test runs on a platform that failed
        // to open.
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
    // Reads window pixel (x, y) in either 16- or 32-bit format and packs it into three bits: 4 for
    // strong red, 2 for strong green, 1 for strong blue.
    auto at = [&](int x, int y) {
        Uint8 r, g, b;
        const uint8_t* p = static_cast<uint8_t*>(window->pixels) + y * window->pitch +
                           x * window->format->BytesPerPixel;
        Uint32 v = window->format->BytesPerPixel == 2 ? *reinterpret_cast<const uint16_t*>(p)
                                                      : *reinterpret_cast<const uint32_t*>(p);
        SDL_GetRGB(v, window->format, &r, &g, &b);
        return (r > 128 ? 4 : 0) | (g > 128 ? 2 : 0) | (b > 128 ? 1 : 0);
    };
    // Frame pixel (0, 0) must cover window pixels up to (1, 1) but not (2, 0), and the last frame
    // pixel must cover (638, 478) to (639, 479) but not (637, 479).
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
    ExpectKeysAsButtons(
        std::begin(cases), std::end(cases), [&](auto key, bool down) { PushKey(key, down); },
        [&] { return Next(); });
    // A key with no button reads as EVENT_OTHER, while ctrl-q and SDL's own quit both read as
    // EVENT_QUIT.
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
    // x and y start at 1, so a call that left them alone would fail.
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
    // Each Next takes one queued mouse event: the press must still read after it is taken, the
    // release must clear it, the wheel must not set it, and x must lie inside the frame width even
    // with no press.
    Next();
    EXPECT_TRUE(PlatformReadMouse(&x, &y));
    Next();
    EXPECT_FALSE(PlatformReadMouse(&x, &y));
    Next();
    EXPECT_FALSE(PlatformReadMouse(&x, &y));
    EXPECT_GE(x, 0);
    EXPECT_LT(x, SCREEN_WIDTH);
}

}  // namespace
