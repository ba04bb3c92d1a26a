/*
 * Reviews the game's line one position at a time. StartLineReview copies the line's moves, and
 * each ReviewNextPosition call moves the engine's board to the next unsearched ply, searches it
 * and puts the board back, appending the result to lineReview.result. Marks, tallies, better moves
 * and scores first check ReviewFitsLine, so a review stays hidden once the line changes. A move's
 * mark needs the searches of the positions both before and after it.
 */
#include "frontend/model/game_review.h"

#include <cstdio>
#include <cstring>

#include "frontend/model/game.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/snapshot.h"

LineReview lineReview = {};

// Parity of gameStartPly plus i picks the mover, so with gameStartPly odd, move 0 is Black's.
static int MoverOf(int i) { return (gameStartPly + i) % 2 == 0 ? WHITE : BLACK; }

void StartLineReview() {
    lineReview.running = true;
    lineReview.length = game.length;
    for (int i = 0; i < game.length; ++i) lineReview.moves[i] = game.line[i].move;
    // One position more than moves: the position after the last move is searched too, so the last
    // move can be marked.
    lineReview.total = game.length + 1;
    lineReview.result.count = 0;
}

void StopLineReview() { lineReview.running = false; }

SearchLimits LineReviewLimits(int threads) {
    SearchLimits limits;
    limits.moveTime = GAME_REVIEW_SECONDS;
    limits.moveTimeIsHard = true;
    limits.threads = threads;
    return limits;
}

bool ReviewFitsLine() {
    if (game.length != lineReview.length) return false;
    for (int i = 0; i < game.length; ++i)
        if (game.line[i].move != lineReview.moves[i]) return false;
    return true;
}

// Puts the engine's board on the line's position ply (the line's moves
// before it made), from the position shown.
static bool GoToPly(int ply) {
    // historyTop + 1 is the number of moves on the engine's board; moves beyond ply are taken back
    // before the line's moves are replayed up to ply.
    while (historyTop + 1 > ply) {
        Move move = gameHistory[historyTop].move;
        UndoMove(board.sideToMove, &move);
    }
    while (historyTop + 1 < ply) {
        // A line move that is not legal on the board ends the walk with false, and the caller ends
        // the review.
        Move move = FindLegalMove(game.line[historyTop + 1].move);
        if (!move) return false;
        DoMove(board.sideToMove, &move);
    }
    return true;
}

bool ReviewNextPosition(const SearchLimits& limits, bool (*stopped)()) {
    if (!lineReview.running) return false;
    if (!ReviewFitsLine() || lineReview.result.count >= lineReview.total) {
        lineReview.running = false;
        return false;
    }
    static BoardHistorySnapshot shown;  // large: kept out of the stack
    // The board returns to the shown position whatever the search found, so the screen never sees
    // the reviewed one.
    SaveBoardHistory(shown);
    const int ply = lineReview.result.count;
    PositionReview r = {};
    const bool reached = GoToPly(ply);
    if (reached) r = ReviewPosition(limits);
    RestoreBoardHistory(shown);
    // A stopped search may be incomplete, so its result is dropped and count stays; earlier
    // results are kept.
    if (!reached || (stopped && stopped())) {
        lineReview.running = false;
        return false;
    }
    lineReview.result.at[lineReview.result.count++] = r;
    lineReview.running = lineReview.result.count < lineReview.total;
    return lineReview.running;
}

MoveMark LineMoveMark(int i) {
    // Move i needs positions i and i + 1 searched, so it stays unmarked until count exceeds i + 1.
    if (i < 0 || i + 1 >= lineReview.result.count || !ReviewFitsLine()) return MoveMark::NONE;
    return MarkOfMove(lineReview.result.at[i], lineReview.result.at[i + 1], game.line[i].move,
                      MoverOf(i));
}

int NextMarkedMove(int i) {
    for (int k = i + 1; k < game.length; ++k)
        if (LineMoveMark(k) != MoveMark::NONE) return k;
    return -1;
}

int NextMistakePly() {
    // Starts at the move played from the shown position: shown ply 5 looks from move 5 on, and a
    // mark on move 7 returns ply 8. With no mark ahead it wraps to the line's first mark.
    int next = NextMarkedMove(ShownPly() - 1);
    if (next < 0) next = NextMarkedMove(-1);
    return next < 0 ? -1 : next + 1;
}

void LineReviewTally(SideTally tally[2]) {
    tally[WHITE] = SideTally{};
    tally[BLACK] = SideTally{};
    if (!ReviewFitsLine()) return;
    for (int i = 0; i + 1 < lineReview.result.count; ++i)
        CountMove(tally[MoverOf(i)], lineReview.result.at[i], lineReview.result.at[i + 1],
                  game.line[i].move, MoverOf(i));
}

void ReviewProgressText(char* out, int size) {
    constexpr int BAR = 10;
    const int done = lineReview.result.count, total = lineReview.total > 0 ? lineReview.total : 1;
    char bar[BAR + 1];
    // 41 of 81 gives 410 / 81 = 5 '#'. Total is at least 1, so a review never started does not
    // divide by zero.
    for (int k = 0; k < BAR; ++k) bar[k] = k < done * BAR / total ? '#' : '.';
    bar[BAR] = 0;
    std::snprintf(out, size, "Analysing %d of %d [%s]", done, total, bar);
}

bool BetterMove(int i, Move* move, const char** san, int32_t* white) {
    if (LineMoveMark(i) == MoveMark::NONE) return false;
    const PositionReview& before = lineReview.result.at[i];
    // A marked move still needs the engine's own move and a line, whose first SAN is given.
    if (!before.best || before.lineLength == 0) return false;
    *move = before.best;
    *san = before.lineSan[0];
    *white = before.score;
    return true;
}

bool ReviewedScore(int ply, int32_t* white) {
    if (ply < 0 || ply >= lineReview.result.count || !ReviewFitsLine()) return false;
    // A position reached but not searched has no score to show.
    if (!lineReview.result.at[ply].searched) return false;
    *white = lineReview.result.at[ply].score;
    return true;
}
