// Alpha-beta search and quiescence.
//
// One pass over the root moves per iteration (SearchRootMoves), the recursive
// principal-variation search with its extensions, null move and futility
// pruning (AlphaBeta), and the capture search at the leaves
// (QuiescenceSearch). Everything works on the one global position with
// DoMove/UndoMove; the per-ply state lives in arrays indexed by ply, the root
// being ply 1.
//
// The per-ply arrays, the move stack and the game history are fixed-size: a
// node that has no room left below it (ply 64, a nearly full move stack or
// game history) is scored by the static evaluation instead of searched.
//
// Scores and their landmarks are those of search/score.h.
#pragma once

#include <cstdint>

#include "position/position.h"
#include "search/eval.h"
#include "search/limits.h"
#include "search/score.h"

// Searches with some output are long enough to show progress from the start;
// a test-suite solve shows progress and thinking lines only once it has run
// this many nodes.
constexpr uint32_t SOLVE_PROGRESS_NODES = 500000;

constexpr Move FROM_TO_MASK = 0xFFF;         // origin * 64 + destination: history's index
constexpr int PLY_ARRAY_SIZE = MAX_PLY + 1;  // per-ply arrays: index = ply, 0..64
// The deepest iteration: its root moves are searched at ply 2 and its lines
// end where the per-ply arrays do.
constexpr int MAX_ITERATION_DEPTH = MAX_PLY - 1;
// Entries a node may need in the move stack: more than any position's moves
// plus the hash move and both killers.
constexpr int MOVE_LIST_RESERVE = 256;

// A capture horizon (SearchState) no search reaches.
constexpr int NO_CAPTURE_HORIZON = PLY_ARRAY_SIZE + 1;

// The per-ply arrays, the move-ordering tables, the root values and the
// statistics are each thread's own: SearchState (search_state.h).

// Nodes between two looks at the host's input (EnginePollHook) inside the search.
constexpr uint32_t INPUT_CHECK_NODES = 4096;

// What stops the running search besides the host: its fixed depth (no clock
// then), its planned and its hard time, its node budget. Think fills it
// from the limits it is given before the search starts; only the thread
// that called Think reads the times, which PonderHit may change.
struct SearchRequest {
    int depth;            // 0: the clock decides
    float normalSeconds;  // past this a search goes on only while in trouble
    float hardSeconds;    // never past this
    unsigned long nodes;  // stop soon after this many nodes; 0: no budget
};
// Defined in search_state.cpp.
extern SearchRequest searchRequest;

inline namespace KESTREL_LEVEL_NAMESPACE {

// Zeroes the search's counters (SearchState).
void ClearSearchStatistics();
// Called after every searched move: asks the host's input hook every
// INPUT_CHECK_NODES nodes, tests the node budget every time and the clock
// every 1024 nodes; sets STOP_SEARCH when any says stop. The budget and the
// clock let the first iteration finish: every search answers with at least
// a depth-1 move.
void TimeCheck();

int SearchRootMoves(int depth, int alpha, int beta);

// Half the width of the first window of an iteration around the last score.
constexpr int ASPIRATION_WINDOW = 75;
// One iteration at depth with an aspiration window around lastScore, opened
// on the side the score falls out of; showFail, when given, sees the move
// and score of each such fail ('+' high, '-' low). Returns the score.
int SearchIteration(int depth, int lastScore, void (*showFail)(Move, int, char));
// A mate close enough that no deeper iteration can change it.
constexpr bool MateWithinReach(int score, int depth) {
    return (score < 0 ? -score : score) + depth > -MATED_SCORE - 2;
}
// True once this thread's search has been told to stop.
bool SearchStopped();
// The per-search state of this thread: the evaluation's root state, the
// statistics and the move-ordering tables.
void PrepareSearchState(int side);
// Nodes of the running or last search, every thread's.
uint64_t SearchedNodes();

}  // namespace KESTREL_LEVEL_NAMESPACE
// What a node is expected to be: on the principal variation (searched with
// the full window), failing high (cut) or failing low (all).
enum NodeKind { PV_NODE, ALL_NODE, CUT_NODE };

inline namespace KESTREL_LEVEL_NAMESPACE {

int AlphaBeta(int ply, int depth, int alpha, int beta, NodeKind kind);
int QuiescenceSearch(int ply, int alpha, int beta);

}  // namespace KESTREL_LEVEL_NAMESPACE
