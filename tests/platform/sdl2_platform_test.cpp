/*
 * Runs the SDL2 platform end to end on SDL's dummy video driver, pushing SDL events into its queue
 * and reading them back as PlatformEvents. The fixture opens the platform in SetUp and closes it
 * in TearDown, so each test starts with a fresh window and queue. Next, Drain and Resize poll
 * twice per attempt because of SDL's end-of-round marker. The tests cover picture placement, read
 * back from rendered pixels, the key and controller mappings with trigger thresholds, file-name
 * typing, and finger and mouse input mapped through the picture's place.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl_platform.h"
#include "tests/platform/sdl_key_check.h"

namespace {

// The SDL2 platform on SDL's dummy video driver: no display needed. Input
// arrives the way SDL would deliver it, through its event queue.
struct Sdl2PlatformTest : ::testing::Test {
    void SetUp() override {
        // The variable must be set before the platform opens SDL; the last argument replaces any
        // value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        UseSdlPlatform(2);
        ASSERT_TRUE(PlatformOpen()) << PlatformError();
        Drain();  // the new window's own events
    }
    void TearDown() override { PlatformClose(); }
    // SDL ends each round of polling with a marker of its own, so events
    // pushed after a round come one empty poll later.
    PlatformEvent Next() {
        PlatformEvent e{};
        // If both polls come back empty the expected event never arrived, and the check fails on a
        // zeroed event.
        EXPECT_TRUE(PlatformPollEvent(&e) || PlatformPollEvent(&e));
        return e;
    }
    // SDL_PushEvent copies the event into its queue, so a by-value parameter is enough.
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }
    static void PushKey(SDL_Keycode key, bool down, Uint16 mod = KMOD_NONE) {
        // Only the keycode and modifiers are set, so the cases show the platform maps keys by
        // keycode.
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        Push(e);
    }
    static SDL_Window* Window() {
        // Takes the first window ID from 1 to 999 that exists; with one window open this is the
        // platform's.
        for (Uint32 id = 1; id < 1000; ++id)
            if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
        return nullptr;
    }
    // The colour of a window pixel as three bits: red 4, green 2, blue 1.
    static int At(int x, int y) {
        SDL_Renderer* renderer = SDL_GetRenderer(Window());
        Uint32 pixel = 0;
        SDL_Rect one = {x, y, 1, 1};
        // Failure returns -1, so a check fails instead of matching black, which is 0.
        if (SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGB888, &pixel, 4) != 0) return -1;
        return ((pixel >> 16 & 255) > 128 ? 4 : 0) | ((pixel >> 8 & 255) > 128 ? 2 : 0) |
               ((pixel & 255) > 128 ? 1 : 0);
    }
    static std::vector<uint16_t> Frame() {
        // The frame is in RGB565: 0x001F blue all over, 0xF800 red at the top-left pixel and
        // 0x07E0 green at the bottom-right, so At reads 1, 4 and 2.
        std::vector<uint16_t> frame(SCREEN_WIDTH * SCREEN_HEIGHT, 0x001F);  // blue
        frame[0] = 0xF800;
        frame[239 * SCREEN_WIDTH + 319] = 0x07E0;
        return frame;
    }
    static void Drain() {
        PlatformEvent e;
        // Runs until both polls of an attempt come back empty, so no earlier event reaches a later
        // Next.
        while (PlatformPollEvent(&e) || PlatformPollEvent(&e)) {
        }
    }
    static void Resize(int width, int height) {
        SDL_SetWindowSize(Window(), width, height);
        // Draining takes the resize's own window events out of the queue before a test reads it.
        Drain();
    }
};

TEST_F(Sdl2PlatformTest, FramesTakeTheLargestWholeScaleCentredOnBlack) {
    ASSERT_NE(Window(), nullptr);
    std::vector<uint16_t> frame = Frame();
    struct Case {
        int width, height;
        int x, y, scale;  // where the picture must be
    } cases[] = {
        {640, 480, 0, 0, 2},
        {1000, 700, 180, 110, 2},
        {1100, 740, 70, 10, 3},
        {400, 300, 40, 30, 1},
    };
    // For 1100x740, scale 3 gives 960x720 at (1100-960)/2=70 and (740-720)/2=10; for 400x300 only
    // scale 1 fits, at 40,30.
    for (const Case& c : cases) {
        Resize(c.width, c.height);
        int w = 0, h = 0;
        SDL_GetWindowSize(Window(), &w, &h);
        ASSERT_EQ(w, c.width);
        ASSERT_EQ(h, c.height);
        PlatformPresent(frame.data());
        // The last column and row the picture covers in the window.
        const int right = c.x + SCREEN_WIDTH * c.scale - 1,
                  bottom = c.y + SCREEN_HEIGHT * c.scale - 1;
        // The corner pixels fill a whole square of the scale each.
        EXPECT_EQ(At(c.x, c.y), 4) << c.width;
        EXPECT_EQ(At(c.x + c.scale - 1, c.y + c.scale - 1), 4) << c.width;
        // One pixel past the red square is the frame's blue, so the square is exactly the scale
        // wide.
        EXPECT_EQ(At(c.x + c.scale, c.y), 1) << c.width;
        EXPECT_EQ(At(right, bottom), 2) << c.width;
        EXPECT_EQ(At(right - c.scale + 1, bottom - c.scale + 1), 2) << c.width;
        EXPECT_EQ(At(right - c.scale, bottom), 1) << c.width;
        // Black all round.
        if (c.x > 0) {
            EXPECT_EQ(At(c.x - 1, c.y), 0) << c.width;
            EXPECT_EQ(At(right + 1, bottom), 0) << c.width;
        }
        if (c.y > 0) {
            EXPECT_EQ(At(c.x, c.y - 1), 0) << c.width;
            EXPECT_EQ(At(right, bottom + 1), 0) << c.width;
        }
    }
}

TEST_F(Sdl2PlatformTest, KeysArriveAsTheButtonsTheyStandFor) {
    struct Case {
        SDL_Keycode key;
        int button;
    } cases[] = {
        {SDLK_UP, 11},   {SDLK_RIGHT, 14}, {SDLK_DOWN, 12},
        {SDLK_LEFT, 13}, {SDLK_RETURN, 1}, {SDLK_SPACE, 1},
        {SDLK_b, 2},     {SDLK_a, 0},      {SDLK_BACKSPACE, 0},
        {SDLK_3, 3},     {SDLK_ESCAPE, 8}, {SDLK_TAB, 9},
        {SDLK_4, 4},     {SDLK_5, 5},      {SDLK_KP_7, 15},
        {SDLK_KP_3, 18}, {SDLK_KP_8, 11},  {SDLK_PAGEDOWN, 7},
        {SDLK_f, 10},    {SDLK_HOME, 19},  {SDLK_PRINTSCREEN, 21},
    };
    // The shared check takes how to push a key and how to read the next event as callables, and
    // runs the table through them.
    ExpectKeysAsButtons(
        std::begin(cases), std::end(cases), [&](auto key, bool down) { PushKey(key, down); },
        [&] { return Next(); });
    PushKey(SDLK_z, true);
    EXPECT_EQ(Next().type, EVENT_OTHER);
    // F11 is no button: it turns full screen on, and off again.
    for (bool full : {true, false}) {
        PushKey(SDLK_F11, true);
        PushKey(SDLK_F11, false);
        // One event for each of the F11 press and release, neither a button.
        EXPECT_EQ(Next().type, EVENT_OTHER);
        EXPECT_EQ(Next().type, EVENT_OTHER);
        // Draining takes the full-screen change's window events out of the queue before the flag
        // is read.
        Drain();
        EXPECT_EQ((SDL_GetWindowFlags(Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0, full);
    }
    // Ctrl+Q quits through the left Ctrl modifier, and a plain SDL_QUIT quits too.
    PushKey(SDLK_q, true, KMOD_LCTRL);
    EXPECT_EQ(Next().type, EVENT_QUIT);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_EQ(Next().type, EVENT_QUIT);
}

TEST_F(Sdl2PlatformTest, KeysTypeAFileNameWithShiftAndCapsLock) {
    // With text input on, letter keys arrive as EVENT_TEXT carrying the character instead of as
    // buttons.
    PlatformTextInput(1);
    struct Case {
        SDL_Keycode key;
        Uint16 mod;
        // Caps Lock and Shift cancel each other, so both together give 'a'; Shift+4 would be '$',
        // which the file-name filter refuses, and Alt+a types nothing.
        int typed;  // 0: no character, a button or nothing
    } cases[] = {
        {SDLK_a, KMOD_NONE, 'a'},          {SDLK_a, KMOD_LSHIFT, 'A'},
        {SDLK_a, KMOD_CAPS, 'A'},          {SDLK_a, KMOD_CAPS | KMOD_RSHIFT, 'a'},
        {SDLK_4, KMOD_NONE, '4'},          {SDLK_MINUS, KMOD_NONE, '-'},
        {SDLK_MINUS, KMOD_LSHIFT, '_'},    {SDLK_PERIOD, KMOD_NONE, '.'},
        {SDLK_BACKSPACE, KMOD_NONE, '\b'}, {SDLK_RETURN, KMOD_NONE, '\r'},
        {SDLK_KP_ENTER, KMOD_NONE, '\r'},  {SDLK_4, KMOD_LSHIFT, 0},  // '$' is no file name's
        {SDLK_SLASH, KMOD_NONE, 0},        {SDLK_a, KMOD_LALT, 0},
    };
    for (const Case& c : cases) {
        PushKey(c.key, true, c.mod);
        PushKey(c.key, false, c.mod);
        PlatformEvent down = Next();
        // Reads and drops the release's event so the next case starts on its own press.
        Next();
        if (c.typed) {
            EXPECT_EQ(down.type, EVENT_TEXT) << c.key;
            EXPECT_EQ(down.button, c.typed) << c.key;
        } else {
            EXPECT_NE(down.type, EVENT_TEXT) << c.key;
        }
    }
    // The quit chord still quits while typing.
    PushKey(SDLK_TAB, true);
    PushKey(SDLK_4, true);
    PushKey(SDLK_5, true);
    // With Tab held, 4 is a button rather than text, so the first two events are button presses
    // and the third completes the chord.
    EXPECT_EQ(Next().type, EVENT_BUTTON_DOWN);
    EXPECT_EQ(Next().type, EVENT_BUTTON_DOWN);
    EXPECT_EQ(Next().type, EVENT_QUIT);
}

// A pad through SDL's controller mapping, by position as on the handheld.
TEST_F(Sdl2PlatformTest, ControllerButtonsAndTriggersArriveAsTheHandheldsButtons) {
    // Face buttons go by position: X gives 0 and Y gives 3, the same numbers as the keys a and 3.
    struct Case {
        Uint8 button;
        int want;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 11},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 12},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 13},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 14},
        {SDL_CONTROLLER_BUTTON_A, 1},
        {SDL_CONTROLLER_BUTTON_B, 2},
        {SDL_CONTROLLER_BUTTON_X, 0},
        {SDL_CONTROLLER_BUTTON_Y, 3},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 4},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 5},
        {SDL_CONTROLLER_BUTTON_START, 8},
        {SDL_CONTROLLER_BUTTON_BACK, 9},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, 10},
    };
    for (const Case& c : cases) {
        for (bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
            e.cbutton.button = c.button;
            e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
            Push(e);
            PlatformEvent got = Next();
            EXPECT_EQ(got.type, down ? EVENT_BUTTON_DOWN : EVENT_BUTTON_UP) << int(c.button);
            EXPECT_EQ(got.button, c.want) << int(c.button);
        }
    }
    SDL_Event guide{};
    guide.type = SDL_CONTROLLERBUTTONDOWN;
    guide.cbutton.button = SDL_CONTROLLER_BUTTON_GUIDE;  // the system's, not the game's
    Push(guide);
    EXPECT_EQ(Next().type, EVENT_OTHER);

    // A trigger is a button past half its travel, released below a quarter.
    struct Pull {
        Uint8 axis;
        Sint16 value;
        int type, button;
    } pulls[] = {
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 10000, EVENT_OTHER, 0},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 20000, EVENT_BUTTON_DOWN, 6},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, EVENT_OTHER, 0},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 10000, EVENT_OTHER, 0},  // still held
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0, EVENT_BUTTON_UP, 6},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, EVENT_BUTTON_DOWN, 7},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 100, EVENT_BUTTON_UP, 7},
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, EVENT_OTHER, 0},  // the stick is read, not queued
    };
    // Against the full travel of 32767: 10000 is under half, so nothing; 20000 presses; 32767
    // while pressed does nothing new; 10000 is still above a quarter, so it stays held; 0
    // releases. The right trigger falls from 32767 to 100 and releases.
    for (const Pull& p : pulls) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = p.axis;
        e.caxis.value = p.value;
        Push(e);
        PlatformEvent got = Next();
        EXPECT_EQ(got.type, p.type) << int(p.axis) << " " << p.value;
        if (p.type != EVENT_OTHER) {
            EXPECT_EQ(got.button, p.button) << int(p.axis) << " " << p.value;
        }
    }
}

TEST_F(Sdl2PlatformTest, UnmappedJoysticksAndPushedEventsKeepTheirButtonNumbers) {
    SDL_Event e{};
    e.type = SDL_JOYBUTTONDOWN;
    // With no controller open, joystick 0's raw button number comes through unchanged, here 17.
    e.jbutton.which = 0;  // no controller open: a plain joystick
    e.jbutton.button = 17;
    Push(e);
    PlatformEvent got = Next();
    EXPECT_EQ(got.type, EVENT_BUTTON_DOWN);
    EXPECT_EQ(got.button, 17);
    // Events pushed through PlatformPushEvent come back from the queue unchanged.
    for (PlatformEvent pushed :
         {PlatformEvent{EVENT_BUTTON_DOWN, 16}, PlatformEvent{EVENT_BUTTON_UP, 0}}) {
        PlatformPushEvent(&pushed);
        got = Next();
        EXPECT_EQ(got.type, pushed.type);
        EXPECT_EQ(got.button, pushed.button);
    }
    // Both start at 1, so the reads of 0 show the call wrote them.
    int x = 1, y = 1;
    PlatformReadStick(&x, &y);  // no pad: centred
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(Sdl2PlatformTest, FingersAreTheStylusThroughThePicturesScale) {
    Resize(1000, 700);  // the picture at 180,110, twice as large
    // Finger positions are fractions of the window, from 0 to 1.
    auto finger = [](Uint32 type, float x, float y, SDL_FingerID id = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    };
    int x = 0, y = 0;
    // A drag: down on one place, moved, a second finger ignored, lifted.
    finger(SDL_FINGERDOWN, 0.5f, 0.5f);
    Next();
    EXPECT_TRUE(PlatformReadMouse(&x, &y));
    // 0.5 of 1000x700 is 500,350; minus the offset 180,110 and halved, that is 160,120.
    EXPECT_EQ(x, (500 - 180) / 2);
    EXPECT_EQ(y, (350 - 110) / 2);
    // 0.19 and 0.17 of the window are 190,119, which maps to 5,4; the second finger, id 2, leaves
    // the position alone.
    finger(SDL_FINGERMOTION, 0.19f, 0.17f);
    finger(SDL_FINGERDOWN, 0.9f, 0.9f, 2);
    Next();
    Next();
    EXPECT_TRUE(PlatformReadMouse(&x, &y));
    EXPECT_EQ(x, (190 - 180) / 2);
    EXPECT_EQ(y, (119 - 110) / 2);
    // Dragged into the black border: off the screen.
    finger(SDL_FINGERMOTION, 0.01f, 0.5f);
    Next();
    EXPECT_TRUE(PlatformReadMouse(&x, &y));
    EXPECT_LT(x, 0);
    finger(SDL_FINGERUP, 0.01f, 0.5f);
    Next();
    EXPECT_FALSE(PlatformReadMouse(&x, &y));
    // A tap that came and went between two samples still reads as one press,
    // where it was.
    finger(SDL_FINGERDOWN, 0.75f, 0.25f);
    finger(SDL_FINGERUP, 0.75f, 0.25f);
    // Both events were queued before either poll, yet the first read still reports the press at
    // 750,175, which maps to 285,32; the next read reports the release.
    Next();
    Next();
    EXPECT_TRUE(PlatformReadMouse(&x, &y));
    EXPECT_EQ(x, (750 - 180) / 2);
    EXPECT_EQ(y, (175 - 110) / 2);
    EXPECT_FALSE(PlatformReadMouse(&x, &y));
    // After the release read the coordinates still lie on the screen.
    EXPECT_GE(x, 0);
    EXPECT_LT(x, SCREEN_WIDTH);
}

TEST_F(Sdl2PlatformTest, AClickBetweenTwoSamplesStillReadsAsOnePress) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    Push(e);
    e.type = SDL_MOUSEBUTTONUP;
    Push(e);
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_X1;  // a side button is no stylus
    Push(e);
    e.button.button = SDL_BUTTON_RIGHT;  // the menu button
    Push(e);
    int x, y;
    // Each Next takes one queued event: the left press, its release, the side button, then the
    // right button.
    Next();
    EXPECT_TRUE(PlatformReadMouse(&x, &y));
    Next();
    EXPECT_FALSE(PlatformReadMouse(&x, &y));
    Next();
    EXPECT_FALSE(PlatformReadMouse(&x, &y));
    // Even the side button's read leaves the coordinates on the screen.
    EXPECT_GE(x, 0);
    EXPECT_LT(x, SCREEN_WIDTH);
    PlatformEvent menu = Next();
    EXPECT_EQ(menu.type, EVENT_BUTTON_DOWN);
    // The right mouse button is the menu button, the same number 8 as Escape and Start.
    EXPECT_EQ(menu.button, 8);
}

}  // namespace
