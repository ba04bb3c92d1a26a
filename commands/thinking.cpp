#include "commands/thinking.h"

#include <cstring>
#include <initializer_list>

#include "position/makemove.h"
#include "search/driver.h"
#include "search/flags.h"
#include "search/search.h"

// Longer than any analysis: the search never stops for time.
static constexpr float ENDLESS_SECONDS = 1.0e9f;
// Characters of moves on one thinking line before it wraps.
static constexpr int VARIATION_LINE_WIDTH = 31;

void SaveBeforeSearch(SearchRecord& record) {
    record.historyTop = historyTop;
    for (int side : {WHITE, BLACK}) {
        record.timeLeft[side] = timeLeft[side];
        record.movesLeft[side] = movesLeft[side];
    }
    record.gameOver = TestEngineFlag(GAME_OVER);
    record.searchesSinceBook = searchesSinceBook;
}

Move TakeBackSearch(const SearchRecord& record) {
    Move move = 0;
    if (historyTop == record.historyTop + 1) {
        move = gameHistory[historyTop].move;
        Move copy = move;
        UndoMove(board.sideToMove, &copy);
    }
    for (int side : {WHITE, BLACK}) {
        timeLeft[side] = record.timeLeft[side];
        movesLeft[side] = record.movesLeft[side];
    }
    if (record.gameOver)
        DeclareGameOver();
    else
        ReopenGame();
    searchesSinceBook = record.searchesSinceBook;
    return move;
}

Move AnalysePosition() {
    const int depth = searchDepth;
    const float time = searchTime, maxTime = maxSearchTime;
    const bool clock = TestEngineFlag(TIME_CONTROL);
    const int16_t book = bookMode;
    searchDepth = 0;
    searchTime = maxSearchTime = ENDLESS_SECONDS;
    ClearEngineFlag(TIME_CONTROL);
    bookMode = 0;

    SearchRecord record;
    SaveBeforeSearch(record);
    Iterate();
    Move move = TakeBackSearch(record);

    searchDepth = depth;
    searchTime = time;
    maxSearchTime = maxTime;
    if (clock) SetEngineFlag(TIME_CONTROL);
    bookMode = book;
    return move;
}

int MateMoves(int score) {
    return score > 0 ? (-MATED_SCORE - score) / 2 : (score - MATED_SCORE) / 2;
}

void WriteThinkingHeader(FILE* out, const ThinkingLine& line) {
    const char marker = char(line.kind);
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

void WriteThinkingVariation(FILE* out, const ThinkingLine& line, bool wrap) {
    int printed = 0;
    for (int i = 0; i < line.pvLength; ++i) {
        if (wrap && i > 0 && printed > VARIATION_LINE_WIDTH) {
            std::fprintf(out, "\n\t\t\t\t");
            printed = 0;
        }
        std::fprintf(out, " %s", line.pvSan[i]);
        printed += int(std::strlen(line.pvSan[i])) + 1;
    }
    std::fprintf(out, "\n");
}
