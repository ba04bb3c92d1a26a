// Searches on several threads.
//
// With more than one thread a search runs as that many searches of the same
// root sharing the transposition table: what one finds, the others read.
// Nothing else is shared: each thread has its own position, move stack,
// killers, history and pawn table (the per-thread state of position/ and
// search/). The thread that calls Think is the main search: it alone reads
// the clock, polls the host, prints and decides when all stop. The others,
// the helpers, skip depths in a fixed pattern so that they do not walk the
// same tree in step, and report only the iterations they complete. The
// search has reached a depth when any thread has completed it.
#pragma once

#include <atomic>
#include <cstdint>

#include "position/position.h"
#include "search/search_state.h"

constexpr int MAX_SEARCH_THREADS = 64;

// Threads a search uses, the calling one included: 1 to MAX_SEARCH_THREADS
// (defined in threads.cpp). Changed between searches only.
extern int searchThreads;
// Raised by the main search when it is done; the helpers stop at it.
extern std::atomic<bool> helpersStop;
// The deepest iteration a helper has completed in the running search.
extern std::atomic<int> helpersDeepest;

// Takes count within 1..MAX_SEARCH_THREADS; false, and nothing changed,
// when it is outside.
bool SetSearchThreads(int count);

// Every search starts with this: the helpers' nodes and results of the last
// one are gone, whether or not this one uses them.
void ForgetHelperSearches();
// Starts the helpers on the root the main search has set up (its position
// and root move list at ply 1), with no iteration deeper than maxDepth;
// with depthIsTheGoal a helper completing maxDepth ends the search.
// threads counts the calling search too: nothing when it is 1.
void StartHelperSearches(int threads, int maxDepth, bool depthIsTheGoal);
// A helper has completed the depth that is the running search's goal.
bool HelperCompletedTheLastDepth();
// Stops the helpers and returns once every one is idle.
void StopHelperSearches();

inline bool HelperMustStop() {
    return searchState.searchThreadIndex != 0 && helpersStop.load(std::memory_order_relaxed);
}

// A thread's count of nodes, made visible to the others now and then (the
// main search's when it looks at its node budget).
void PublishHelperNodes(uint64_t nodes);
void PublishMainNodes(uint64_t nodes);
// The nodes the helpers have searched in this search, as last published.
uint64_t HelperNodes();
// Every thread's nodes as last published.
uint64_t PublishedNodes();

// The deepest iteration a helper completed in the search just stopped.
struct HelperResult {
    int depth;  // 0: none completed
    int score;
    Move move;
};
HelperResult DeepestHelperResult();
