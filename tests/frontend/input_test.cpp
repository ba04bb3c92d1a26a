/*
 * Checks the input layer against the in-memory platform: how joystick buttons map to button bits
 * and stay latched, how the stick and the stylus are turned into button and gesture events, and
 * how event times are kept in microseconds across the wrap of the tick counter. Each test starts
 * from a fresh platform clock and reset input state, queues events with the Memory* calls, then
 * reads them back one poll at a time. The waiting calls, the quit deadline and the interrupt flag
 * are checked through the shared quitRequested state, and the final test drives the select-release
 * rule directly.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "frontend/input.h"
#include "platform/memory_platform.h"
#include "search/flags.h"

namespace {

// Each test starts at 1000 ms on the memory clock with the input state reset.
struct InputTest : ::testing::Test {
    void SetUp() override {
        UseMemoryPlatform(1000);
        ResetInput();
    }
    // The return value of PollInput is dropped; only the event it fills in is kept.
    InputEvent Poll() {
        InputEvent e;
        PollInput(&e);
        return e;
    }
    // Polls until the queue is drained (the stick pushes events first).
    InputEvent Settle() {
        InputEvent e = Poll();
        while (MemoryPendingEvents() > 0) e = Poll();
        return e;
    }
};

TEST_F(InputTest, JoystickButtonsLatchUntilReleased) {
    struct Case {
        int button;
        uint32_t bits;
    } cases[] = {
        {0, BTN_A},
        {1, BTN_X},
        {2, BTN_B},
        {3, BTN_3},
        {4, BTN_4},
        {5, BTN_5},
        {6, BTN_6},
        {7, BTN_7},
        {8, BTN_MENU},
        {9, BTN_KEYBOARD},
        {10, BTN_10},
        {11, BTN_UP},
        {12, BTN_DOWN},
        {13, BTN_LEFT},
        {14, BTN_RIGHT},
        {15, BTN_UP | BTN_LEFT},
        {16, BTN_UP | BTN_RIGHT},
        {17, BTN_DOWN | BTN_LEFT},
        {18, BTN_DOWN | BTN_RIGHT},
        {19, BTN_JUMP_START},
        {20, BTN_JUMP_END},
        {21, BTN_SCREENSHOT},
        {22, 0},
        {200, 0},
    };
    // Each button is pressed, polled, polled again with nothing queued (the bits stay and the call
    // reports true only when some bit is set), then released back to no bits. Buttons 22 and 200
    // map to nothing, so their second poll reports false.
    for (const Case& c : cases) {
        MemoryButton(MemoryClock(), c.button, 1);
        InputEvent e = Poll();
        EXPECT_EQ(e.buttons, c.bits) << "button " << c.button;
        EXPECT_EQ(PollInput(&e), c.bits != 0);
        EXPECT_EQ(e.buttons, c.bits) << "held without new events";
        MemoryButton(MemoryClock(), c.button, 0);
        EXPECT_EQ(Poll().buttons, 0u) << "button " << c.button;
    }
}

TEST_F(InputTest, OneQueuedEventPerPollAndTimesInMicroseconds) {
    MemoryButton(1000, 1, 1);
    MemoryButton(1000, 11, 1);
    // The two presses queued at the same moment come out over two polls, the second carrying both
    // bits.
    EXPECT_EQ(Poll().buttons, BTN_X);
    InputEvent e = Poll();
    EXPECT_EQ(e.buttons, BTN_X | BTN_UP);
    // Times are milliseconds times 1000: 1000 ms gives 1000000, and 7 ms later 1007000.
    EXPECT_EQ(e.time, 1000000u);
    MemoryAdvance(7);
    EXPECT_EQ(Poll().time, 1007000u);
}

TEST_F(InputTest, StickSendsButtonEventsAtItsThresholds) {
    struct Case {
        int x, y;
        uint32_t bits;
    } cases[] = {
        {0, 0, 0},
        {-16384, 0, 0},
        {-16385, 0, BTN_LEFT},
        {16385, 0, BTN_RIGHT},
        {0, -32768, BTN_UP},
        {0, 32767, BTN_DOWN},
        {-32768, -32768, BTN_UP | BTN_LEFT},   // up-left reports 0x9 and nothing else
        {11586, 11586, BTN_DOWN | BTN_RIGHT},  // the diagonal alone, below the straight ones
        {11585, 11585, 0},
        {-12000, 20000, BTN_DOWN | BTN_LEFT},
        {12000, -12000, BTN_UP | BTN_RIGHT},
        {0, 0, 0},
    };
    // A straight direction needs more than 16384 on one axis (-16384 gives nothing, -16385 gives
    // left). For the diagonals the cases bracket a vector length of 16384: 11586 on both axes is
    // just over it, 11585 just under.
    for (const Case& c : cases) {
        MemoryStick(MemoryClock(), c.x, c.y);
        EXPECT_EQ(Settle().buttons, c.bits) << c.x << "," << c.y;
    }
}

TEST_F(InputTest, StylusTapsAndSwipesAreReportedOnceOnRelease) {
    struct Case {
        int dx, dy;
        uint32_t holdMs;
        uint16_t release;
    } cases[] = {
        {0, 0, 100, STYLUS_RELEASED | STYLUS_TAP},
        {9, -9, 100, STYLUS_RELEASED | STYLUS_TAP},
        {0, 0, 399, STYLUS_RELEASED | STYLUS_TAP},
        {0, 0, 400, STYLUS_RELEASED},
        {10, 0, 100, STYLUS_RELEASED},
        {40, 0, 300, STYLUS_RELEASED | SWIPE_RIGHT},
        {-26, 0, 300, STYLUS_RELEASED | SWIPE_LEFT},
        {0, 30, 799, STYLUS_RELEASED | SWIPE_DOWN},
        {-30, -30, 300, STYLUS_RELEASED | SWIPE_UP | SWIPE_LEFT},
        {40, 0, 1000, STYLUS_RELEASED},
        {0, 26, 800, STYLUS_RELEASED},
    };
    // Taps need under 400 ms of hold and less than 10 px of movement on each axis (9,-9 is a tap,
    // 10,0 is not). Swipes need about 26 px within less than 800 ms (30 px in 799 ms swipes, 26 px
    // in 800 ms does not). The release carries the final position, and the next poll is empty.
    for (const Case& c : cases) {
        uint32_t t = MemoryClock() + 10;
        MemoryStroke(t, 100, 100, c.dx, c.dy, c.holdMs);
        MemoryAdvance(10);
        InputEvent e = Poll();
        EXPECT_EQ(e.stylus, STYLUS_DOWN);
        EXPECT_EQ(e.x, 100);
        EXPECT_EQ(e.buttons, 0u);
        EXPECT_EQ(GamePollHook(), 0);  // the stylus alone never stops a search
        MemoryAdvance(c.holdMs / 2);
        e = Poll();
        EXPECT_EQ(e.stylus, STYLUS_DOWN);
        EXPECT_EQ(e.x, 100 + c.dx);
        MemoryAdvance(c.holdMs - c.holdMs / 2);
        e = Poll();
        EXPECT_EQ(e.stylus, c.release) << c.dx << "," << c.dy << " held " << c.holdMs;
        EXPECT_EQ(e.x, 100 + c.dx);
        EXPECT_EQ(e.y, 100 + c.dy);
        e = Poll();
        EXPECT_EQ(e.stylus, 0);
        EXPECT_EQ(e.x, 0);
    }
}

// The press comes 50 ms before the wrap and the release 100 ms after it; the tap is still seen, so
// the 150 ms hold is measured across the wrap.
TEST_F(InputTest, TapsAreMeasuredAcrossTheTimeWrap) {
    // ticks * 1000 wraps at 4294967.296 ms.
    UseMemoryPlatform(4294967 - 100);
    ResetInput();
    MemoryStroke(4294967 - 50, 50, 60, 0, 0, 150);
    MemoryAdvance(50);
    InputEvent e = Poll();
    EXPECT_EQ(e.stylus, STYLUS_DOWN);
    MemoryAdvance(150);
    e = Poll();
    EXPECT_LT(e.time, 1000000u);  // wrapped
    EXPECT_EQ(e.stylus, STYLUS_RELEASED | STYLUS_TAP);
}

// Both waits wake within two idle sleeps of the event, at 1500 ms for the press and at 1800 ms for
// the release, showing the clock advanced by sleeping.
TEST_F(InputTest, WaitingLoopsSleepInsteadOfSpinning) {
    MemoryPress(1500, 1, 300);
    InputEvent e;
    WaitInput(&e);
    EXPECT_EQ(e.buttons, BTN_X);
    EXPECT_GE(MemoryClock(), 1500u);
    EXPECT_LT(MemoryClock(), 1500u + 2 * IDLE_SLEEP_MS);
    WaitRelease();
    EXPECT_GE(MemoryClock(), 1800u);
    EXPECT_LT(MemoryClock(), 1800u + 2 * IDLE_SLEEP_MS);
}

// The button is never released, so only the 2000 ms deadline ends WaitRelease, by setting
// quitRequested, which GamePollHook then reports.
TEST_F(InputTest, AQuitRequestEndsWaitsAndStopsTheSearch) {
    MemoryButton(1000, 1, 1);  // held forever
    MemoryDeadline(2000);
    WaitRelease();
    EXPECT_EQ(quitRequested, 1);
    EXPECT_NE(GamePollHook(), 0);
}

TEST_F(InputTest, AnInterruptOutsideASearchEndsTheGame) {
    InputEvent e;
    PollInput(&e);
    EXPECT_EQ(quitRequested, 0);
    // The next poll turns the pending interrupt into a quit request and consumes it, so
    // TakeInterrupt finds nothing left.
    interruptPending = 1;  // as the SIGINT handler leaves it
    PollInput(&e);
    EXPECT_EQ(quitRequested, 1);
    EXPECT_FALSE(TakeInterrupt());
}

}  // namespace

// Select acts on its release, and only pressed alone: whatever joins it
// while down (the quit chord's 4 and 5) cancels it, even once let go again.
TEST(ReleaseAloneTest, ActsOnTheReleaseOfALonePressOnly) {
    const uint32_t S = BTN_KEYBOARD;
    const struct {
        const char* what;
        std::initializer_list<uint32_t> polls;
        int actsAt;  // the poll that acts, -1 for none
    } cases[] = {
        {"pressed and released", {S, S, 0}, 2},
        {"4 joins, then goes", {S, S | BTN_4, S, 0}, -1},
        {"4 first, Select joins", {BTN_4, BTN_4 | S, S, 0}, -1},
        {"other buttons alone", {BTN_X, 0}, -1},
        {"a second press after a cancelled one", {S, S | BTN_5, 0, S, 0}, 4},
    };
    // Each case starts from a zeroed state. acted keeps the index of the last poll that acted; in
    // the last case the cancelled first press is ignored and the fresh press acts on its release
    // at poll 4.
    for (const auto& c : cases) {
        ReleaseAlone r = {};
        int poll = 0, acted = -1;
        for (uint32_t buttons : c.polls) {
            if (ReleasedAlone(&r, buttons, S)) acted = poll;
            ++poll;
        }
        EXPECT_EQ(acted, c.actsAt) << c.what;
    }
}
