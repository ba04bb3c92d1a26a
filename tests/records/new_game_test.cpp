#include <gtest/gtest.h>

#include "records/new_game.h"
#include "records/pgn.h"
#include "records_fixture.h"
#include "search/eval.h"
#include "search/flags.h"

namespace {

class NewGameTest : public RecordsTest {};

// A game loaded from a file starts from the same new game as the engine's
// own "new": the search's per-game settings go back to their defaults too.
TEST_F(NewGameTest, LoadingAGameStartsAWholeNewGame) {
    SetPgnText(&pgnTags.event, "Old", 3);
    computerSide = WHITE;
    searchDepth = 9;
    searchTime = 1.0f;
    ClearEngineFlag(USE_NULL);
    StartNewGame();
    EXPECT_EQ(pgnTags.event, nullptr);
    EXPECT_EQ(computerSide, BLACK);
    EXPECT_EQ(searchDepth, 0);
    EXPECT_EQ(searchTime, 5.0f);
    EXPECT_TRUE(TestEngineFlag(USE_NULL));
    EXPECT_EQ(historyTop, -1);
    EXPECT_EQ(board.material[WHITE], 4400);

    searchDepth = 9;
    Load("[Event \"Loaded\"]\n\n1. e4 e5 *\n");
    EXPECT_EQ(searchDepth, 0);
    EXPECT_STREQ(pgnTags.event, "Loaded");
    EXPECT_EQ(Moves(), "e4 e5");
}

}  // namespace
