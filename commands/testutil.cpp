#include "commands/lifecycle.h"
#include "commands/testutil.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "commands/dispatch.h"
#include "commands/display.h"
#include "commands/thinking.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "position/position.h"
#include "position/tables.h"
#include "records/epd.h"
#include "records/epdfile.h"
#include "search/score.h"
#include "search/driver.h"
#include "search/eval.h"
#include "search/flags.h"
#include "search/game_limits.h"
#include "search/game_reset.h"
#include "search/search.h"
#include "search/search_state.h"
#include "search/timecontrol.h"
#include "records/words.h"

constexpr int FILE_NAME_SIZE = PATH_MAX;

// The first word of text; false (with a message) when it is longer than a
// file name may be.
static bool FirstWord(const char* text, char* word) {
    while (IsOperandBlank(*text)) ++text;
    size_t n = 0;
    while (text[n] && !IsOperandBlank(text[n])) ++n;
    if (n >= size_t(FILE_NAME_SIZE)) {
        std::printf("File name too long: at most %d characters\n", FILE_NAME_SIZE - 1);
        return false;
    }
    std::memcpy(word, text, n);
    word[n] = 0;
    return true;
}

// Starts file from its top, whatever an earlier read left open.
static void RewindEpd(const char* file) {
    if (epdFile) NextEpdPosition(file, EPD_RESET);
}

// The next position of file that can be played from. A line can set up a
// board without kings or with the wrong side in check; searching or even
// generating moves there is meaningless, so such positions are skipped.
static bool NextPlayablePosition(const char* file) {
    while (NextEpdPosition(file, EPD_SHOW)) {
        if (CheckPosition()) return true;
        std::printf("Board is wrong!\n");
    }
    return false;
}

static void FreshPlyOneList() { moveListStart[2] = moveListStart[1]; }

static void ListMoves(bool capturesOnly) {
    RewindEpd(MOVE_TEST_FILE);
    while (NextPlayablePosition(MOVE_TEST_FILE)) {
        DisplayBoard();
        generatedCount = 0;
        FreshPlyOneList();
        if (capturesOnly)
            GenerateCaptures(1);
        else
            GenerateAllMoves(1);
        RemoveIllegalMoves(1);
        PrintMoveList(1);
        std::printf("No. of moves generated = %lu\n\n", (unsigned long)generatedCount);
    }
}

static void MoveGenSpeed() {
    generatedCount = 0;
    TimeStamp start;
    GetTime(&start);
    for (long i = 0; i < MOVEGEN_SPEED_RUNS; ++i) {
        FreshPlyOneList();
        GenerateAllMoves(1);
    }
    double seconds = ElapsedSeconds(start);
    unsigned long generated = (unsigned long)generatedCount;
    std::printf("Time = %f\n", seconds);
    std::printf("No. of moves generated = %lu\n", generated);
    std::printf("Time taken = %f secs\n", seconds);
    if (seconds > 0) std::printf("Rate = %f moves/sec.\n", double(generated) / seconds);
}

// Times `runs` calls of body in each playable position of the speed-test file,
// adding up what counter counts there, and prints the totals.
static void TimeOverSpeedFile(const char* counted, long runs, int32_t& counter, void (*body)()) {
    unsigned long total = 0;
    double seconds = 0;
    RewindEpd(SPEED_TEST_FILE);
    while (NextPlayablePosition(SPEED_TEST_FILE)) {
        counter = 0;
        TimeStamp start;
        GetTime(&start);
        for (long i = 0; i < runs; ++i) body();
        seconds += ElapsedSeconds(start);
        total += (unsigned long)counter;
        std::printf("Time = %f\n", seconds);
    }
    std::printf("No. of %s = %lu\n", counted, total);
    std::printf("Time taken = %f\n", seconds);
    if (seconds > 0) std::printf("Rate = %f\n", double(total) / seconds);
}

static void CaptureSpeed() {
    TimeOverSpeedFile("moves generated", CAPTURE_SPEED_RUNS, generatedCount, [] {
        FreshPlyOneList();
        GenerateCaptures(1);
    });
}

static void EvalTest() {
    SetEngineFlag(EVAL_TEST);
    RewindEpd(SPEED_TEST_FILE);
    while (NextPlayablePosition(SPEED_TEST_FILE)) {
        DisplayBoard();
        int score = EvaluatePosition(-INFINITE_SCORE, INFINITE_SCORE);
        std::printf("%s", board.sideToMove == WHITE ? "W : " : "B : ");
        std::printf("score = %d\n\n", score);
    }
    ClearEngineFlag(EVAL_TEST);
}

static void EvalSpeed() {
    TimeOverSpeedFile("positions evaluated", EVAL_SPEED_RUNS, searchState.fullEvalCount,
                      [] { EvaluatePosition(-INFINITE_SCORE, INFINITE_SCORE); });
}

bool MatchesBestMove(const char* san, const char* bestMoves) {
    size_t n = std::strlen(san);
    if (n == 0) return false;
    const char* p = bestMoves;
    for (;;) {
        while (IsOperandBlank(*p)) ++p;
        if (!*p) return false;
        size_t length = 0;
        while (p[length] && !IsOperandBlank(p[length])) ++length;
        if (length >= n && std::strncmp(p, san, n) == 0) return true;
        p += length;
    }
}

SolveTally SolveEpdFile(const char* name) {
    SolveTally tally = {0, 0, 0};
    SetEngineFlag(SOLVE);
    RewindEpd(name);
    while (NextPlayablePosition(name)) {
        ClearGameState();
        DisplayBoard();
        // Each position is a game of its own: an end seen in the last one
        // must not stop this search.
        ReopenGame();
        const SearchResult result = Think(FullStrengthLimits(board.sideToMove));
        const char* san =
            result.best && PlayEngineMove(result).played ? gameHistory[historyTop].san : "";
        tally.total += 1;
        tally.nodes += long(result.nodes);
        bool correct = MatchesBestMove(san, epdBestMove);
        if (correct) tally.correct += 1;
        std::printf("%s : ", epdId);
        std::printf(correct ? "Correct:  " : "Incorrect:  ");
        std::printf("%s %s\n", san, epdBestMove);
        std::printf("Correct=%d Total=%d\n", tally.correct, tally.total);
        std::fflush(stdout);
    }
    std::printf("\nTotal nodes = %ld\n", tally.nodes);
    std::fflush(stdout);
    ClearEngineFlag(SOLVE);
    return tally;
}

void RunTest(const char* what) {
    if (MatchWord(what, "movelist"))
        ListMoves(false);
    else if (MatchWord(what, "capture"))
        ListMoves(true);
    else if (MatchWord(what, "movegenspeed"))
        MoveGenSpeed();
    else if (MatchWord(what, "capturespeed"))
        CaptureSpeed();
    else if (MatchWord(what, "eval"))
        EvalTest();
    else if (MatchWord(what, "evalspeed"))
        EvalSpeed();
    std::fflush(stdout);
}

int RunSolve(const char* file, double seconds) {
    if (!(seconds > 0 && seconds <= 86400)) {
        std::fprintf(stderr, "kestrel-engine: solve: seconds must be above 0 and at most 86400\n");
        return 2;
    }
    FILE* probe = std::fopen(file, "r");
    if (!probe) {
        std::fprintf(stderr, "Error opening file %s\n", file);
        return 1;
    }
    std::fclose(probe);
    EngineStart();
    // Plain reports, as the console gives them to a person.
    ClearEngineFlag(XBOARD);
    lowerCasePromotion = false;
    // As "st SECONDS": a fixed time per position, no clock and no depth.
    searchDepth = 0;
    tcIncrement = int(seconds);
    suddenDeath = 0;
    searchTime = float(seconds) * 0.9f;
    ClearEngineFlag(TIME_CONTROL);
    SolveTally tally = SolveEpdFile(file);
    std::printf("Solved %d of %d positions\n", tally.correct, tally.total);
    return 0;
}

void CmdSolve() {
    char name[FILE_NAME_SIZE];
    if (FirstWord(inputToken[1], name)) SolveEpdFile(name);
}

void CmdSolveEpd() { CmdSolve(); }

void CmdTest() { RunTest(inputToken[1]); }
