/*
 * Turns the platform's event queue, the analog stick and the mouse into one InputEvent per
 * PollInput call. Each poll first pushes the stick's direction changes into the queue as button
 * events. It then takes at most one queued event into buttonLatch, derives reportedButtons from
 * it, and follows the stylus from touch to release. New presses gather in pressedSinceMark and,
 * while keeping is on, in a ring of kept input; ResetInput clears all of this state.
 */
#include "frontend/input.h"

#include <csignal>

#include "platform/platform.h"
#include "search/flags.h"

uint32_t buttonLatch = 0;
uint32_t reportedButtons = 0;
uint32_t stickState = 0;
uint16_t stylusState = 0;
int quitRequested = 0;
bool pollTookEvent = false;

static_assert(sizeof(InputEvent) == 16);

// Indexed by joystick button number: 11 gives BTN_UP, 15 to 18 the diagonals, 19 to 21 the
// desktop-only keys.
static constexpr uint32_t buttonBits[BUTTON_NUMBERS] = {
    BTN_A,           BTN_X,          BTN_B,        BTN_3,          BTN_4,         BTN_5,
    BTN_6,           BTN_7,          BTN_MENU,     BTN_KEYBOARD,   BTN_10,        BTN_UP,
    BTN_DOWN,        BTN_LEFT,       BTN_RIGHT,    DIAG_UP_LEFT,   DIAG_UP_RIGHT, DIAG_DOWN_LEFT,
    DIAG_DOWN_RIGHT, BTN_JUMP_START, BTN_JUMP_END, BTN_SCREENSHOT,
};

static int strokeStartX = 0, strokeStartY = 0;
static uint32_t strokeStartTime = 0;
static int stylusX = 0, stylusY = 0;

namespace {

// Stick directions, in the order their synthetic events are pushed.
struct StickDirection {
    uint32_t bit;
    int button;
};

}  // namespace
static constexpr uint32_t STICK_LEFT = 0x1, STICK_RIGHT = 0x2, STICK_UP = 0x4, STICK_DOWN = 0x8;
static constexpr uint32_t STICK_UP_RIGHT = 0x10, STICK_DOWN_RIGHT = 0x20, STICK_DOWN_LEFT = 0x40,
                          STICK_UP_LEFT = 0x80;
static constexpr StickDirection stickDirections[8] = {
    {STICK_LEFT, JOY_LEFT},
    {STICK_RIGHT, JOY_RIGHT},
    {STICK_UP, JOY_UP},
    {STICK_DOWN, JOY_DOWN},
    {STICK_UP_RIGHT, JOY_UP_RIGHT},
    {STICK_DOWN_RIGHT, JOY_DOWN_RIGHT},
    {STICK_DOWN_LEFT, JOY_DOWN_LEFT},
    {STICK_UP_LEFT, JOY_UP_LEFT},
};

static int Abs(int v) { return v < 0 ? -v : v; }

static uint32_t pressedSinceMark = 0;
static bool keeping = false;
static KeptInput kept[KEPT_INPUT_MAX];
static int keptFirst = 0, keptCount = 0;

static void Keep(const KeptInput& in) {
    if (!keeping || keptCount == KEPT_INPUT_MAX) return;
    // Appends after the oldest entry, modulo 32; when the ring is full the new entry is lost and
    // the older ones stay.
    kept[(keptFirst + keptCount++) % KEPT_INPUT_MAX] = in;
}
// Once set it stays set until ResetInput, so every later poll raises quitRequested again.
static volatile std::sig_atomic_t interrupted = 0;

uint32_t ButtonBit(int button) {
    return button >= 0 && button < BUTTON_NUMBERS ? buttonBits[button] : 0;
}

void StickToButtons() {
    int x = 0, y = 0;
    PlatformReadStick(&x, &y);
    const int t = STICK_THRESHOLD, d = STICK_DIAGONAL_THRESHOLD;
    uint32_t set = 0;
    if (x < -t) set |= STICK_LEFT;
    if (x > t) set |= STICK_RIGHT;
    if (y < -t) set |= STICK_UP;
    if (y > t) set |= STICK_DOWN;
    // With x at 12000 and y at -12000 neither axis passes 16384 but both pass 11585, so only
    // STICK_UP_RIGHT is set; at 17000 and -17000 RIGHT, UP and UP_RIGHT all are.
    if (x > d && y < -d) set |= STICK_UP_RIGHT;
    if (x > d && y > d) set |= STICK_DOWN_RIGHT;
    if (x < -d && y > d) set |= STICK_DOWN_LEFT;
    if (x < -d && y < -d) set |= STICK_UP_LEFT;
    if (set != stickState) {
        for (const StickDirection& dir : stickDirections) {
            // Only directions that changed push an event, down for a new one and up for one left,
            // and each is read by a later poll.
            if ((set ^ stickState) & dir.bit) {
                PlatformEvent e = {(set & dir.bit) ? EVENT_BUTTON_DOWN : EVENT_BUTTON_UP,
                                   dir.button};
                PlatformPushEvent(&e);
            }
        }
    }
    stickState = set;
}

bool PollInput(InputEvent* event) {
    *event = {};
    uint32_t now = PlatformTicks() * 1000u;
    StickToButtons();

    PlatformEvent e;
    pollTookEvent = PlatformPollEvent(&e);
    // Ctrl-C in the launching terminal: the handler only raised a flag.
    if (TakeInterrupt()) interrupted = 1;
    if (interrupted) quitRequested = 1;
    if (pollTookEvent) {
        const uint32_t before = reportedButtons;
        uint32_t bit = ButtonBit(e.button);
        if (e.type == EVENT_BUTTON_DOWN) buttonLatch |= bit;
        if (e.type == EVENT_BUTTON_UP) buttonLatch &= ~bit;
        if (e.type == EVENT_QUIT) quitRequested = 1;
        if (e.type == EVENT_TEXT && e.button > 0 && e.button < 128)
            event->typed = static_cast<uint16_t>(e.button);
        // The mask keeps the fifteen low button bits and the desktop keys. Diagonal bits are not
        // reported themselves but add their two directions, so DIAG_UP_LEFT shows as BTN_UP |
        // BTN_LEFT.
        reportedButtons = buttonLatch & (0x7FFF | BTN_JUMP_START | BTN_JUMP_END | BTN_SCREENSHOT);
        if (buttonLatch & DIAG_UP_LEFT) reportedButtons |= BTN_UP | BTN_LEFT;
        if (buttonLatch & DIAG_UP_RIGHT) reportedButtons |= BTN_UP | BTN_RIGHT;
        if (buttonLatch & DIAG_DOWN_LEFT) reportedButtons |= BTN_DOWN | BTN_LEFT;
        if (buttonLatch & DIAG_DOWN_RIGHT) reportedButtons |= BTN_DOWN | BTN_RIGHT;
        // Bits reported now but not before are presses: going from BTN_UP to an up-left diagonal
        // adds BTN_LEFT alone.
        pressedSinceMark |= reportedButtons & ~before;
        if (reportedButtons & ~before)
            Keep({KeptKind::PRESS, reportedButtons & ~before, 0, 0, 0, 0});
        // The chord counts however its buttons were pressed.
        if ((reportedButtons & QUIT_CHORD) == QUIT_CHORD) quitRequested = 1;
    }
    event->buttons = reportedButtons;
    event->time = now;

    int mx = 0, my = 0;
    if (PlatformReadMouse(&mx, &my)) {
        // A touch right after the poll that reported a release starts a new
        // stroke too.
        if (!(stylusState & STYLUS_DOWN)) {
            strokeStartX = mx;
            strokeStartY = my;
            strokeStartTime = now;
        }
        stylusState = STYLUS_DOWN;
        stylusX = mx;
        stylusY = my;
    } else {
        if (stylusState == STYLUS_DOWN) {
            int dx = stylusX - strokeStartX, dy = stylusY - strokeStartY;
            uint32_t held = now - strokeStartTime;
            stylusState = STYLUS_RELEASED;
            // A release within 9 pixels on both axes and 399999 units of the touch is a tap; any
            // other release is kept as a stroke.
            if (Abs(dx) <= 9 && Abs(dy) <= 9 && held <= 399999) stylusState |= STYLUS_TAP;
            const auto x = int16_t(stylusX), y = int16_t(stylusY);
            if (stylusState & STYLUS_TAP)
                Keep({KeptKind::TAP, 0, x, y, 0, 0});
            else
                Keep({KeptKind::STROKE, 0, x, y, int16_t(strokeStartX), int16_t(strokeStartY)});
            // Over 25 pixels along an axis within 799999 units sets that axis's swipe bit, so dx
            // 40 and dy -5 give SWIPE_RIGHT alone; a tap can never also be a swipe.
            if ((Abs(dx) > 25 || Abs(dy) > 25) && held <= 799999) {
                if (dx > 25) stylusState |= SWIPE_RIGHT;
                if (dx < -25) stylusState |= SWIPE_LEFT;
                if (dy > 25) stylusState |= SWIPE_DOWN;
                if (dy < -25) stylusState |= SWIPE_UP;
            }
        } else {
            // STYLUS_RELEASED lasts a single poll: the next poll with no touch clears it.
            stylusState = 0;
            stylusX = stylusY = 0;
        }
        strokeStartX = strokeStartY = 0;
        strokeStartTime = now;
    }
    event->stylus = stylusState;
    event->x = static_cast<uint16_t>(stylusX);
    event->y = static_cast<uint16_t>(stylusY);
    return event->buttons != 0;
}

bool PollInputIdle(InputEvent* event) {
    bool held = PollInput(event);
    if (!pollTookEvent) PlatformDelay(IDLE_SLEEP_MS);
    return held;
}

void WaitInput(InputEvent* event) {
    while (!PollInputIdle(event) && !quitRequested) {
    }
}

void WaitRelease() {
    InputEvent event;
    do {
        PollInputIdle(&event);
    } while (event.buttons != 0 && !quitRequested);
}

int GamePollHook() {
    InputEvent event;
    PollInput(&event);
    // Home and End both become 0x8000 and a quit request 0x10000, above the low 15 button bits;
    // the screenshot key falls outside the mask.
    const int jump = (event.buttons & (BTN_JUMP_START | BTN_JUMP_END)) ? 0x8000 : 0;
    return static_cast<int>(event.buttons & 0x7FFF) | jump | (quitRequested ? 0x10000 : 0);
}

void MarkButtonPresses() { pressedSinceMark = 0; }

uint32_t TakeButtonPresses() {
    uint32_t pressed = pressedSinceMark;
    pressedSinceMark = 0;
    return pressed;
}

void KeepInput(bool on) { keeping = on; }

bool TakeKeptInput(KeptInput* out) {
    if (keptCount == 0) return false;
    *out = kept[keptFirst];
    keptFirst = (keptFirst + 1) % KEPT_INPUT_MAX;
    --keptCount;
    return true;
}

void QuitOnInterrupt() { interrupted = 1; }

// Select going down alone arms it, and the later release with nothing held returns true once. If 4
// joins while it is down, the arm is cleared and the release returns false. Pressed together with
// another button, it never arms.
bool ReleasedAlone(ReleaseAlone* r, uint32_t buttons, uint32_t button) {
    const bool wentDown = (buttons & button) && !r->down;
    r->down = (buttons & button) != 0;
    if (wentDown) {
        r->armed = buttons == button;
    } else if (buttons & ~button) {
        r->armed = false;
    } else if (!buttons && r->armed) {
        r->armed = false;
        return true;
    }
    return false;
}

// With MENU_REPEAT, Up pressed at 0 acts, stays quiet at 300000, acts at 450000, then again once
// more than 150000 has passed. With GAME_REPEAT, Up pressed again 40000 after its action is
// bounce. A new combination acts at once.
bool RepeatAct(ButtonRepeat* r, uint32_t buttons, uint32_t now, const RepeatTiming& timing) {
    const bool fresh = buttons != r->seen;
    r->seen = buttons;
    if (!buttons) return false;
    if (fresh) {
        if (buttons == r->acted && now - r->time <= timing.debounce) return false;
        r->repeated = 0;
    } else {
        uint32_t wait = r->repeated ? timing.interval : timing.firstDelay;
        if (now - r->time <= wait) return false;
        r->repeated = 1;
    }
    r->acted = buttons;
    r->time = now;
    return true;
}

void ResetInput() {
    pressedSinceMark = 0;
    keeping = false;
    keptFirst = keptCount = 0;
    interrupted = 0;
    buttonLatch = reportedButtons = stickState = 0;
    stylusState = 0;
    strokeStartX = strokeStartY = stylusX = stylusY = 0;
    strokeStartTime = 0;
    quitRequested = 0;
    pollTookEvent = false;
}
