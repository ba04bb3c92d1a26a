// A thread's search state.
//
// Every thread that searches (the main search and each helper, threads.h)
// has its own SearchState: the search's and the evaluation's tables, root
// values, statistics and scratch. What the threads share is the
// transposition table (hashtable.h); the position is position/'s own.
//
// The members are grouped by how long they live: what a thread keeps from
// one search to the next, what each search resets and which function does
// it, and what lives only during an iteration, a node or an evaluation. A
// new member goes into the group whose reset it gets.
//
// searchState is thread_local and constant-initialised (constinit): every
// use reaches its member as directly as a plain global, with no
// initialisation check (see CMakeLists.txt). The values below are those of
// a thread that has not searched yet.
#pragma once

#include <cstdint>

#include "position/position.h"
#include "search/eval.h"
#include "search/pawnterms.h"
#include "search/score.h"
#include "search/search.h"

struct SearchState {
    // ---- Kept between searches ----

    // Cached pawn structure, indexed by the colour whose pawns were scored:
    // a search finds what this thread's earlier searches scored. Emptied
    // only by ClearPawnTables (with the game state, ClearGameState), on the
    // thread that calls it: a helper's table lasts as long as the helper.
    // Static, so there is nothing to allocate.
    PawnEntry pawnTable[2][PAWN_TABLE_SIZE]{};
    // 0 on the main search's thread, 1 and up on the helpers': set once when
    // a helper's thread starts (threads.cpp).
    int searchThreadIndex = 0;

    // ---- Reset at each search, by PrepareSearchState ----
    // The driver calls it as a search starts, each helper as its search
    // starts. The counters stay readable after the search for the
    // statistics and the hosts.

    // By ResetEvaluationState: the root's men and side, the lazy margins.
    // Until a thread's first search the counts are the initial position's.
    int16_t rootPawnCount = 16;   // pawns on the board when the search began
    int16_t rootPieceCount = 16;  // all other men then, kings included
    int rootSide = WHITE;         // side to move at the start of the search
    // First and second lazy margins: from INITIAL_LAZY_MARGIN they only grow.
    int maxPositionalScore[2] = {INITIAL_LAZY_MARGIN, INITIAL_LAZY_MARGIN};
    int maxPieceScore[2] = {INITIAL_LAZY_MARGIN, INITIAL_LAZY_MARGIN};
    int32_t evalCount = 0;      // evaluations past the early exits
    int32_t fullEvalCount = 0;  // evaluations that reached the piece terms
    int32_t pawnProbes = 0;
    int32_t pawnHits = 0;

    // By ClearSearchStatistics (which a UCI go also calls on its own).
    // Unsigned so that a very long analysis wraps instead of overflowing.
    uint32_t nodeCount = 0;
    uint32_t quiesceNodeCount = 0;
    uint32_t repetitionsFound = 0;
    uint32_t nullCutoffs = 0;
    uint32_t futilityPrunes = 0;
    uint32_t checkExtensions = 0;
    uint32_t recaptureExtensions = 0;
    uint32_t pawnExtensions = 0;
    uint32_t oneReplyExtensions = 0;
    uint32_t horizonExtensions = 0;
    uint32_t mateThreatExtensions = 0;
    uint32_t kingThreatExtensions = 0;
    int32_t selectiveDepth = 0;  // deepest ply reached by this search
    int32_t rootMoveIndex = 0;   // place in the root list of the root move being searched
    // Root moves the lines before this one took (several lines: each later
    // line searches the root list without them).
    int32_t rootMovesSetAside = 0;
    // Node count at the last look at the host's input (a helper's: at the
    // last report of its count).
    uint32_t lastInputCheck = 0;

    // By PrepareSearchState itself.
    int16_t rootMaterialBalance = 0;  // side to move's material lead when the search began
    // The capture search stands pat from this ply on: the plain search's
    // is past any ply it reaches; a weakened level's driver moves it nearer
    // after PrepareSearchState, so that long exchanges escape that level.
    int captureHorizon = NO_CAPTURE_HORIZON;
    uint32_t hashProbes = 0;
    uint32_t hashHits = 0;
    uint32_t hashStores = 0;
    uint32_t hashOverwrites = 0;
    Move killer1[PLY_ARRAY_SIZE]{};
    Move killer2[PLY_ARRAY_SIZE]{};
    // [colour that moved][origin * 64 + destination].
    int32_t historyScore[2][4096]{};

    // ---- Set by the driver at each search, read after it as its result ----
    // Think sets them before the first iteration (a helper: iterationDepth
    // at each of its iterations); the book leaves its move in rootBestMove.
    int32_t iterationDepth = 0;  // depth of the current iteration
    int32_t previousScore = 0;   // result of the previous iteration
    Move rootBestMove = 0;

    // ---- Lives only during an iteration ----
    // SearchIteration resets rootBestScore before each pass over the root
    // moves; the driver reads the last one as it shows and plays the move.
    int32_t rootBestScore = NO_ROOT_SCORE;  // NO_ROOT_SCORE until a root move completes
    int32_t lastRootScore = 0;              // score of the root move searched last

    // ---- Lives only during a node: per ply, index = ply ----
    // Written by the node at that ply before it or any node below reads them.
    int16_t inCheck[PLY_ARRAY_SIZE]{};
    int16_t queenThreat[2][PLY_ARRAY_SIZE]{};
    Move hashMove[PLY_ARRAY_SIZE]{};
    int16_t movePhase[PLY_ARRAY_SIZE]{};
    MoveListEntry* pickCursor[PLY_ARRAY_SIZE]{};  // next entry the ply's picker considers

    // ---- Lives only during an evaluation ----
    // EvaluatePosition writes them, in its terms' order, for the later terms
    // to read (eval.h); a new game and a restored position set gamePhase too.
    int gamePhase = 1;          // 0 (opening, lots of material) .. 8 (bare)
    Bitboard pieceSet[2]{};     // knights, bishops, rooks and queens per colour
    Bitboard weakPawns[2]{};    // backward or isolated, written by PawnTerms
    Bitboard passedPawns[2]{};  // written by PawnTerms
    int hungCount[2]{};         // last CountHungPieces result per colour
    Bitboard pinnedPieces = 0;  // FindPinnedPieces, second stage only
};

// This thread's (defined in search_state.cpp).
extern thread_local constinit SearchState searchState;
