// The review of the game's line: the engine searches its positions one by
// one, a position a turn of the main loop, so that the game screen stays
// alive and any press stops it (what is done is kept). Each move then has
// the mark its fall in winning chances earns (records/analysis.h), and the
// saved game carries the review as annotate writes it.
//
// Draws nothing and reads no input: the loop runs ReviewNextPosition with
// its own poll hook and says whether a press stopped it.
#pragma once

#include <cstdint>

#include "records/analysis.h"
#include "search/limits.h"

// Seconds a position: a 40-move game (81 positions) in about 41 s, on the
// handheld too (the clock, not a depth, ends each search; there it is
// shallower).
constexpr float GAME_REVIEW_SECONDS = 0.5f;

struct LineReview {
    bool running;
    int32_t total;  // positions to search: the line's moves and one
    // The line's moves when the review began: a review of another line is
    // not shown.
    Move moves[HISTORY_SIZE];
    int32_t length;
    // at[i] the position before the line's move i; count: searched so far.
    GameReview result;
};

// Defined in game_review.cpp.
extern LineReview lineReview;

// Starts over from the line's first position.
void StartLineReview();
// Stops; what is done stays.
void StopLineReview();
// The limits of one position's search.
SearchLimits LineReviewLimits(int threads);
// Searches the next position (the game and the board are as they were
// afterwards). stopped: the host's poll stopped the search, whose result
// is then dropped and the review ends. False once the review is over.
bool ReviewNextPosition(const SearchLimits& limits, bool (*stopped)());
// True when the review belongs to the line as it is now.
bool ReviewFitsLine();
// The mark of the line's move i (NONE when unreviewed).
MoveMark LineMoveMark(int i);
// The first marked move after move i (-1 for the first), or -1 when none.
int NextMarkedMove(int i);
// The ply to show for the next marked move after the position shown
// (from the line's start once past the last): the position after it, where
// the better move is framed. -1 when no move is marked.
int NextMistakePly();
// Both sides' counts over the reviewed moves.
void LineReviewTally(SideTally tally[2]);
// "Analysing 12 of 81 [#####.....]": the strip's progress line.
void ReviewProgressText(char* out, int size);
// For the line's move i when it is marked: the engine's move in its place,
// its SAN and the score of its line (White's view).
bool BetterMove(int i, Move* move, const char** san, int32_t* white);
// The reviewed score of the line's position ply (White's view); false when
// the review has not reached it.
bool ReviewedScore(int ply, int32_t* white);
