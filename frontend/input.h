// Input: one poll turns the platform's button events, the analog stick and
// the stylus into an InputEvent.
//
// Buttons are latched one queued event per poll, so a burst of events is
// taken up over several polls; the stick reaches the latch only as synthetic
// button events. Times are milliseconds * 1000 in 32 bits and wrap after
// about 71.6 minutes: always compare them by unsigned difference.
#pragma once

#include <cstdint>

struct InputEvent {
    uint32_t buttons;
    uint32_t time;
    uint16_t stylus;
    uint16_t x;
    uint16_t y;
    // The character of a text event taken by this poll (0 for none).
    uint16_t typed;
};

constexpr uint32_t BTN_UP = 0x1;
constexpr uint32_t BTN_RIGHT = 0x2;
constexpr uint32_t BTN_DOWN = 0x4;
constexpr uint32_t BTN_LEFT = 0x8;
constexpr uint32_t BTN_3 = 0x10;
constexpr uint32_t BTN_B = 0x20;
constexpr uint32_t BTN_X = 0x40;
constexpr uint32_t BTN_A = 0x80;
constexpr uint32_t BTN_MENU = 0x100;
constexpr uint32_t BTN_KEYBOARD = 0x200;
constexpr uint32_t BTN_4 = 0x400;
constexpr uint32_t BTN_5 = 0x800;
constexpr uint32_t BTN_10 = 0x1000;
constexpr uint32_t BTN_6 = 0x2000;
constexpr uint32_t BTN_7 = 0x4000;
// Desktop keys without a handheld button (Home, End).
constexpr uint32_t BTN_JUMP_START = 0x100000;
constexpr uint32_t BTN_JUMP_END = 0x200000;
// A desktop key alone: a screenshot.
constexpr uint32_t BTN_SCREENSHOT = 0x400000;
constexpr uint32_t DIAG_UP_RIGHT = 0x10000;
constexpr uint32_t DIAG_UP_LEFT = 0x20000;
constexpr uint32_t DIAG_DOWN_RIGHT = 0x40000;
constexpr uint32_t DIAG_DOWN_LEFT = 0x80000;
constexpr uint32_t FACE_BUTTONS = BTN_3 | BTN_B | BTN_X | BTN_A;

constexpr uint16_t STYLUS_DOWN = 0x1;
constexpr uint16_t STYLUS_RELEASED = 0x2;
constexpr uint16_t STYLUS_TAP = 0x10;
constexpr uint16_t SWIPE_UP = 0x100;
constexpr uint16_t SWIPE_DOWN = 0x200;
constexpr uint16_t SWIPE_LEFT = 0x400;
constexpr uint16_t SWIPE_RIGHT = 0x800;

// Joystick button numbers of the pad and the diagonals.
constexpr int JOY_UP = 11, JOY_DOWN = 12, JOY_LEFT = 13, JOY_RIGHT = 14;
constexpr int JOY_UP_LEFT = 15, JOY_UP_RIGHT = 16, JOY_DOWN_LEFT = 17, JOY_DOWN_RIGHT = 18;
// Numbers past the joystick's, sent by desktop keys alone.
constexpr int JOY_JUMP_START = 19, JOY_JUMP_END = 20, JOY_SCREENSHOT = 21;
constexpr int BUTTON_NUMBERS = 22;

constexpr int STICK_THRESHOLD = 16384;
constexpr int STICK_DIAGONAL_THRESHOLD = 11585;  // 16384 * cos 45 degrees
// How long a waiting loop sleeps when a poll found nothing new.
constexpr uint32_t IDLE_SLEEP_MS = 5;
// Held together on any screen, these end the program.
constexpr uint32_t QUIT_CHORD = BTN_KEYBOARD | BTN_4 | BTN_5;

// Auto-repeat of held buttons, as handhelds and desktops do it: a new
// combination acts at once; held, it acts again after a first delay and then
// at a steady interval. A press of the same combination again within
// `debounce` of its last action is taken for contact bounce.
struct RepeatTiming {
    uint32_t firstDelay;  // event time units (microseconds)
    uint32_t interval;
    uint32_t debounce;
};
// A second press within 50 ms of the last action is contact bounce, not a tap.
constexpr RepeatTiming GAME_REPEAT = {400000, 200000, 50000};
constexpr RepeatTiming MENU_REPEAT = {400000, 150000, 0};

struct ButtonRepeat {
    uint32_t seen;     // the buttons of the last poll fed in
    uint32_t acted;    // the buttons of the last action
    uint32_t time;     // when that action was
    int32_t repeated;  // the held combination has repeated at least once
};

// Feeds one poll's buttons in; true when they act now (never for 0).
bool RepeatAct(ButtonRepeat* r, uint32_t buttons, uint32_t now, const RepeatTiming& timing);

// A button that acts once released, and only when pressed alone with
// nothing joining it while down: Select, which with 4 and 5 is the quit
// chord.
struct ReleaseAlone {
    bool down;   // the button was held at the last poll fed in
    bool armed;  // it went down alone and nothing joined it since
};
// Feeds one poll's held buttons in; true on the release that acts.
bool ReleasedAlone(ReleaseAlone* r, uint32_t buttons, uint32_t button);

// State kept between polls (defined in input.cpp).
extern uint32_t buttonLatch;
extern uint32_t reportedButtons;
extern uint32_t stickState;
extern uint16_t stylusState;
// Set when the platform asks the program to end (window closed, Ctrl+Q,
// SIGTERM); every waiting loop returns once it is set.
extern int quitRequested;
// True when the last PollInput took an event from the platform's queue.
extern bool pollTookEvent;

// Presses (buttons going down) since the last MarkButtonPresses, wherever
// they were polled: inside a search or a wait for release as well.
void MarkButtonPresses();
uint32_t TakeButtonPresses();

// What a player did while the program could not answer (the computer
// thinking), kept in order to be acted on afterwards: the buttons that went
// down at one poll, a tap, or a stroke from one point to another.
enum class KeptKind { PRESS, TAP, STROKE };
struct KeptInput {
    KeptKind kind;
    uint32_t buttons;
    int16_t x, y;          // the tap, or where the stroke ended
    int16_t fromX, fromY;  // where the stroke started
};
constexpr int KEPT_INPUT_MAX = 32;
// While on, every poll keeps its presses, taps and strokes; beyond
// KEPT_INPUT_MAX the newest are dropped.
void KeepInput(bool on);
// The oldest kept input; false when none is left.
bool TakeKeptInput(KeptInput* out);
// For the interrupt signal: the next poll asks the program to end.
void QuitOnInterrupt();

// The bit a joystick button number sets in the latch (0 for none).
uint32_t ButtonBit(int button);
// Takes what happened since the last poll into event; true while a button
// is held.
bool PollInput(InputEvent* event);
// PollInput, then a short sleep when nothing new arrived, so that waiting
// loops leave the processor idle.
bool PollInputIdle(InputEvent* event);
void WaitInput(InputEvent* event);
void WaitRelease();
void StickToButtons();
// The search's poll: the low 16 button bits but the screenshot key's, which
// waits for the move (non-zero also once the program is asked to end).
int GamePollHook();
// Back to the start-up state: nothing latched, stick centred, stylus up.
void ResetInput();
