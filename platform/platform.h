// The seam between the game and the machine it runs on.
//
// Everything the front end needs from the outside world (a 320x240 16-bit
// screen, joystick and keyboard buttons, the analog stick, the stylus, the
// millisecond clock, sleeping and starting the handheld's menu program) goes
// through these calls. Two implementations sit behind them: SDL 1.2 for the
// handheld and the desktop (sdl_platform.cpp), and an in-memory one with a
// frame buffer, a scripted event timeline and a virtual clock
// (memory_platform.cpp) so the whole front end runs in tests without a
// display. The active one is a record of function pointers, swapped by
// UseSdlPlatform() and UseMemoryPlatform().
#pragma once

#include <cstdint>

constexpr int SCREEN_WIDTH = 320;
constexpr int SCREEN_HEIGHT = 240;

// One event taken from the platform's queue. Desktop keys arrive already
// translated into the joystick button numbers they stand for.
enum PlatformEventType {
    EVENT_NONE = 0,
    EVENT_BUTTON_DOWN = 1,
    EVENT_BUTTON_UP = 2,
    EVENT_QUIT = 3,   // window closed, Ctrl+Q, SIGTERM; or a test's deadline
    EVENT_OTHER = 4,  // anything else the queue held (mouse motion, focus...)
    // A character typed on a desktop keyboard while text input is on
    // (button holds it: a letter, digit, '-', '_' or '.', '\b' for
    // Backspace, '\r' for Return).
    EVENT_TEXT = 5,
};

struct PlatformEvent {
    int32_t type;
    // The joystick button number of the two button types; the character of
    // a text event.
    int32_t button;
};

struct Platform {
    // Sets up video (SCREEN_WIDTH x SCREEN_HEIGHT, 16 bits) and joystick 0.
    // False when it cannot (PlatformError() says why).
    bool (*open)();
    void (*close)();
    // Shows a finished frame: SCREEN_WIDTH * SCREEN_HEIGHT RGB565 pixels.
    void (*present)(const uint16_t* pixels);
    uint32_t (*ticks)();  // milliseconds since start
    void (*delay)(uint32_t ms);
    // Takes at most one queued event; false when the queue is empty.
    bool (*pollEvent)(PlatformEvent* event);
    void (*pushEvent)(const PlatformEvent* event);
    // Analog stick axes 0 and 1 (signed 16-bit); both 0 without a joystick.
    void (*readStick)(int* x, int* y);
    // Stylus: true while pressed; position in screen pixels, outside
    // the screen (negative or past its size) while a pressed pointer is out
    // of the window.
    bool (*readMouse)(int* x, int* y);
    // While on, the desktop keys that type a file name arrive as text
    // events instead of buttons (their releases still release buttons).
    void (*textInput)(int on);
    const char* (*error)();
    // The processors the game may think on, at least 1 (the in-memory
    // platform has one, so that scripted games play the same every run).
    int (*processors)();
};

// Defined in platform.cpp: the implementation the calls below go to.
extern const Platform* activePlatform;

inline bool PlatformOpen() { return activePlatform->open(); }
inline void PlatformClose() { activePlatform->close(); }
inline void PlatformPresent(const uint16_t* pixels) { activePlatform->present(pixels); }
inline uint32_t PlatformTicks() { return activePlatform->ticks(); }
inline void PlatformDelay(uint32_t ms) { activePlatform->delay(ms); }
inline bool PlatformPollEvent(PlatformEvent* e) { return activePlatform->pollEvent(e); }
inline void PlatformPushEvent(const PlatformEvent* e) { activePlatform->pushEvent(e); }
inline void PlatformReadStick(int* x, int* y) { activePlatform->readStick(x, y); }
inline bool PlatformReadMouse(int* x, int* y) { return activePlatform->readMouse(x, y); }
inline void PlatformTextInput(int on) { activePlatform->textInput(on); }
inline const char* PlatformError() { return activePlatform->error(); }
inline int ProcessorCount() { return activePlatform->processors(); }

// The handheld's own menu program, started in place of this one at exit.
constexpr const char* HANDHELD_MENU_DIR = "/usr/gp2x";
constexpr const char* HANDHELD_MENU_PROGRAM = "/usr/gp2x/gp2xmenu";

// The processors this machine offers, at least 1.
int MachineProcessors();

// True when the handheld's menu program exists (we run on the handheld).
bool OnHandheld();
// Changes to the menu's directory and replaces the process with it; returns
// only if that fails.
void ExecHandheldMenu();
