/*
 * Keeps a two-sided chess clock over the game line. Each move gets a stamp in gameLine holding the
 * mover's time after it, increment included, so ClockRemaining reads a side's latest stamp before
 * the shown position and subtracts what the current turn has used. ClockTick and ClockChargeSearch
 * add elapsed ticks to that turn, ClockAfterChange stamps a new move or parks the turn's time
 * while the player looks away, and ClockToEngine hands both clocks to the engine's time control.
 */
#include "frontend/clock.h"

#include <cstdio>

#include "frontend/draw.h"
#include "frontend/game_end.h"
#include "frontend/game_line.h"
#include "frontend/game_screen.h"
#include "frontend/move_entry.h"
#include "frontend/settings.h"
#include "platform/platform.h"
#include "position/position.h"
#include "search/flags.h"

// Name, base minutes and increment seconds; entry 0 turns the clock off.
const TimeControlChoice timeControls[TIME_CONTROL_COUNT] = {
    {"off", 0, 0},   {"1+0", 1, 0},     {"3+2", 3, 2},   {"5+0", 5, 0},
    {"10+0", 10, 0}, {"15+10", 15, 10}, {"30+0", 30, 0},
};

GameClock gameClock = {};

static constexpr int32_t MS_PER_SECOND = 1000;
static constexpr int32_t MS_PER_MINUTE = 60 * MS_PER_SECOND;
// The engine plans a sudden-death game as if this many moves were left.
static constexpr int ENGINE_MOVES_TO_PLAN = 35;
// The column right of the board: the top clock, the bottom clock.
static constexpr int CLOCK_LEFT = 281, CLOCK_WIDTH = 38, CLOCK_HEIGHT = 14;
static constexpr int CLOCK_TOP_Y = 40, CLOCK_BOTTOM_Y = 186;

// The engine's move time before a clock took over, given back when it is off.
static float engineMoveTime = 0;
// Set while ClockToEngine has replaced the engine's own move time, so ClockNewGame knows to give
// it back.
static bool engineOnClock = false;

static const TimeControlChoice& Control() {
    int c = gameClock.control;
    // An out-of-range control reads as the off entry, with no minutes.
    return timeControls[c > 0 && c < TIME_CONTROL_COUNT ? c : TIME_CONTROL_OFF];
}

bool ClockOn() {
    return gameClock.control > TIME_CONTROL_OFF && gameClock.control < TIME_CONTROL_COUNT;
}

// With gameStartPly 1, ply 0 belongs to Black.
static int MoverOf(int i) { return (gameStartPly + i) % 2 == 0 ? WHITE : BLACK; }

void ClockNewGame() {
    gameClock = {};
    gameClock.control = ui.timeControl;
    if (!ClockOn()) gameClock.control = TIME_CONTROL_OFF;
    gameClock.turnPly = ShownPly();
    gameClock.lastTick = PlatformTicks();
    // No figure shown is -1, so the first redraw check after the start asks for a draw.
    gameClock.shownSecond = -1;
    gameClock.tipPly = -1;
    // Turning the clock off restores the engine's saved move time and depth.
    if (!ClockOn() && engineOnClock) {
        ClearEngineFlag(TIME_CONTROL);
        searchTime = engineMoveTime;
        SetSearchDepth(ui.searchDepth);
        engineOnClock = false;
    }
}

int32_t ClockRemaining(int side) {
    if (!ClockOn()) return 0;
    int32_t left = Control().minutes * MS_PER_MINUTE;
    for (int i = ShownPly() - 1; i >= 0; --i) {
        // With 3+2, White's latest stamp of 175000 ms and 4000 ms used this turn give 171000.
        if (MoverOf(i) == side && gameLine[i].clockMs != NO_CLOCK) {
            left = gameLine[i].clockMs;
            break;
        }
    }
    if (side == board.sideToMove) left -= gameClock.turnUsedMs;
    return left;
}

static bool Running() {
    return ClockOn() && !TestEngineFlag(GAME_OVER) && !Reviewing() && !ComputerPaused();
}

bool ClockTick() {
    const uint32_t now = PlatformTicks();
    // Unsigned subtraction keeps the delta right across a wrap of the tick counter; lastTick moves
    // even while stopped, so a pause or review is not charged later.
    const uint32_t delta = now - gameClock.lastTick;
    gameClock.lastTick = now;
    if (!Running()) return false;
    // A shown ply that differs from the tracked turn is settled through ClockAfterChange(-1)
    // before charging.
    if (gameClock.turnPly != ShownPly()) ClockAfterChange(-1);
    gameClock.turnUsedMs += int32_t(delta);
    const int side = board.sideToMove;
    if (ClockRemaining(side) > 0) return false;
    FlagFall(side);
    return true;
}

void ClockChargeSearch() {
    const uint32_t now = PlatformTicks();
    // Only when exactly one move has been added since the turn began is the interval charged to
    // that turn; otherwise it is dropped.
    if (ClockOn() && gameClock.turnPly == ShownPly() - 1)
        gameClock.turnUsedMs += int32_t(now - gameClock.lastTick);
    gameClock.lastTick = now;
}

void ClockSkip() { gameClock.lastTick = PlatformTicks(); }

void ClockAfterChange(int newPly) {
    if (newPly >= 0 && newPly < lineLength && ClockOn()) {
        const int mover = MoverOf(newPly);
        // The mover's clock before the move: the position before it.
        int32_t left = Control().minutes * MS_PER_MINUTE;
        for (int i = newPly - 1; i >= 0; --i) {
            if (MoverOf(i) == mover && gameLine[i].clockMs != NO_CLOCK) {
                left = gameLine[i].clockMs;
                break;
            }
        }
        if (gameClock.turnPly == newPly) left -= gameClock.turnUsedMs;
        // With 3+2, White's first move after 5 s stamps 180000 - 5000 + 2000 = 177000.
        gameLine[newPly].clockMs = left + Control().incrementSeconds * MS_PER_SECOND;
        gameClock.tipPly = -1;
    } else if (gameClock.turnUsedMs > 0) {
        // Without a new move, a turn that has used time is parked as the tip and given back when
        // the shown position returns to it.
        gameClock.tipPly = gameClock.turnPly;
        gameClock.tipUsedMs = gameClock.turnUsedMs;
    }
    const bool backAtTip = newPly < 0 && ShownPly() == gameClock.tipPly && !Reviewing();
    gameClock.turnPly = ShownPly();
    gameClock.turnUsedMs = backAtTip ? gameClock.tipUsedMs : 0;
    gameClock.lastTick = PlatformTicks();
}

// Whole seconds, rounded up: "0:00" only once the flag has fallen.
static int32_t ShownFigure(int32_t ms) {
    // 1 ms shows 1 second; 59001 ms shows 60, printed as "1:00".
    return ms > 0 ? (ms + MS_PER_SECOND - 1) / MS_PER_SECOND : 0;
}

bool ClockNeedsRedraw() {
    if (!Running()) return false;
    return ShownFigure(ClockRemaining(board.sideToMove)) != gameClock.shownSecond;
}

void ClockToEngine() {
    if (!ClockOn()) return;
    if (!engineOnClock) {
        engineMoveTime = searchTime;
        engineOnClock = true;
    }
    SetEngineFlag(TIME_CONTROL);
    // Depth is cleared, and each side is planned as 35 moves of sudden death with its time in
    // seconds.
    searchDepth = 0;
    tcMoves = ENGINE_MOVES_TO_PLAN;
    suddenDeath = 1;
    tcMinutes = float(Control().minutes);
    tcIncrement = Control().incrementSeconds;
    for (int side = WHITE; side <= BLACK; ++side) {
        movesLeft[side] = ENGINE_MOVES_TO_PLAN;
        timeLeft[side] = float(ClockRemaining(side)) / float(MS_PER_SECOND);
    }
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
    if (i < 0 || i >= lineLength || gameLine[i].clockMs == NO_CLOCK) return;
    // Rounds down, unlike the display: 177000 ms gives "[%clk 0:02:57]".
    int32_t seconds = gameLine[i].clockMs / MS_PER_SECOND;
    if (seconds < 0) seconds = 0;
    std::snprintf(out, size, "[%%clk %d:%02d:%02d]", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
}

const char* TimeControlTag() {
    // Static buffer overwritten on each call; 3+2 gives "180+2", the seconds form of the PGN
    // TimeControl tag.
    static char tag[24];
    if (!ClockOn()) return nullptr;
    std::snprintf(tag, sizeof tag, "%d+%d", Control().minutes * 60, Control().incrementSeconds);
    return tag;
}

static void DrawOneClock(int y, int side) {
    const bool lit = side == board.sideToMove && !TestEngineFlag(GAME_OVER);
    const uint32_t black = MapColor(0, 0, 0), white = MapColor(255, 255, 255);
    const int32_t ms = ClockRemaining(side);
    const uint32_t ink = lit ? black : white;
    // The lit clock fills with the selection colour, or with the check colour once its time is
    // gone; an unlit one is black.
    FillRect(CLOCK_LEFT, y, CLOCK_WIDTH, CLOCK_HEIGHT,
             lit ? uint32_t(ms > 0 ? ui.selectColor : ui.checkColor) : black);
    DrawFrame(CLOCK_LEFT, y, CLOCK_WIDTH, CLOCK_HEIGHT,
              side == WHITE ? white : MapColor(96, 96, 96));
    char text[16];
    ClockText(ms, text, sizeof text);
    // Six pixels per character centre the text in the box.
    int width = 6 * int(std::snprintf(nullptr, 0, "%s", text));
    DrawText(CLOCK_LEFT + (CLOCK_WIDTH - width) / 2, y + 2, text, ink);
}

void DrawClocks() {
    if (!ClockOn()) return;
    // The clock of the side at the bottom of the board is at the bottom.
    const int bottom = ui.sideColor == 1 ? BLACK : WHITE;
    DrawOneClock(CLOCK_TOP_Y, bottom ^ 1);
    DrawOneClock(CLOCK_BOTTOM_Y, bottom);
    // Records the figure drawn, so ClockNeedsRedraw waits for the next change of second.
    gameClock.shownSecond = ShownFigure(ClockRemaining(board.sideToMove));
}
