#include "frontend/game_line.h"

#include <cstdio>
#include <cstring>

#include "commands/dispatch.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "search/flags.h"
#include "search/timecontrol.h"

LineMove gameLine[HISTORY_SIZE];
int32_t lineLength = 0;
// The position the line starts from: another start is another game.
static uint64_t lineStartKey = 0;

static uint64_t StartKey() { return historyTop >= 0 ? gameHistory[0].hashKey : hashKey; }

static void TakeEntry(int i) {
    const HistoryEntry& e = gameHistory[i];
    LineMove& m = gameLine[i];
    m.move = e.move;
    std::snprintf(m.san, sizeof m.san, "%.*s", int(sizeof e.san), e.san);
    m.elapsed = e.elapsed;
    m.clockMs = NO_CLOCK;
    m.score = NO_SCORE;
    m.comment = e.comment;
}

void ResetGameLine() {
    lineLength = ShownPly();
    for (int i = 0; i < lineLength; ++i) TakeEntry(i);
    lineStartKey = StartKey();
}

int SyncGameLine() {
    const int shown = ShownPly();
    if (StartKey() != lineStartKey) {
        ResetGameLine();
        return -1;
    }
    int same = 0;
    while (same < shown && same < lineLength && gameHistory[same].move == gameLine[same].move)
        ++same;
    // The history is the authority on the moves it holds (a load may have
    // brought other comments for the same moves).
    for (int i = 0; i < same; ++i) gameLine[i].comment = gameHistory[i].comment;
    if (same == shown) return -1;
    // The game left the line at `same`: what follows in the line is gone.
    for (int i = same; i < shown; ++i) TakeEntry(i);
    lineLength = shown;
    return shown - 1;
}

bool StepBack() {
    if (historyTop < 0) return false;
    CmdUndo();
    return true;
}

bool StepForward() {
    const int ply = ShownPly();
    if (ply >= lineLength || !GameHasRoom()) return false;
    Move move = gameLine[ply].move;
    bool legal = false;
    const int count = GenerateLegalMoves(1);
    for (int i = 0; i < count && !legal; ++i) legal = moveListStart[1][i].move == move;
    if (!legal) return false;
    const int side = board.sideToMove;
    DoMove(side, &move);
    HistoryEntry& e = gameHistory[historyTop];
    std::snprintf(e.san, sizeof e.san, "%.*s", int(sizeof e.san - 1), gameLine[ply].san);
    e.elapsed = gameLine[ply].elapsed;
    e.comment = gameLine[ply].comment;
    // Undo gave the move's time back to its clock: the redo takes it again.
    if (TestEngineFlag(TIME_CONTROL)) ChargeClock(side, double(e.elapsed));
    StartTurnClock();
    return true;
}

void JumpToPly(int ply) {
    if (ply < 0) ply = 0;
    if (ply > lineLength) ply = lineLength;
    while (ShownPly() > ply && StepBack()) {
    }
    while (ShownPly() < ply && StepForward()) {
    }
}

void NumberedSan(int i, char* out, int size) {
    const int number = MoveNumberAt(i);
    const bool white = (gameStartPly + i) % 2 == 0;
    std::snprintf(out, size, "%d.%s %s", number, white ? "" : "..", gameLine[i].san);
}
