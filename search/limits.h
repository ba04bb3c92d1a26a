// What a search is asked and what it answers.
//
// A host hands Think a SearchLimits value and gets a SearchResult back; the
// search reads nothing else of the host's settings and plays nothing into
// the game. Every field has a default that means "no such limit", so a host
// fills in only what it asks for.
#pragma once

#include <cstdint>

#include "position/position.h"

// The most root moves a search may be restricted to (more than any
// position's legal moves).
constexpr int MAX_ROOT_MOVES = 256;
// Root moves searched each with its own line and score, at most.
constexpr int MAX_MULTI_PV = 32;

struct SearchLimits {
    // Iterations stop after this depth and no clock stops them (0: none).
    int depth = 0;
    // No iteration deeper than this, every time limit still in force (0: none).
    int depthCap = 0;
    // Seconds planned for this move when no clock is given (0: none).
    float moveTime = 0;
    // The move time is the most the search may take (an interface that
    // flags the engine the moment it is used up), not four times it.
    bool moveTimeIsHard = false;
    // A clock counts: each side's seconds left and increment, and the moves
    // to the next control (0: the rest of the game).
    bool clock = false;
    float time[2] = {0, 0};
    float increment[2] = {0, 0};
    int movesToGo = 0;
    // Seconds of lag between the interface's clock and the engine's.
    float moveOverhead = 0;
    // Stop soon after this many nodes, every thread's (0: no budget).
    unsigned long nodes = 0;
    // Above 0: only these root moves are searched.
    int rootMoveCount = 0;
    Move rootMoves[MAX_ROOT_MOVES] = {};
    // No time limit until PonderHit.
    bool ponder = false;
    // Best root moves searched each with its own line (1: the best only).
    int multiPv = 1;
    // The opening book may answer, and how many searches ago it last did
    // (just out of the book the engine thinks longer; after a few searches
    // without an answer it stops asking).
    bool book = false;
    int searchesSinceBook = 0;
    // Threads searching, the caller's included.
    int threads = 1;
    // Thinking lines go to the thinking hook.
    bool post = false;
    // The level the search plays at, by its rating (strength.h):
    // FULL_STRENGTH (0) is the plain search. A weakened search runs on one
    // thread, within the level's depth and nodes, and its choices among its
    // candidates follow seed.
    int strength = 0;
    uint64_t seed = 0;
};

struct SearchResult {
    Move best = 0;    // 0: no legal move, or no room to search
    Move ponder = 0;  // the reply the line expects after best; 0: none
    // From the side to move's view: the score of the last line found for
    // best (an unfinished iteration's only once one of its moves has one).
    int score = 0;
    bool scoreKnown = false;
    int depth = 0;  // the deepest completed iteration
    uint64_t nodes = 0;
    double seconds = 0;
    bool fromBook = false;
};
