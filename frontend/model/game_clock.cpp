/*
 * Works out the game's clock times from game.clock and the line's clockMs: remaining time, its
 * text, the PGN clock comment and the TimeControl tag. A side's time is its clock after its last
 * move before the shown ply, or the control's full time, less turnUsedMs when the running turn is
 * that side's at that ply.
 */
#include "frontend/model/game_clock.h"

#include <cstdio>

#include "frontend/model/game.h"
#include "frontend/model/settings.h"
#include "position/position.h"

static constexpr int32_t MS_PER_SECOND = 1000;
static constexpr int32_t MS_PER_MINUTE = 60 * MS_PER_SECOND;

static const TimeControlChoice& Control() {
    const int c = game.clock.control;
    // An out-of-range index reads TIME_CONTROL_OFF's entry.
    return timeControls[c > 0 && c < TIME_CONTROL_COUNT ? c : TIME_CONTROL_OFF];
}

bool ClockOn() { return game.clock.control > TIME_CONTROL_OFF && game.clock.control < TIME_CONTROL_COUNT; }
int32_t ControlMs() { return Control().minutes * MS_PER_MINUTE; }
int32_t IncrementMs() { return Control().incrementSeconds * MS_PER_SECOND; }

// With gameStartPly 1, line move 0 is Black's.
static int MoverOf(int i) { return (gameStartPly + i) % 2 == 0 ? WHITE : BLACK; }

// side's clock after its last move before ply (the full time before any).
int32_t ClockBefore(int ply, int side) {
    // Moves without a recorded clock are passed over.
    for (int i = ply - 1; i >= 0; --i)
        if (MoverOf(i) == side && game.line[i].clockMs != NO_CLOCK) return game.line[i].clockMs;
    return ControlMs();
}

int32_t ClockRemaining(int side) {
    if (!ClockOn()) return 0;
    int32_t left = ClockBefore(ShownPly(), side);
    if (side == ShownSide() && game.clock.turnPly == ShownPly()) left -= game.clock.turnUsedMs;
    return left;
}

bool ClockRunning() { return ClockOn() && !ShownOver() && !Reviewing() && !game.paused; }

// The next tick then charges nothing for the time skipped.
void ClockSkip(uint32_t nowMs) { game.clock.lastTickMs = nowMs; }

// Whole seconds, rounded up: "0:00" only once the flag has fallen.
static int32_t ShownFigure(int32_t ms) {
    // 4001 ms shows as 5 s.
    return ms > 0 ? (ms + MS_PER_SECOND - 1) / MS_PER_SECOND : 0;
}

void ClockText(int32_t ms, char* out, int size) {
    const int32_t seconds = ShownFigure(ms);
    if (seconds >= 3600)
        std::snprintf(out, size, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    else
        std::snprintf(out, size, "%d:%02d", seconds / 60, seconds % 60);
}

void ClockComment(int i, char* out, int size) {
    out[0] = 0;
    if (i < 0 || i >= game.length || game.line[i].clockMs == NO_CLOCK) return;
    // 175849 ms gives "[%clk 0:02:55.8]": tenths are cut, not rounded.
    int32_t tenths = game.line[i].clockMs / 100;
    if (tenths < 0) tenths = 0;
    const int32_t seconds = tenths / 10;
    // Tenths, so that the file and the screen's rounded-up figure agree.
    std::snprintf(out, size, "[%%clk %d:%02d:%02d.%d]", seconds / 3600, seconds / 60 % 60,
                  seconds % 60, tenths % 10);
}

const char* TimeControlTag() {
    // Each call overwrites the static buffer: 3 minutes with 2 s gives "180+2".
    static char tag[24];
    if (!ClockOn()) return nullptr;
    std::snprintf(tag, sizeof tag, "%d+%d", Control().minutes * 60, Control().incrementSeconds);
    return tag;
}
