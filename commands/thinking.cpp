#include "commands/thinking.h"

#include <initializer_list>

#include "position/makemove.h"
#include "search/driver.h"
#include "search/flags.h"

namespace {

// Longer than any analysis: the search never stops for time.
constexpr float ENDLESS_SECONDS = 1.0e9f;

}  // namespace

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
        SetEngineFlag(GAME_OVER);
    else
        ClearEngineFlag(GAME_OVER);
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
