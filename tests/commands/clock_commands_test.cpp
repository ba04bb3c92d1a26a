// Clocks and counters as the commands leave them for the search: fixed time
// per move, table size, take-backs and their time, the time control under an
// interface, and a set-up position's half-move clock and move number.
#include <algorithm>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "commands/console.h"
#include "engine_fixture.h"
#include "position/makemove.h"
#include "commands/thinking.h"
#include "search/driver.h"
#include "search/game_limits.h"
#include "search/hashtable.h"
#include "search/timecontrol.h"

namespace {

class ClockCommandsTest : public EngineTest {
   protected:
    void SetUp() override {
        EngineTest::SetUp();
        searchesSinceBook = 10;
    }
    void TearDown() override {
        pollHook = nullptr;
        ClearEngineFlag(TIME_CONTROL);
    }

    // The engine's move after one iteration, played as the console plays it.
    static void MoveAfterOneIteration() {
        pollHook = [] { return 1; };
        CapturedStdout([] {
            const SearchResult result = Think(GameLimits(board.sideToMove));
            PlayEngineMove(result);
        });
        pollHook = nullptr;
    }
    // The time the next search of the side to move plans.
    static TimePlan NextPlan() {
        return PlanSearchTime(GameLimits(board.sideToMove), board.sideToMove);
    }
};

TEST_F(ClockCommandsTest, FixedTimeTakesFractionsOfASecond) {
    struct Case {
        const char* line;
        float searchTime;
    } cases[] = {
        {"st 1.0", 0.9f}, {"st 0.5", 0.45f}, {"st 10", 9.0f}, {"st 2.25", 2.025f}, {"st 1e1", 9.0f},
    };
    for (const Case& c : cases) {
        SetEngineFlag(TIME_CONTROL);
        EXPECT_EQ(Output(c.line), "") << c.line;
        EXPECT_FLOAT_EQ(searchTime, c.searchTime) << c.line;
        EXPECT_FALSE(TestEngineFlag(TIME_CONTROL)) << c.line;
    }
    for (const char* line :
         {"st 0", "st 0.0", "st -1.5", "st 1.0x", "st .", "st nan", "st inf", "st 1e9"}) {
        searchTime = 5;
        EXPECT_NE(Output(line).find("Usage: st"), std::string::npos) << line;
        EXPECT_FLOAT_EQ(searchTime, 5) << line;
    }
}

// Interfaces expect a fixed time per move to be kept; at the console a
// search in trouble may take up to four times as long.
TEST_F(ClockCommandsTest, FixedTimeIsAHardLimitOnlyUnderAnInterface) {
    for (bool xboard : {false, true}) {
        SetUp();
        if (xboard) SetEngineFlag(XBOARD);
        Run("st 2");
        const TimePlan plan = NextPlan();
        EXPECT_FLOAT_EQ(plan.normal, 1.8f) << xboard;
        EXPECT_FLOAT_EQ(plan.hard, xboard ? 1.8f : 7.2f) << xboard;
    }
}

TEST_F(ClockCommandsTest, HashsizeRoundsDownToAPowerOfTwoOfAtLeast1024) {
    const int before = hashSize;
    struct Case {
        const char* line;
        int entries;
    } cases[] = {{"hashsize 0", 1024}, {"hashsize 1500", 1024}, {"hashsize 5000", 4096}};
    for (const Case& c : cases) {
        std::string out = Output(c.line);
        EXPECT_EQ(hashSize, c.entries) << c.line;
        EXPECT_EQ(out.find("out of Range"), std::string::npos) << c.line << ": " << out;
    }
    CalcHashSize(before);
    AllocateTables();
}

// Every move, the player's as well as the engine's, is charged to its
// side's clock with the time it took; undo gives back exactly that.
TEST_F(ClockCommandsTest, UndoGivesBackExactlyTheTimeEachMoveTook) {
    Run("level 40 5 0");
    Run("go");
    MoveAfterOneIteration();
    ASSERT_EQ(historyTop, 0);
    const float engineTime = gameHistory[0].elapsed;
    EXPECT_FLOAT_EQ(timeLeft[WHITE], 300.0f - engineTime);
    EXPECT_EQ(movesLeft[WHITE], 39);

    // A figure left in the entry by an earlier game must not come back.
    gameHistory[1].elapsed = 1.8f;
    usleep(20000);
    ASSERT_EQ(Run("e7e5"), 0);
    ASSERT_EQ(historyTop, 1);
    const float playerTime = gameHistory[1].elapsed;
    EXPECT_GT(playerTime, 0.01f);
    EXPECT_LT(playerTime, 1.8f);
    EXPECT_FLOAT_EQ(timeLeft[BLACK], 300.0f - playerTime);
    EXPECT_EQ(movesLeft[BLACK], 39);

    Run("undo");
    EXPECT_FLOAT_EQ(timeLeft[BLACK], 300.0f);
    EXPECT_EQ(movesLeft[BLACK], 40);
    Run("undo");
    EXPECT_FLOAT_EQ(timeLeft[WHITE], 300.0f);
    EXPECT_EQ(movesLeft[WHITE], 40);
    EXPECT_EQ(historyTop, -1);
}

// Under xboard the control ends with the move numbered like it, however the
// game began, and one move never plans more than its share of the budget.
TEST_F(ClockCommandsTest, XboardCountsMovesToTheControlByMoveNumber) {
    struct Case {
        const char* fen;
        const char* firstMove;  // played by the interface's side first, or null
        int staleCount;         // what counting the engine's own moves would say
        int movesToGo;          // by the game's move numbers
        const char* what;
    } cases[] = {
        {"4k3/pp6/8/8/8/8/PP6/4K3 w - - 0 41", nullptr, 1, 40, "the first move after the control"},
        {"4k3/pp6/8/8/8/8/PP6/4K3 b - - 0 1", "a7a6", 40, 39,
         "Black moved first: White's first move is move 2"},
        {"4k3/pp6/8/8/8/8/PP6/4K3 w - - 0 40", nullptr, 5, 1, "the last move of the control"},
        {"4k3/pp6/8/8/8/8/PP6/4K3 b - - 0 80", nullptr, 3, 1, "Black's move 80"},
        {"4k3/pp6/8/8/8/8/PP6/4K3 b - - 0 95", nullptr, 3, 26, "Black's move 95"},
    };
    for (const Case& c : cases) {
        SetUp();
        SetEngineFlag(XBOARD);
        Run("level 40 0:20 0");
        Run(std::string("setboard ") + c.fen);
        if (c.firstMove) {
            ASSERT_EQ(Run(c.firstMove), 0) << c.what;
        }
        searchesSinceBook = 10;
        int side = board.sideToMove;
        movesLeft[side] = c.staleCount;
        timeLeft[side] = 22.5f;
        const TimePlan plan = NextPlan();
        // 22.5 s less the 1 s reserve and the 0.1 s overhead; a move may
        // plan half of that, the last of a control four fifths.
        const float budget = 21.4f;
        float cap = c.movesToGo == 1 ? budget * 0.8f : budget / 2;
        float share = budget / float(c.movesToGo) - 0.1f;  // each move pays the overhead
        EXPECT_FLOAT_EQ(plan.normal, std::min(share, cap)) << c.what;
        EXPECT_LE(plan.hard, cap) << c.what;
    }
}

// The FEN's half-move clock counts toward the fifty-move rule, and its move
// number goes on in the game's numbering.
TEST_F(ClockCommandsTest, SetboardKeepsTheHalfMoveClockAndTheMoveNumber) {
    struct Case {
        const char* fen;
        std::vector<const char*> moves;
        int end;
        const char* what;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/R3K3 w - - 98 40", {"a1a2", "e8d7"}, END_FIFTY_MOVES, "98 and two"},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 97 40", {"a1a2", "e8d7"}, END_NONE, "97 and two"},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 98 40", {"a1a2"}, END_NONE, "98 and one"},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 40", {"a1a2", "e8d7"}, END_NONE, "a fresh clock"},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 150 40", {"a1a2"}, END_FIFTY_MOVES, "past one hundred"},
        {"4k3/7p/8/8/8/8/8/R3K3 w - - 99 40", {"a1a2", "h7h6"}, END_NONE, "a pawn move resets"},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 98", {"a1a2", "e8d7"}, END_NONE, "no move number: no clock"},
        {"4k3/8/8/8/8/8/8/R3K3 w - - bm Ra2; id 98 40;",
         {"a1a2", "e8d7"},
         END_NONE,
         "EPD operations are no clock"},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 60 40",
         {"a1a2", "e8d7", "a2a1", "d7e8", "a1a2", "e8d7", "a2a1", "d7e8"},
         END_REPETITION,
         "repetitions reach back to the set-up"},
    };
    for (const Case& c : cases) {
        Run(std::string("setboard ") + c.fen);
        for (const char* move : c.moves) ASSERT_EQ(Run(move), 0) << c.what << ": " << move;
        EXPECT_EQ(ChessRulesEnd(), c.end) << c.what;
    }

    // Undo goes back into the clock the FEN gave.
    Run("setboard 4k3/8/8/8/8/8/8/R3K3 w - - 98 40");
    Run("a1a2");
    Run("e8d7");
    Run("undo");
    EXPECT_EQ(ChessRulesEnd(), END_NONE);
    Run("e8e7");
    EXPECT_EQ(ChessRulesEnd(), END_FIFTY_MOVES);

    Run("setboard 4k3/8/8/8/8/8/8/R3K3 b - - 0 17");
    Run("e8d7");
    Run("a1a2");
    Run("d7e8");
    EXPECT_EQ(Output("show game"),
              "      White   Black\n"
              " 17.          Kd7    \n"
              " 18.  Ra2     Ke8    \n"
              "\n");
}

}  // namespace
