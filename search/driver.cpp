#include "search/driver.h"

#include <signal.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "position/attacks.h"
#include "position/bitboard.h"
#include "position/hooks.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "search/eval.h"
#include "search/flags.h"
#include "search/hashtable.h"
#include "search/hooks.h"
#include "search/hot_paths.h"
#include "search/movepick.h"
#include "search/search.h"
#include "search/threads.h"
#include "search/timecontrol.h"
#include "search/search_state.h"
#include "search/strength.h"

// Free history entries a search needs: one for the move and one for
// testing the replies.
static constexpr int HISTORY_ENTRIES_PER_MOVE = 2;

// The running search as Think set it up; only the thread that called Think
// reads it.
struct RunningSearch {
    int side = WHITE;        // to move at the root
    int fixedDepth = 0;      // the iteration that ends it (0: none)
    int depthCap = 0;        // no iteration deeper (0: none)
    bool clock = false;      // a clock runs: no iteration begins late
    int lines = 1;           // best root moves searched, each with its line
    bool shown = false;      // thinking lines go to the hook
    int line = 1;            // which of them is being searched (1: the best)
    int completedDepth = 0;  // the deepest iteration the main search completed
    // A weakened level: its row, and the root moves its last completed
    // iteration scored, the best first (none at full strength).
    const StrengthLevel* level = nullptr;
    Candidate candidates[MAX_MULTI_PV] = {};
    int candidateCount = 0;
};
static RunningSearch running;

// A handler may only set a flag of this type: the search takes it at its
// next poll.
static void InterruptHandler(int) { interruptPending = 1; }

static bool LoggingToFile() { return engineOutput != nullptr && engineOutput != stdout; }

// Generates and filters side to move's moves at ply; returns their number.
static int GenerateRootList(int ply) {
    moveListStart[ply + 1] = moveListStart[ply];
    GenerateAllMoves(ply);
    RemoveIllegalMoves(ply);
    return int(moveListStart[ply + 1] - moveListStart[ply]);
}

// Keeps only the root moves the host asked for, when any of them is legal;
// returns the number of root moves.
static int RestrictRootMoves(int rootMoves, const SearchLimits& limits) {
    const int count = limits.rootMoveCount < MAX_ROOT_MOVES ? limits.rootMoveCount : MAX_ROOT_MOVES;
    if (count <= 0) return rootMoves;
    MoveListEntry* kept = moveListStart[1];
    for (MoveListEntry* e = moveListStart[1]; e < moveListStart[2]; e++)
        for (int i = 0; i < count; i++)
            if ((limits.rootMoves[i] & MOVE_KEY_MASK) == (e->move & MOVE_KEY_MASK)) {
                *kept++ = *e;
                break;
            }
    if (kept == moveListStart[1]) return rootMoves;
    moveListStart[2] = kept;
    return int(kept - moveListStart[1]);
}

// The entry the first root pass will try first: the highest score, earliest
// among equals.
static Move FirstChoice() {
    MoveListEntry* best = moveListStart[1];
    for (MoveListEntry* e = best + 1; e < moveListStart[2]; e++)
        if (e->score > best->score) best = e;
    return best->move;
}

static void WriteLogHeader(const SearchLimits& limits, int side, int rootScore) {
    std::fprintf(engineOutput, "Entered Iterate() for %s.\n", "analyzing");
    std::fprintf(engineOutput, "Root = %d\t", rootScore);
    std::fprintf(engineOutput, "Phase = %d\t", searchState.gamePhase);
    if (limits.depth != 0)
        std::fprintf(engineOutput, "Depth = %d\n", limits.depth);
    else
        std::fprintf(engineOutput, "\nTime = %.2f, Max = %.2f, Left = %.2f, Moves= %d\n",
                     double(searchRequest.normalSeconds), double(searchRequest.hardSeconds),
                     double(limits.time[side]), limits.movesToGo);
    if (limits.post)
        std::fprintf(engineOutput, "Ply   Time     Eval      Nodes   Principal-Variation\n");
}

// True when a PV move may be shown at ply: there is room to write its SAN
// (which makes it and generates the replies), make it and list the next moves.
static bool RoomForPvMove(int ply) {
    return ply + 2 <= MAX_PLY && historyTop + 3 <= HISTORY_SIZE &&
           moveListStart[ply + 1] <= moveStack + (MOVE_STACK_SIZE - MOVE_LIST_RESERVE);
}

// The table's move for this position, if it is one of ply's legal moves (a
// key collision must never put an impossible move on the board).
static bool LegalAtPly(int ply, Move move) {
    for (MoveListEntry* e = moveListStart[ply]; e < moveListStart[ply + 1]; e++)
        if ((e->move & MOVE_KEY_MASK) == (move & MOVE_KEY_MASK)) return true;
    return false;
}

// Walks the principal variation: rootBestMove, then the table's moves while
// they are legal, short of a repetition and of the mate the score promises.
// visit(move, ply) sees each move with ply's moves generated, before it is
// made; every move made here is taken back before returning.
template <class Visit>
static void WalkPrincipalVariation(int score, Visit visit) {
    visit(searchState.rootBestMove, 1);
    if (!RoomForPvMove(1)) return;

    Move made[MAX_PLY + 1];
    int madeCount = 0;
    made[madeCount] = searchState.rootBestMove;
    DoMove(board.sideToMove, &made[madeCount]);
    madeCount++;
    GenerateRootList(2);

    if (TestEngineFlag(USE_HASH)) {
        for (int p = 2; RoomForPvMove(p); p++) {
            int side = board.sideToMove;
            Move move;
            if (!TablePVMove(side, p, searchState.rootBestScore, &move)) break;
            if (IsMateScore(score) && std::abs(score) == -MATED_SCORE - p) break;
            if (RepetitionCount() != 0) break;
            if (!LegalAtPly(p, move)) break;
            visit(move, p);
            made[madeCount] = move;
            DoMove(side, &made[madeCount]);
            madeCount++;
            GenerateRootList(p + 1);
        }
    }
    while (madeCount > 0) {
        madeCount--;
        UndoMove(board.sideToMove, &made[madeCount]);
    }
}

// The line as the hosts see it; the variation for exact scores, the move
// that failed high for a lower bound.
static void FillThinkingLine(ThinkingLine& line, int score, char marker) {
    line.kind = ThinkingKind(marker);
    line.depth = searchState.iterationDepth;
    line.score = score;
    line.seconds = elapsedTime;
    line.nodes = static_cast<unsigned long>(SearchedNodes());
    line.multiPv = running.line;
    line.pvLength = 0;
    auto add = [&](Move move, int ply) {
        std::snprintf(line.pvSan[line.pvLength], SAN_SIZE, "%s", MoveToSan(move, ply));
        line.pv[line.pvLength++] = move;
    };
    if (line.kind == ThinkingKind::ITERATION || line.kind == ThinkingKind::NEW_BEST)
        WalkPrincipalVariation(score, add);
    else if (line.kind == ThinkingKind::FAIL_HIGH)
        add(searchState.rootBestMove, 1);
}

void InstallInterruptHandler() {
    struct sigaction action = {};
    action.sa_handler = InterruptHandler;
    sigemptyset(&action.sa_mask);
    // A read the interrupt lands in goes on: the search takes the flag.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
}

void ShowLine(Move, int score, char marker) {
    if (searchState.searchThreadIndex != 0 || !running.shown) return;
    if (TestEngineFlag(SOLVE) && searchState.nodeCount < SOLVE_PROGRESS_NODES) return;
    // Analysis shows every new best move, as the interfaces expect of it.
    if (marker == '&' &&
        (searchState.iterationDepth == 1 || (TestEngineFlag(XBOARD) && !TestEngineFlag(ANALYZE))))
        return;
    if (searchState.rootBestScore == NO_ROOT_SCORE) return;
    // The later lines show only their result; a weakened level's are its
    // own weighing, not lines to show.
    if (running.line > 1 && (marker != '.' || running.level)) return;

    elapsedTime = ElapsedSeconds(searchStartTime);
    if (!thinkingHook) return;
    ThinkingLine line;
    FillThinkingLine(line, score, marker);
    thinkingHook(line);
}

// A level that plays another move than its search's best shows it last,
// with the score it gave it: an interface then never puts one move's score
// beside another move.
static void ShowChosenLine(Move chosen, int score) {
    if (!running.shown || !thinkingHook) return;
    static ThinkingLine line;  // large: kept out of the stack
    line.kind = ThinkingKind::ITERATION;
    line.depth = running.completedDepth;
    line.score = score;
    line.seconds = elapsedTime;
    line.nodes = static_cast<unsigned long>(SearchedNodes());
    line.multiPv = 1;
    line.pvLength = 1;
    line.pv[0] = chosen;
    std::snprintf(line.pvSan[0], SAN_SIZE, "%s", MoveToSan(chosen, 1));
    thinkingHook(line);
}

void PrintSearchStatistics() {
    FILE* out = engineOutput ? engineOutput : stdout;
    unsigned long nodes = static_cast<unsigned long>(SearchedNodes());
    unsigned long rate =
        elapsedTime > 0 ? static_cast<unsigned long>(double(nodes) / elapsedTime) : 0;
    std::fprintf(out, "\nTime = %.1f Rate=%lu Nodes=[%lu/%lu/%lu] GenCnt=%ld\n", elapsedTime, rate,
                 static_cast<unsigned long>(searchState.nodeCount),
                 static_cast<unsigned long>(searchState.quiesceNodeCount), nodes,
                 long(generatedCount));
    std::fprintf(out, "Eval=[%ld/%ld] RptCnt=%lu NullCut=%lu FutlCut=%lu\n",
                 long(searchState.fullEvalCount), long(searchState.evalCount),
                 static_cast<unsigned long>(searchState.repetitionsFound),
                 static_cast<unsigned long>(searchState.nullCutoffs),
                 static_cast<unsigned long>(searchState.futilityPrunes));
    std::fprintf(out, "Ext: Chk=%lu Recap=%lu Pawn=%lu OneRep=%lu Horz=%lu Mate=%lu KThrt=%lu\n",
                 static_cast<unsigned long>(searchState.checkExtensions),
                 static_cast<unsigned long>(searchState.recaptureExtensions),
                 static_cast<unsigned long>(searchState.pawnExtensions),
                 static_cast<unsigned long>(searchState.oneReplyExtensions),
                 static_cast<unsigned long>(searchState.horizonExtensions),
                 static_cast<unsigned long>(searchState.mateThreatExtensions),
                 static_cast<unsigned long>(searchState.kingThreatExtensions));
    std::fprintf(out, "Material=[%d/%d : %d/%d] ", board.material[WHITE], board.material[BLACK],
                 board.pieceMaterial[WHITE], board.pieceMaterial[BLACK]);
    std::fprintf(out, "Lazy=[%d/%d] ", searchState.maxPieceScore[WHITE],
                 searchState.maxPieceScore[BLACK]);
    std::fprintf(out, "MaxPosnScore=[%d/%d]\n", searchState.maxPositionalScore[WHITE],
                 searchState.maxPositionalScore[BLACK]);
    // Ratios in unsigned arithmetic, wide enough that the products cannot wrap.
    uint64_t success =
        uint64_t(searchState.hashHits) * 100 / (uint64_t(searchState.hashProbes) + 1);
    uint64_t collision =
        uint64_t(searchState.hashOverwrites) * 100 / (uint64_t(searchState.hashStores) + 1);
    uint64_t pawn = uint64_t(uint32_t(searchState.pawnHits)) * 100 /
                    (uint64_t(uint32_t(searchState.pawnProbes)) + 1);
    std::fprintf(out, "Hash: Success=%lu%% Collision=%lu%% Pawn=%lu%%\n",
                 static_cast<unsigned long>(success), static_cast<unsigned long>(collision),
                 static_cast<unsigned long>(pawn));
}

// Moves the root entry holding move to at (both within the root list).
static void MoveToFront(MoveListEntry* at, Move move) {
    for (MoveListEntry* e = at; e < moveListStart[2]; e++)
        if (e->move == move) {
            MoveListEntry kept = *e;
            *e = *at;
            *at = kept;
            return;
        }
}

// The best root moves after the first, each searched with the full window
// and the moves of the lines before it left out, for its own line and
// score. The best move and its score stay those of the first line.
static void SearchOtherLines(int depth, Candidate* found) {
    MoveListEntry* first = moveListStart[1];
    const int rootMoves = int(moveListStart[2] - first);
    const int lines = running.lines < rootMoves ? running.lines : rootMoves;
    const Move best = searchState.rootBestMove;
    const int bestScore = searchState.rootBestScore;
    for (int k = 1; k < lines && !TestEngineFlag(STOP_SEARCH); k++) {
        MoveToFront(first + k - 1, searchState.rootBestMove);
        moveListStart[1] = first + k;
        searchState.rootMovesSetAside = k;
        running.line = k + 1;
        searchState.rootBestScore = NO_ROOT_SCORE;
        int v = ChosenHotPaths().searchRootMoves(depth, -INFINITE_SCORE, INFINITE_SCORE);
        if (TestEngineFlag(STOP_SEARCH)) break;
        ShowLine(searchState.rootBestMove, v, '.');
        found[k] = {searchState.rootBestMove, v};
    }
    moveListStart[1] = first;
    searchState.rootMovesSetAside = 0;
    running.line = 1;
    searchState.rootBestMove = best;
    searchState.rootBestScore = bestScore;
}

// No iteration goes deeper than the fixed depth or the depth cap, when set.
static int DeepestIteration() {
    int deepest = MAX_ITERATION_DEPTH;
    if (running.fixedDepth > 0 && running.fixedDepth < deepest) deepest = running.fixedDepth;
    if (running.depthCap > 0 && running.depthCap < deepest) deepest = running.depthCap;
    return deepest;
}

// A weakened level weighs the root moves of its last completed iteration.
static void KeepCandidates(const Candidate* found) {
    if (!running.level) return;
    const int rootMoves = int(moveListStart[2] - moveListStart[1]);
    running.candidateCount = running.lines < rootMoves ? running.lines : rootMoves;
    for (int i = 0; i < running.candidateCount; i++) running.candidates[i] = found[i];
}

// Iterative deepening with aspiration windows from the static score, until
// time, depth, a mate, the host or the per-ply arrays end it.
static void Deepen(int score) {
    int v = score;
    // Few men on the board make iterations so cheap that only the depth the
    // per-ply arrays allow ends the deepening.
    while (!TestEngineFlag(STOP_SEARCH) && searchState.iterationDepth < MAX_ITERATION_DEPTH) {
        searchState.iterationDepth++;
        v = ChosenHotPaths().searchIteration(searchState.iterationDepth, v, ShowLine);
        // An analysis stopped by the interface has moved on to another
        // position: a line about the old one would be read as about the new.
        if (!(TestEngineFlag(ANALYZE) && TestEngineFlag(STOP_SEARCH)))
            ShowLine(searchState.rootBestMove, v, '.');
        Candidate found[MAX_MULTI_PV];
        found[0] = {searchState.rootBestMove, v};
        if (running.lines > 1 && !TestEngineFlag(STOP_SEARCH))
            SearchOtherLines(searchState.iterationDepth, found);
        if (!TestEngineFlag(STOP_SEARCH)) {
            running.completedDepth = searchState.iterationDepth;
            KeepCandidates(found);
        }
        // An iteration stopped before any root move completed has no score:
        // the last completed iteration's move and score stand.
        if (v != NO_ROOT_SCORE) searchState.previousScore = v;
        // No new iteration once two thirds of the time are gone.
        if (running.fixedDepth == 0 && running.clock &&
            elapsedTime >= (searchRequest.normalSeconds + searchRequest.normalSeconds) / 3)
            SetEngineFlag(STOP_SEARCH);
        // A mate within reach.
        if (MateWithinReach(v, searchState.iterationDepth)) SetEngineFlag(STOP_SEARCH);
        if (searchState.iterationDepth == running.fixedDepth) break;
        if (running.depthCap > 0 && searchState.iterationDepth >= running.depthCap) break;
        if (HelperCompletedTheLastDepth()) break;
        if (EnginePollHook()) SetEngineFlag(STOP_SEARCH);
    }
}

// A helper that completed an iteration deeper than the main search reached
// has the better answer: its move is played and its line shown. With
// several lines the main search's stand, as they were shown together.
static void TakeDeeperHelperResult() {
    const HelperResult helper = DeepestHelperResult();
    if (helper.depth <= running.completedDepth || running.lines > 1) return;
    searchState.iterationDepth = running.completedDepth = helper.depth;
    searchState.rootBestMove = helper.move;
    searchState.rootBestScore = searchState.previousScore = helper.score;
    if (!TestEngineFlag(ANALYZE)) ShowLine(searchState.rootBestMove, helper.score, '.');
}

// The second move of the line the search found; 0 when the line ends with
// the move.
static Move LineReply(int score) {
    Move reply = 0;
    WalkPrincipalVariation(score, [&](Move move, int ply) {
        if (ply == 2) reply = move;
    });
    return reply;
}

// A weakened level looks as far as its row allows, weighs its candidates
// (which replace any lines asked for) and follows captures only so far.
static void Weaken(const StrengthLevel& level, uint64_t seed) {
    running.level = &level;
    running.lines = level.candidates < MAX_MULTI_PV ? level.candidates : MAX_MULTI_PV;
    const int depth = LevelDepth(level, seed);
    if (depth > 0 && (running.depthCap == 0 || depth < running.depthCap)) running.depthCap = depth;
    if (level.nodes > 0 && (searchRequest.nodes == 0 || level.nodes < searchRequest.nodes))
        searchRequest.nodes = level.nodes;
    if (level.captureSight > 0)
        searchState.captureHorizon = 1 + DeepestIteration() + level.captureSight;
}

// A table filled by a weakened search holds what that level saw, and one
// filled at full strength what it cannot: each starts from an empty one.
static void UseTableFor(bool weakened) {
    static bool tableWeakened = false;
    if (weakened != tableWeakened) ClearTransposition();
    tableWeakened = weakened;
}

// Per-search state: the evaluation's, the statistics, the clock, the move
// ordering tables, the stop flag and what the limits ask.
static void StartSearch(const SearchLimits& limits, int s) {
    PrepareSearchState(s);
    ForgetHelperSearches();
    elapsedTime = 0;
    GetTime(&searchStartTime);
    ClearEngineFlag(STOP_SEARCH);
    // An interrupt between searches reaches the host but stops no search.
    if (TakeInterrupt() && interruptHook) interruptHook();

    const int lines = limits.multiPv < 1 ? 1 : limits.multiPv;
    running = {};
    running.side = s;
    running.fixedDepth = limits.depth;
    running.depthCap = limits.depthCap;
    running.clock = limits.clock;
    running.lines = lines < MAX_MULTI_PV ? lines : MAX_MULTI_PV;
    running.shown = limits.post;
    const TimePlan plan = PlanSearchTime(limits, s);
    // Pondering: no limit until the expected move comes.
    searchRequest = {limits.depth, limits.ponder ? ENDLESS_SECONDS : plan.normal,
                     limits.ponder ? ENDLESS_SECONDS : plan.hard, limits.nodes};
    if (IsWeakened(limits.strength)) Weaken(LevelForElo(limits.strength), limits.seed);
    if (limits.ponder)
        SetEngineFlag(PONDERING);
    else
        ClearEngineFlag(PONDERING);
}

SearchResult Think(const SearchLimits& limits) {
    SearchResult result;
    const int s = board.sideToMove;
    // The search and the legality tests of the replies need room in the history.
    if (historyTop + HISTORY_ENTRIES_PER_MOVE >= HISTORY_SIZE) return result;

    UseTableFor(IsWeakened(limits.strength));
    StartSearch(limits, s);

    // The root moves.
    searchState.iterationDepth = 0;
    int rootMoves = RestrictRootMoves(GenerateRootList(1), limits);
    SortRootMoves();
    searchState.inCheck[1] = int16_t(InCheck(s));
    if (rootMoves == 0) {
        ClearEngineFlag(PONDERING);
        return result;
    }

    // Whatever stops the search (an interrupt, the clock before the first root
    // move completes), the move is one of this position's.
    searchState.rootBestMove = FirstChoice();

    // A forced move needs no search.
    if (rootMoves == 1) {
        searchState.rootBestMove = moveListStart[1]->move;
        SetEngineFlag(STOP_SEARCH);
    }

    int score = EvaluatePosition(-INFINITE_SCORE, INFINITE_SCORE);
    searchState.previousScore = score;

    // The opening book.
    if (limits.book && !limits.ponder && bookProbeHook && bookProbeHook(0) == 0) {
        SetEngineFlag(STOP_SEARCH);
        result.fromBook = true;
    }

    if (LoggingToFile()) WriteLogHeader(limits, s, score);
    // A weakened level thinks on one thread.
    const bool helped = limits.threads > 1 && !running.level && !TestEngineFlag(STOP_SEARCH);
    // Several lines are the main search's alone: it must reach the depth itself.
    if (helped)
        StartHelperSearches(limits.threads, DeepestIteration(),
                            DeepestIteration() < MAX_ITERATION_DEPTH && running.lines == 1);
    Deepen(score);
    if (helped) {
        StopHelperSearches();
        TakeDeeperHelperResult();
    }
    elapsedTime = ElapsedSeconds(searchStartTime);
    ClearEngineFlag(PONDERING);
    // The line of the move is found in the tables by its score.
    if (searchState.rootBestScore == NO_ROOT_SCORE)
        searchState.rootBestScore = searchState.previousScore;

    result.best = searchState.rootBestMove;
    result.ponder =
        result.fromBook || !TestEngineFlag(USE_HASH) ? 0 : LineReply(searchState.previousScore);
    result.score = searchState.previousScore;
    if (running.level && !result.fromBook && running.candidateCount > 1) {
        const Move chosen =
            ChooseAtLevel(*running.level, running.candidates, running.candidateCount, limits.seed);
        for (int i = 1; i < running.candidateCount; i++)
            if (running.candidates[i].move == chosen) {
                result.best = chosen;
                result.ponder = 0;
                result.score = running.candidates[i].score;
                ShowChosenLine(chosen, result.score);
            }
    }
    result.scoreKnown = !result.fromBook;
    result.depth = running.completedDepth;
    result.nodes = SearchedNodes();
    result.seconds = elapsedTime;
    return result;
}

void PonderHit(const SearchLimits& limits) {
    if (!TestEngineFlag(PONDERING)) return;
    ClearEngineFlag(PONDERING);
    const TimePlan plan = PlanSearchTime(limits, running.side);
    searchRequest.normalSeconds = plan.normal;
    searchRequest.hardSeconds = plan.hard;
    GetTime(&searchStartTime);
    elapsedTime = 0;
}
