/*
 * Plays the engine's move and remembers, keyed by the resulting hashKey, the reply its line
 * predicts, so ExpectedReply can offer it only while the position is unchanged. AnalysePosition
 * runs Think with the current depth cap, MultiPV, threads and post flag. The two Write functions
 * format one thinking line: first the header, then the variation.
 */
#include "commands/thinking.h"

#include <cstring>
#include <initializer_list>

#include "position/hooks.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "search/driver.h"
#include "search/flags.h"
#include "search/search.h"
#include "search/threads.h"

// Characters of moves on one thinking line before it wraps.
static constexpr int VARIATION_LINE_WIDTH = 31;

// The reply the line of the engine's last move expects, and the position
// it answers.
static Move expectedReply = 0;
// The hashKey right after the engine's move; any later move or edit changes it and voids
// expectedReply.
static uint64_t expectedKey = 0;

// True only when engine output goes to a stream other than stdout, so the move line is written
// just to that stream.
static bool LoggingToFile() { return engineOutput != nullptr && engineOutput != stdout; }

PlayedMove PlayEngineMove(const SearchResult& result) {
    const PlayedMove played = PlayMove(result.best, result.seconds, MoveAuthor::ENGINE);
    // A move that was not played leaves the previous expected reply and key as they were.
    if (!played.played) return played;
    expectedReply = result.ponder;
    expectedKey = hashKey;
    if (TestEngineFlag(XBOARD)) return played;
    if (!result.fromBook) PrintSearchStatistics();
    if (!TestEngineFlag(SOLVE)) ShowBoard();
    if (LoggingToFile()) {
        std::fprintf(engineOutput, "\nMy move is : %s\n", gameHistory[historyTop].san);
        std::fflush(engineOutput);
    }
    return played;
}

Move ExpectedReply() {
    if (expectedReply == 0 || expectedKey != hashKey) return 0;
    return FindLegalMove(expectedReply);
}

Move AnalysePosition() {
    SearchLimits limits;
    limits.depthCap = depthLimit;
    limits.multiPv = multiPv;
    limits.threads = searchThreads;
    limits.post = TestEngineFlag(POST);
    return Think(limits).best;
}

// Both signs give a positive count: with score = -MATED_SCORE - 6, (6)/2 = 3; with score =
// MATED_SCORE + 6, (6)/2 = 3.
int MateMoves(int score) {
    return score > 0 ? (-MATED_SCORE - score) / 2 : (score - MATED_SCORE) / 2;
}

void WriteThinkingHeader(FILE* out, const ThinkingLine& line) {
    const char marker = char(line.kind);
    // Scores beyond MATE_BOUND print as a mate count; the losing side's gets a minus before Mat.
    if (line.score > MATE_BOUND)
        std::fprintf(out, "%2d%c%7.2f  Mat%02d%10lu\t", line.depth, marker, line.seconds,
                     MateMoves(line.score), line.nodes);
    else if (line.score < -MATE_BOUND)
        std::fprintf(out, "%2d%c%7.2f -Mat%02d%10lu\t", line.depth, marker, line.seconds,
                     MateMoves(line.score), line.nodes);
    else
        std::fprintf(out, "%2d%c%7.2f%7d%10lu\t", line.depth, marker, line.seconds, line.score,
                     line.nodes);
}

void WriteThinkingVariation(FILE* out, const ThinkingLine& line, bool wrap, bool coordinates) {
    int printed = 0;
    for (int i = 0; i < line.pvLength; ++i) {
        // A wrap happens only once more than VARIATION_LINE_WIDTH characters are out, and never
        // before the first move.
        if (wrap && i > 0 && printed > VARIATION_LINE_WIDTH) {
            std::fprintf(out, "\n\t\t\t\t");
            printed = 0;
        }
        const char* text = coordinates ? MoveToCoordinates(line.pv[i]) : line.pvSan[i];
        std::fprintf(out, " %s", text);
        // The extra 1 counts the blank printed before each move.
        printed += int(std::strlen(text)) + 1;
    }
    std::fprintf(out, "\n");
}
