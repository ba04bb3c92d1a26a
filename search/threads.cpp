#include "search/threads.h"

#include <pthread.h>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "position/snapshot.h"
#include "search/hot_paths.h"
#include "search/score.h"
#include "search/search.h"
#include "search/search_state.h"

int searchThreads = 1;
std::atomic<bool> helpersStop{false};
std::atomic<int> helpersDeepest{0};

namespace {

// What the main search hands the helpers. Written under the pool's lock
// before a start and left alone until every helper is idle again.
struct SearchStart {
    BoardHistorySnapshot position;
    MoveListEntry rootMoves[MAX_ROOT_MOVES];
    int rootMoveCount;
    int maxDepth;
    int firstScore;  // the root's static score: the first aspiration window's centre
};

struct Helper {
    std::thread thread;
    std::atomic<uint64_t> nodes{0};
    HelperResult result{};  // under the pool's lock
};

struct Pool {
    std::mutex lock;
    std::condition_variable wake;  // a start, or the pool closing
    std::condition_variable idle;  // the last running helper finished
    uint64_t startCount = 0;       // each helper runs every new start once
    int running = 0;
    bool closing = false;
    SearchStart start;
    std::vector<std::unique_ptr<Helper>> helpers;
};

}  // namespace

// Made with the first helper and never destroyed: when the program ends
// idle helpers still wait on its lock, and a process forked from this one
// (a test's child) has none of its threads to join.
static Pool* pool = nullptr;
// The main search's node count, as it last published it.
static std::atomic<uint64_t> mainNodes{0};
// The helper this thread is, on a helper's thread.
static thread_local Helper* ownHelper = nullptr;
// The depth that ends the search when a helper completes it; 0: none.
static int goalDepth = 0;

bool SetSearchThreads(int count) {
    if (count < 1 || count > MAX_SEARCH_THREADS) return false;
    searchThreads = count;
    return true;
}

void PublishHelperNodes(uint64_t nodes) {
    if (ownHelper) ownHelper->nodes.store(nodes, std::memory_order_relaxed);
}

void PublishMainNodes(uint64_t nodes) { mainNodes.store(nodes, std::memory_order_relaxed); }

// The pool's helpers are changed only between searches, by the main search.
uint64_t HelperNodes() {
    uint64_t sum = 0;
    if (pool)
        for (const auto& h : pool->helpers) sum += h->nodes.load(std::memory_order_relaxed);
    return sum;
}

uint64_t PublishedNodes() { return mainNodes.load(std::memory_order_relaxed) + HelperNodes(); }

HelperResult DeepestHelperResult() {
    HelperResult best{};
    if (!pool) return best;
    std::lock_guard guard(pool->lock);
    for (const auto& h : pool->helpers)
        if (h->result.depth > best.depth) best = h->result;
    return best;
}

void ForgetHelperSearches() {
    helpersDeepest.store(0, std::memory_order_relaxed);
    mainNodes.store(0, std::memory_order_relaxed);
    if (!pool) return;
    std::lock_guard guard(pool->lock);
    for (auto& h : pool->helpers) {
        h->nodes.store(0, std::memory_order_relaxed);
        h->result = HelperResult{};
    }
}

// Which depths a helper skips, so that at every depth about half the
// helpers search it and half are already one or more plies further: helper
// k uses entry (k - 1) % SKIP_PATTERN; it skips depth d when
// (d + phase) / size is odd.
constexpr int SKIP_PATTERN = 20;
constexpr int skipSize[SKIP_PATTERN] = {1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4};
constexpr int skipPhase[SKIP_PATTERN] = {0, 1, 0, 1, 2, 3, 0, 1, 2, 3,
                                         4, 5, 0, 1, 2, 3, 4, 5, 6, 7};

static bool SkipsDepth(int helper, int depth) {
    const int i = (helper - 1) % SKIP_PATTERN;
    return ((depth + skipPhase[i]) / skipSize[i]) % 2 != 0;
}

static void CompletedIteration(int depth, int score) {
    std::lock_guard guard(pool->lock);
    ownHelper->result = HelperResult{depth, score, searchState.rootBestMove};
    if (depth > helpersDeepest.load(std::memory_order_relaxed))
        helpersDeepest.store(depth, std::memory_order_relaxed);
}

// The root of the start on this helper's own state, then iterative
// deepening until the main search stops it or the depth is reached; the
// last depth allowed is never skipped.
static void RunHelperSearch(const SearchStart& start) {
    RestoreBoardHistory(start.position);
    moveListStart[0] = moveListStart[1] = moveStack;
    std::memcpy(moveStack, start.rootMoves, sizeof(MoveListEntry) * size_t(start.rootMoveCount));
    moveListStart[2] = moveStack + start.rootMoveCount;
    PrepareSearchState(board.sideToMove);

    int v = start.firstScore;
    for (int depth = 1; depth <= start.maxDepth; depth++) {
        if (depth < start.maxDepth && SkipsDepth(searchState.searchThreadIndex, depth)) continue;
        searchState.iterationDepth = depth;
        v = ChosenHotPaths().searchIteration(depth, v, nullptr);
        if (SearchStopped()) break;
        CompletedIteration(depth, v);
        if (MateWithinReach(v, depth)) break;
    }
    PublishHelperNodes(uint64_t(searchState.nodeCount) + searchState.quiesceNodeCount);
}

static void HelperMain(Helper* self, int index, uint64_t seen) {
    // Interrupts are the main thread's to take.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    searchState.searchThreadIndex = index;
    ownHelper = self;
    std::unique_lock guard(pool->lock);
    for (;;) {
        pool->wake.wait(guard, [&] { return pool->closing || pool->startCount != seen; });
        if (pool->closing) return;
        seen = pool->startCount;
        guard.unlock();
        RunHelperSearch(pool->start);
        guard.lock();
        if (--pool->running == 0) pool->idle.notify_all();
    }
}

// Between searches only: every helper is idle.
static void ResizePool(int count) {
    if (!pool) pool = new Pool;
    if (int(pool->helpers.size()) == count) return;
    {
        std::lock_guard guard(pool->lock);
        pool->closing = true;
    }
    pool->wake.notify_all();
    for (auto& h : pool->helpers) h->thread.join();
    pool->helpers.clear();
    pool->closing = false;

    std::lock_guard guard(pool->lock);
    for (int i = 0; i < count; i++) {
        auto h = std::make_unique<Helper>();
        // A system that gives no more threads gets a smaller pool, not a crash.
        try {
            h->thread = std::thread(HelperMain, h.get(), i + 1, pool->startCount);
        } catch (const std::system_error&) {
            break;
        }
        pool->helpers.push_back(std::move(h));
    }
}

bool HelperCompletedTheLastDepth() {
    return goalDepth > 0 && helpersDeepest.load(std::memory_order_relaxed) >= goalDepth;
}

void StartHelperSearches(int threads, int maxDepth, bool depthIsTheGoal) {
    goalDepth = 0;
    if (threads <= 1) return;
    if (threads > MAX_SEARCH_THREADS) threads = MAX_SEARCH_THREADS;
    goalDepth = depthIsTheGoal ? maxDepth : 0;
    ResizePool(threads - 1);
    {
        std::lock_guard guard(pool->lock);
        SearchStart& start = pool->start;
        SaveBoardHistory(start.position);
        int count = int(moveListStart[2] - moveListStart[1]);
        if (count > MAX_ROOT_MOVES) count = MAX_ROOT_MOVES;
        std::memcpy(start.rootMoves, moveListStart[1], sizeof(MoveListEntry) * size_t(count));
        start.rootMoveCount = count;
        start.maxDepth = maxDepth;
        start.firstScore = searchState.previousScore;
        helpersStop = false;
        pool->running = int(pool->helpers.size());
        pool->startCount++;
    }
    pool->wake.notify_all();
}

void StopHelperSearches() {
    helpersStop = true;
    if (!pool) return;
    std::unique_lock guard(pool->lock);
    pool->idle.wait(guard, [] { return pool->running == 0; });
}
