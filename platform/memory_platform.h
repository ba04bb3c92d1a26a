// The in-memory platform: a frame buffer, a virtual clock and a scripted
// timeline of buttons, stick and stylus, so tests drive the whole front end
// (start-up, main loop, search interruptions) without a display.
//
// Time moves only when the program sleeps (PlatformDelay) or a test moves it,
// so every run is deterministic. Scripted items become visible once the clock
// reaches their time: button events enter the queue in time order, the stick
// and the stylus take the latest scripted state. After the deadline every poll
// returns EVENT_QUIT, which ends the program's waiting loops.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// Defined in memory_platform.cpp.
extern const Platform memoryPlatform;
// The last frame presented, and how many frames were presented.
extern uint16_t memoryFrame[SCREEN_WIDTH * SCREEN_HEIGHT];
extern int memoryPresentCount;
// When set, open() fails (as a missing video mode would).
extern int memoryOpenFails;

// Clears the clock (to startMs), the timeline, the queue and the frame, and
// makes the memory platform the active one.
void UseMemoryPlatform(uint32_t startMs = 1000);
uint32_t MemoryClock();
// On: the clock follows the machine's from now and sleeping sleeps (for
// benchmarks that time real searches); off: virtual time, as by default.
void MemoryRealTime(bool on);
void MemoryAdvance(uint32_t ms);

// Scripted input; times are absolute clock values in milliseconds.
void MemoryButton(uint32_t atMs, int button, int down);
// Down at atMs, up holdMs later.
void MemoryPress(uint32_t atMs, int button, uint32_t holdMs);
void MemoryStick(uint32_t atMs, int x, int y);
void MemoryMouse(uint32_t atMs, int down, int x, int y);
// Stylus down at (x, y) at atMs, lifted holdMs later at (x + dx, y + dy).
void MemoryStroke(uint32_t atMs, int x, int y, int dx, int dy, uint32_t holdMs);
// A character typed on the desktop keyboard: a text event while the program
// has text input on, an unrelated event otherwise.
void MemoryText(uint32_t atMs, int ch);
// 1 while the program has text input on.
extern int memoryTextInput;
// An unrelated event (mouse motion, focus) at atMs.
void MemoryOtherEvent(uint32_t atMs);
// From atMs on, every poll returns EVENT_QUIT; 0 removes the deadline.
void MemoryDeadline(uint32_t atMs);
// Scripted button events not yet taken from the queue.
int MemoryPendingEvents();
