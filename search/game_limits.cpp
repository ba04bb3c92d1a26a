/*
 * Gathers the global settings and flags into one SearchLimits for a search, and offers a variant
 * at full strength. It also keeps searchesSinceBook up to date after each search, and that count
 * decides whether the next GameLimits lets the book be asked.
 */
#include "search/game_limits.h"

#include "position/position.h"
#include "search/flags.h"
#include "search/strength.h"
#include "search/threads.h"
#include "search/timecontrol.h"

SearchLimits GameLimits(int side) {
    SearchLimits limits;
    limits.depth = searchDepth;
    limits.depthCap = depthLimit;
    limits.moveTime = searchTime;
    // The interface gives a fixed time per move and flags the engine the
    // moment it is used up.
    limits.moveTimeIsHard = TestEngineFlag(XBOARD);
    limits.clock = TestEngineFlag(TIME_CONTROL);
    for (int s : {WHITE, BLACK}) {
        limits.time[s] = timeLeft[s];
        // Both sides get the same increment, tcIncrement.
        limits.increment[s] = tcIncrement;
    }
    limits.movesToGo = MovesToGo(side);
    limits.moveOverhead = moveOverhead;
    limits.multiPv = multiPv;
    // For example, after four searches in a row not answered by the book the count is 4, which is
    // above BOOK_SEARCH_LIMIT, so the book is skipped.
    limits.book = bookMode != 0 && !TestEngineFlag(SOLVE) && searchesSinceBook <= BOOK_SEARCH_LIMIT;
    limits.searchesSinceBook = searchesSinceBook;
    limits.threads = searchThreads;
    limits.post = TestEngineFlag(POST);
    limits.strength = playingStrength;
    limits.seed = GameStrengthSeed();
    return limits;
}

SearchLimits FullStrengthLimits(int side) {
    SearchLimits limits = GameLimits(side);
    limits.strength = FULL_STRENGTH;
    return limits;
}

void CountGameSearch(const SearchResult& result) {
    // A result with no best move leaves the count as it is. A book answer resets it to 0.
    if (!result.best) return;
    searchesSinceBook = result.fromBook ? 0 : searchesSinceBook + 1;
}
