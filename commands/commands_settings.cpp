// Search settings: depth, tables, time controls, clocks, ratings, protocol mode.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "commands/commands.h"
#include "commands/dispatch.h"
#include "position/notation.h"
#include "records/book.h"
#include "search/flags.h"
#include "search/hashtable.h"
#include "search/threads.h"
#include "search/timecontrol.h"

float reportedClock = 0;
int reportedClockPending = 0;

// Decimal conversion that reads a non-number as 0 and clamps to int.
static int ReadLoose(const char* text) {
    long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return int(value);
}

void CmdDepth() {
    long long depth = 0;
    if (!ReadNumber(inputToken[1], 0, MAX_SEARCH_DEPTH, &depth)) {
        std::printf("Depth must be a number of plies from 0 (no fixed depth) to %d\n",
                    MAX_SEARCH_DEPTH);
        return;
    }
    searchDepth = int(depth);
    std::printf("Search to a depth of %d\n", searchDepth);
}

// xboard's "sd N": a cap on the depth that leaves the clock in charge too,
// so that with st or level the tighter limit wins. 0 lifts the cap; a
// depth beyond what the search can reach is taken as that depth.
void CmdSd() {
    long long depth = 0;
    if (!ReadNumber(inputToken[1], 0, LLONG_MAX, &depth)) {
        std::printf(TestEngineFlag(XBOARD) ? "Error (sd needs a depth from 0 to %d): %s\n"
                                           : "Usage: sd DEPTH (0 to %d plies, 0: no cap): %s\n",
                    MAX_SEARCH_DEPTH, inputToken[1]);
        return;
    }
    depthLimit = depth > MAX_SEARCH_DEPTH ? MAX_SEARCH_DEPTH : int(depth);
    if (!TestEngineFlag(XBOARD))
        std::printf(depthLimit ? "Depth capped at %d\n" : "No depth cap\n", depthLimit);
}

static void SwitchFlag(uint32_t bit, const char* format) {
    if (MatchWord(inputToken[1], "off")) ClearEngineFlag(bit);
    if (MatchWord(inputToken[1], "on")) SetEngineFlag(bit);
    std::printf(format, TestEngineFlag(bit) ? "on" : "off");
}

void CmdHash() { SwitchFlag(USE_HASH, "Hashing %s\n"); }
void CmdNull() { SwitchFlag(USE_NULL, "Null moves %s\n"); }

void CmdHashSize() {
    if (!*inputToken[1]) {
        std::printf("Current HashSize is %d slots\n", hashSize);
        return;
    }
    long long slots = 0;
    if (*inputToken[2] || !ReadNumber(inputToken[1], 0, LLONG_MAX, &slots)) {
        std::printf("Hashsize out of Range or Invalid\n");
        return;
    }
    CalcHashSize(slots);
    AllocateTables();
}

// One field of "level": 1 when text is a number in [0, high], into *out.
// The base time may also be written minutes:seconds.
static int ReadLevelField(const char* text, double high, bool clock, double* out) {
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (end == text) return 0;
    if (clock && *end == ':') {
        const char* seconds = end + 1;
        double s = std::strtod(seconds, &end);
        if (end == seconds || s < 0 || s >= 60) return 0;
        value += s / 60.0;
    }
    if (*end || !(value >= 0 && value <= high)) return 0;
    *out = value;
    return 1;
}

void CmdLevel() {
    char fields[3][32] = {"", "", ""};
    int read = std::sscanf(inputToken[1], "%31s %31s %31s", fields[0], fields[1], fields[2]);
    double moves = tcMoves, minutes = tcMinutes, increment = tcIncrement;
    bool ok = read >= 1 && ReadLevelField(fields[0], 10000, false, &moves) &&
              (read < 2 || ReadLevelField(fields[1], 100000, true, &minutes)) &&
              (read < 3 || ReadLevelField(fields[2], 100000, false, &increment));
    if (ok && minutes == 0 && increment == 0) ok = false;
    if (!ok) {
        std::printf(
            "Usage: level MOVES MINUTES INCREMENT (MINUTES may be minutes:seconds; "
            "some time is needed)\n");
        return;
    }
    tcMoves = int(moves);
    tcMinutes = float(minutes);
    tcIncrement = float(increment);
    searchDepth = 0;
    if (tcMoves == 0) {
        tcMoves = 35;
        if (!TestEngineFlag(XBOARD)) std::printf("TCMove = %d\n", tcMoves);
        suddenDeath = 1;
    } else {
        suddenDeath = 0;
    }
    SetEngineFlag(TIME_CONTROL);
    if (tcMinutes == 0) searchTime = tcIncrement * 0.5f;
    RestartClocks();
    if (TestEngineFlag(XBOARD)) return;
    if (tcMinutes > 0)
        std::printf("Time Control: %d moves in %.2f secs\n", movesLeft[WHITE],
                    double(60 * tcMinutes));
    std::printf("Fischer increment of %g seconds\n", double(tcIncrement));
}

void RestartClocks() {
    if (!TestEngineFlag(TIME_CONTROL)) return;
    reportedClockPending = 0;
    if (tcMinutes == 0) {
        // Only the increment: the first move has one to spend.
        timeLeft[WHITE] = timeLeft[BLACK] = tcIncrement;
        StartTurnClock();
        return;
    }
    int left = tcMoves - (historyTop + 1) / 2;
    // Late in a game the moves already played may pass the control: count
    // the moves left in the control now running.
    if (left <= 0) left = tcMoves - ((historyTop + 1) / 2) % tcMoves;
    movesLeft[WHITE] = movesLeft[BLACK] = left;
    timeLeft[WHITE] = timeLeft[BLACK] = 60 * tcMinutes;
    StartTurnClock();
}

// Interfaces send fractions of a second (st 0.5). The search keeps a tenth
// of the time in hand; in xboard mode the time is a hard limit, otherwise a
// search in trouble may go on to four times its normal time.
void CmdSt() {
    double seconds = 0;
    if (!ReadDecimal(inputToken[1], 0.01, 86400, &seconds)) {
        std::printf("Usage: st SECONDS (0.01 to 86400, fractions allowed)\n");
        return;
    }
    tcIncrement = float(seconds);
    suddenDeath = 0;
    searchTime = float(seconds) * 0.9f;
    ClearEngineFlag(TIME_CONTROL);
}

void CmdTime() {
    long long centiseconds = 0;
    if (!ReadNumber(inputToken[1], -1000000000LL, 1000000000LL, &centiseconds)) {
        std::printf("Usage: time CENTISECONDS\n");
        return;
    }
    // Sent just before the engine is to move: after the opponent's move
    // arrives (then the engine is the side not to move) or before "go".
    // The search takes reportedClock for its own side when it starts.
    timeLeft[board.sideToMove ^ 1] = float(centiseconds) / 100.0f;
    reportedClock = float(centiseconds) / 100.0f;
    reportedClockPending = 1;
}

void CmdRating() {
    myRating = ReadLoose(inputToken[1]);
    opponentRating = ReadLoose(inputToken[2]);
    std::fprintf(engineOutput, "my rating = %d, opponent rating = %d\n", myRating, opponentRating);
    bookPreferCount = 2;
}

void CmdXboard() {
    if (MatchWord(inputToken[1], "off")) {
        ClearEngineFlag(XBOARD);
        lowerCasePromotion = false;
        return;
    }
    SetEngineFlag(XBOARD);
    lowerCasePromotion = true;
    // An interface gets the whole engine: the book too, unless told otherwise.
    if (!bookModeChosen) bookMode = BOOK_MODE_PREFER;
    moveOverhead = float(INTERFACE_MOVE_OVERHEAD_MS) / 1000.0f;
}

void SetHashMegabytes(int mb) {
    CalcHashSize(static_cast<long long>(mb) * 1048576 /
                 static_cast<long long>(2 * sizeof(TranspositionEntry)));
    AllocateTables();
}

// xboard's "cores N": the threads every later search uses.
void CmdCores() {
    long long cores = 0;
    if (!ReadNumber(inputToken[1], 1, MAX_SEARCH_THREADS, &cores)) {
        std::printf(TestEngineFlag(XBOARD) ? "Error (cores must be 1 to %d): %s\n"
                                           : "Cores must be 1 to %d, not %s\n",
                    MAX_SEARCH_THREADS, inputToken[1]);
        return;
    }
    SetSearchThreads(int(cores));
    if (!TestEngineFlag(XBOARD))
        std::printf("Searching on %d thread%s.\n", searchThreads, searchThreads == 1 ? "" : "s");
}

// xboard's "memory N": the tables' share of N megabytes (the pawn tables are
// fixed and small).
void CmdMemory() {
    long long mb = 0;
    if (!ReadNumber(inputToken[1], 1, MAX_HASH_MEGABYTES, &mb)) {
        std::printf(TestEngineFlag(XBOARD) ? "Error (memory must be 1 to %d megabytes): %s\n"
                                           : "Memory must be 1 to %d megabytes, not %s\n",
                    MAX_HASH_MEGABYTES, inputToken[1]);
        return;
    }
    SetHashMegabytes(int(mb));
}
