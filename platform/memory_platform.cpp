/*
 * Implements the Platform calls in process memory: present copies into memoryFrame, the clock is a
 * counter moved by Delay and tests (or follows the machine's clock in real-time mode), and input
 * comes from a time-sorted timeline. Each poll, stick read and mouse read first calls Advance,
 * which applies every due item: events join the queue, stick and mouse items overwrite the current
 * state. UseMemoryPlatform resets all of this, so it must precede scripting.
 */
#include "platform/memory_platform.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <deque>
#include <vector>

uint16_t memoryFrame[SCREEN_WIDTH * SCREEN_HEIGHT];
int memoryPresentCount = 0;
int memoryOpenFails = 0;
int memoryTextInput = 0;

namespace {

enum ItemKind { ITEM_EVENT, ITEM_STICK, ITEM_MOUSE };

// One scripted item; kind decides whether event or the a, b, c fields apply.
struct TimelineItem {
    uint32_t at;
    int kind;
    PlatformEvent event;
    int a, b, c;  // stick: x, y; mouse: down, x, y
};

}  // namespace

static uint32_t clockMs = 0;
static std::vector<TimelineItem> timeline;  // sorted by time, stable
// Index of the first item not yet applied; earlier items stay in the vector but are never read
// again.
size_t nextItem = 0;
static std::deque<PlatformEvent> queue;
static int stickX = 0, stickY = 0;
static int mouseDown = 0, mouseX = 0, mouseY = 0;
static uint32_t deadline = 0;
static bool hasDeadline = false;

// Unsigned clock differences, so scripts may straddle the 32-bit wrap.
static bool Reached(uint32_t at) { return static_cast<int32_t>(clockMs - at) >= 0; }

// The search starts at nextItem, so an item scripted for a time already passed lands ahead of all
// pending items and applies at the next Advance.
static void Schedule(const TimelineItem& item) {
    // Keep time order; equal times keep the order in which they were scripted.
    auto pos = std::upper_bound(timeline.begin() + nextItem, timeline.end(), item,
                                [](const TimelineItem& x, const TimelineItem& y) {
                                    // Wrap-safe ordering: with x.at = 5 and y.at = 0xFFFFFFF0,
                                    // x.at - y.at is 21 as int32, so x sorts after y.
                                    return static_cast<int32_t>(x.at - y.at) < 0;
                                });
    timeline.insert(pos, item);
}

// Applies every timeline item whose time has come.
static void Advance() {
    // The timeline is sorted, so the first item not yet due holds back every later one.
    while (nextItem < timeline.size() && Reached(timeline[nextItem].at)) {
        const TimelineItem& item = timeline[nextItem++];
        if (item.kind == ITEM_EVENT) {
            queue.push_back(item.event);
        } else if (item.kind == ITEM_STICK) {
            stickX = item.a;
            stickY = item.b;
        } else {
            mouseDown = item.a;
            mouseX = item.b;
            mouseY = item.c;
        }
    }
}

static bool Open() { return !memoryOpenFails; }
static void Close() {}
static void Present(const uint16_t* pixels) {
    // The frame is copied whole, so later writes to the caller's buffer do not change memoryFrame.
    std::memcpy(memoryFrame, pixels, sizeof memoryFrame);
    ++memoryPresentCount;
}
// In real time the clock follows the machine's, so a search's own time
// shows on it as on a handheld.
static bool realTime = false;
static std::chrono::steady_clock::time_point realStart;
static uint32_t realStartMs = 0;

// clockMs = realStartMs + milliseconds since MemoryRealTime: switched on at 1000, read 250 ms
// later, it is 1250.
static void FollowRealTime() {
    if (!realTime) return;
    const auto elapsed = std::chrono::steady_clock::now() - realStart;
    clockMs = realStartMs +
              uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

static uint32_t Ticks() {
    FollowRealTime();
    return clockMs;
}
// In virtual time the sleep only adds to the clock, so a 16 ms delay returns at once with the
// clock 16 further.
static void Delay(uint32_t ms) {
    if (realTime)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    else
        clockMs += ms;
    FollowRealTime();
}

// The anchor is reset either way, and clockMs keeps its value, so switching modes never makes the
// clock jump.
void MemoryRealTime(bool on) {
    realTime = on;
    realStart = std::chrono::steady_clock::now();
    realStartMs = clockMs;
}

static bool PollEvent(PlatformEvent* event) {
    FollowRealTime();
    Advance();
    // The deadline is checked before the queue, so from then on every poll returns quit and queued
    // events are never taken.
    if (hasDeadline && Reached(deadline)) {
        *event = {EVENT_QUIT, 0};
        return true;
    }
    if (queue.empty()) return false;
    *event = queue.front();
    queue.pop_front();
    // As on a desktop: keys type only while the program asks for text.
    if (event->type == EVENT_TEXT && !memoryTextInput) *event = {EVENT_OTHER, 0};
    return true;
}

static void PushEvent(const PlatformEvent* event) { queue.push_back(*event); }

static void ReadStick(int* x, int* y) {
    Advance();
    *x = stickX;
    *y = stickY;
}

static bool ReadMouse(int* x, int* y) {
    Advance();
    *x = mouseX;
    *y = mouseY;
    return mouseDown != 0;
}

static void TextInput(int on) { memoryTextInput = on; }

static const char* Error() { return memoryOpenFails ? "video mode refused (scripted)" : ""; }

static int Processors() { return 1; }

const Platform memoryPlatform = {Open,      Close,     Present,   Ticks,     Delay, PollEvent,
                                 PushEvent, ReadStick, ReadMouse, TextInput, Error, Processors};

// Also switches real time off and removes the deadline and any scripted open failure.
void UseMemoryPlatform(uint32_t startMs) {
    clockMs = startMs;
    realTime = false;
    timeline.clear();
    nextItem = 0;
    queue.clear();
    stickX = stickY = 0;
    mouseDown = mouseX = mouseY = 0;
    hasDeadline = false;
    deadline = 0;
    memoryOpenFails = 0;
    memoryTextInput = 0;
    memoryPresentCount = 0;
    std::memset(memoryFrame, 0, sizeof memoryFrame);
    activePlatform = &memoryPlatform;
}

uint32_t MemoryClock() { return clockMs; }
// Only moves the clock; due items apply at the next poll or read.
void MemoryAdvance(uint32_t ms) { clockMs += ms; }

void MemoryButton(uint32_t atMs, int button, int down) {
    TimelineItem item{};
    item.at = atMs;
    item.kind = ITEM_EVENT;
    item.event = {down ? EVENT_BUTTON_DOWN : EVENT_BUTTON_UP, button};
    Schedule(item);
}

// At 2000 with a hold of 100: down at 2000, up at 2100.
void MemoryPress(uint32_t atMs, int button, uint32_t holdMs) {
    MemoryButton(atMs, button, 1);
    MemoryButton(atMs + holdMs, button, 0);
}

void MemoryStick(uint32_t atMs, int x, int y) {
    TimelineItem item{};
    item.at = atMs;
    item.kind = ITEM_STICK;
    item.a = x;
    item.b = y;
    Schedule(item);
}

void MemoryMouse(uint32_t atMs, int down, int x, int y) {
    TimelineItem item{};
    item.at = atMs;
    item.kind = ITEM_MOUSE;
    item.a = down;
    item.b = x;
    item.c = y;
    Schedule(item);
}

// At 3000, from (10, 20) with dx 30 and a hold of 200: pressed at (10, 20) at 3000, at (40, 20) at
// 3100, lifted at (40, 20) at 3200; without movement there is no midpoint.
void MemoryStroke(uint32_t atMs, int x, int y, int dx, int dy, uint32_t holdMs) {
    MemoryMouse(atMs, 1, x, y);
    // Midway, so that polls see both the start and the end point.
    if (dx || dy) MemoryMouse(atMs + holdMs / 2, 1, x + dx, y + dy);
    MemoryMouse(atMs + holdMs, 0, x + dx, y + dy);
}

void MemoryText(uint32_t atMs, int ch) {
    TimelineItem item{};
    item.at = atMs;
    item.kind = ITEM_EVENT;
    item.event = {EVENT_TEXT, ch};
    Schedule(item);
}

void MemoryOtherEvent(uint32_t atMs) {
    TimelineItem item{};
    item.at = atMs;
    item.kind = ITEM_EVENT;
    item.event = {EVENT_OTHER, 0};
    Schedule(item);
}

void MemoryDeadline(uint32_t atMs) {
    // 0 means none, so a deadline at clock time 0 cannot be set.
    hasDeadline = atMs != 0;
    deadline = atMs;
}

// Counts every queued event plus each scripted event item not yet applied, text and unrelated
// events included; stick and mouse items are not counted.
int MemoryPendingEvents() {
    int n = static_cast<int>(queue.size());
    for (size_t i = nextItem; i < timeline.size(); ++i)
        if (timeline[i].kind == ITEM_EVENT) ++n;
    return n;
}
