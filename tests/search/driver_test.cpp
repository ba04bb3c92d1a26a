// The search as the game uses it: mates found at fixed depth, the end of the
// game, repetitions, stopping, the fixed limits and the thinking output.
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <regex>
#include <vector>

#include "commands/lifecycle.h"
#include "search/game_reset.h"
#include "search/search_state.h"
#include "search/threads.h"
#include "search_fixture.h"

namespace {

// Legal moves of the side to move at ply, into ply's list.
int Legal(int ply) {
    moveListStart[ply + 1] = moveListStart[ply];
    GenerateAllMoves(ply);
    RemoveIllegalMoves(ply);
    return int(moveListStart[ply + 1] - moveListStart[ply]);
}

bool IsMated(int ply) { return Legal(ply) == 0 && InCheck(board.sideToMove); }

// Exhaustive check, independent of the search: can the side to move force
// mate within n moves? Uses the move lists from ply on.
bool CanMateWithin(int n, int ply) {
    int count = Legal(ply);
    for (int i = 0; i < count; i++) {
        Move m = moveListStart[ply][i].move;
        int s = board.sideToMove;
        DoMove(s, &m);
        bool forced = true;
        int replies = Legal(ply + 1);
        if (replies == 0) {
            forced = InCheck(board.sideToMove);
        } else if (n == 1) {
            forced = false;
        } else {
            for (int j = 0; j < replies && forced; j++) {
                Move r = moveListStart[ply + 1][j].move;
                int o = board.sideToMove;
                DoMove(o, &r);
                forced = CanMateWithin(n - 1, ply + 2);
                UndoMove(o ^ 1, &r);
                Legal(ply + 1);  // the list was reused below
            }
        }
        UndoMove(s ^ 1, &m);
        if (forced) return true;
        Legal(ply);
    }
    return false;
}

}  // namespace

class PlayTest : public SearchTest {
   protected:
    static bool IsLegalMoveOfStart(Move move) {
        NewGame();
        ClearGameState();
        return IsLegalHere(move);
    }
};

TEST_F(PlayTest, MatesAreFoundAtFixedDepth) {
    struct Case {
        const char* fen;
        int moves;
    };
    const Case cases[] = {
        {"7k/8/6K1/8/8/8/8/5Q2 w - - 0 1", 1},
        {"k7/8/2K5/8/8/8/8/7R w - - 0 1", 2},
        {"7r/8/8/8/8/2k5/8/K7 b - - 0 1", 2},
        {"k7/8/8/3K4/8/8/8/7R w - - 0 1", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        Position(c.fen);
        // The position really is a mate in exactly that many moves.
        moveListStart[10] = moveStack + 400;
        ASSERT_TRUE(CanMateWithin(c.moves, 10));
        if (c.moves > 1) {
            ASSERT_FALSE(CanMateWithin(c.moves - 1, 10));
        }
        Position(c.fen);

        searchDepth = 2 * c.moves + 3;
        Iterate();
        // Found by depth 2n - 1 or soon after (the lone-king evaluation and
        // the pruning rules may hide it for an iteration), ending the deepening.
        EXPECT_EQ(searchState.previousScore, 32769 - 2 * c.moves);
        EXPECT_GE(searchState.iterationDepth, 2 * c.moves - 1);
        EXPECT_LE(searchState.iterationDepth, 2 * c.moves + 1);
        ASSERT_EQ(historyTop, 0);
        // The move played keeps the mate on course.
        if (c.moves == 1) {
            EXPECT_TRUE(IsMated(1));
        } else {
            int replies = Legal(1);
            ASSERT_GT(replies, 0);
            for (int j = 0; j < replies; j++) {
                Move r = moveListStart[1][j].move;
                DoMove(board.sideToMove, &r);
                moveListStart[10] = moveStack + 400;
                EXPECT_TRUE(CanMateWithin(c.moves - 1, 10));
                UndoMove(board.sideToMove, &r);
                Legal(1);
            }
        }
    }
}

TEST_F(PlayTest, TheEndOfTheGameIsReportedOnceWithHowAndWho) {
    struct Case {
        const char* fen;
        GameEndKind how;
        int loser;
        bool beforeMove;
        int historyTopAfter;
    };
    const Case cases[] = {
        // Nothing to move, no check.
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", GameEndKind::STALEMATE, BLACK, true, -1},
        // Checkmated before moving.
        {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", GameEndKind::CHECKMATE, BLACK, true, -1},
        // Mates with its move.
        {"7k/8/6K1/8/8/8/8/5Q2 w - - 0 1", GameEndKind::CHECKMATE, BLACK, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        Position(c.fen);
        gameEnds().clear();
        searchDepth = 3;
        Iterate();
        EXPECT_TRUE(TestEngineFlag(GAME_OVER));
        ASSERT_EQ(gameEnds().size(), 1u);
        EXPECT_EQ(gameEnds()[0].how, c.how);
        EXPECT_EQ(gameEnds()[0].loser, c.loser);
        EXPECT_EQ(gameEnds()[0].beforeMove, c.beforeMove);
        EXPECT_EQ(historyTop, c.historyTopAfter);
    }
    // A game already over is not reported again.
    Position("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1");
    DeclareGameOver();
    gameEnds().clear();
    Iterate();
    EXPECT_TRUE(gameEnds().empty());
    // A game going on is not reported at all.
    Position("7k/8/6K1/8/8/8/8/5Q2 w - - 0 1");
    gameEnds().clear();
    searchDepth = 2;
    Play({"f1f2"});
    Iterate();
    EXPECT_TRUE(gameEnds().empty());
    EXPECT_FALSE(TestEngineFlag(GAME_OVER));
}

// White's king and queen against the bare king; the kings shuffle to repeat.
constexpr const char* SHUFFLE_FEN = "7k/8/8/8/8/8/8/K1Q5 b - - 0 1";

TEST_F(PlayTest, RepetitionsInsideTheSearchScoreZero) {
    // Black, a queen down, takes the repetition: one earlier occurrence is a draw.
    Position(SHUFFLE_FEN);
    Play({"h8g8", "a1b1", "g8h8", "b1a1"});
    searchDepth = 3;
    Iterate();
    EXPECT_EQ(gameHistory[historyTop].move & MOVE_KEY_MASK, MakeMove(63, 62));  // Kg8
    EXPECT_EQ(searchState.previousScore, 0);
    EXPECT_GT(searchState.repetitionsFound, 0u);
    EXPECT_FALSE(TestEngineFlag(GAME_OVER));

    // White, a queen up, steers clear of it.
    Position("7k/8/8/8/8/8/8/K1Q5 w - - 0 1");
    Play({"a1b1", "h8g8", "b1a1", "g8h8"});
    Iterate();
    EXPECT_NE(gameHistory[historyTop].move & MOVE_KEY_MASK, MakeMove(0, 1));  // Kb1
    EXPECT_GT(searchState.previousScore, 500);
}

TEST_F(PlayTest, ThirdOccurrenceAfterTheMoveIsADraw) {
    Position(SHUFFLE_FEN);
    Play({"h8g8", "a1b1", "g8h8", "b1a1", "h8g8", "a1b1", "g8h8", "b1a1"});
    searchDepth = 3;
    Iterate();
    EXPECT_EQ(gameHistory[historyTop].move & MOVE_KEY_MASK, MakeMove(63, 62));
    EXPECT_EQ(RepetitionCount(), 2);
    ASSERT_EQ(gameEnds().size(), 1u);
    EXPECT_EQ(gameEnds()[0].how, GameEndKind::DRAW_RULE);
    EXPECT_FALSE(gameEnds()[0].beforeMove);
    EXPECT_TRUE(TestEngineFlag(GAME_OVER));
}

// Counts the interrupts the host hears; raises one from the first poll.
int interruptsHeard = 0;
int pollsSeen = 0;
void HearInterrupt() { ++interruptsHeard; }
int InterruptAtFirstPoll() {
    if (++pollsSeen == 1) std::raise(SIGINT);
    return 0;
}

TEST_F(PlayTest, AnInterruptStopsTheSearchAtItsNextPollAndReachesTheHostOnce) {
    InstallInterruptHandler();
    interruptHook = HearInterrupt;
    interruptsHeard = pollsSeen = 0;
    pollHook = InterruptAtFirstPoll;
    Position("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 1");
    searchTime = 1.0e6f;  // only the interrupt ends it
    Iterate();
    EXPECT_EQ(interruptsHeard, 1);
    EXPECT_EQ(pollsSeen, 2);   // the next poll took it
    EXPECT_EQ(historyTop, 0);  // the best move so far is played
    EXPECT_FALSE(TakeInterrupt());

    // One that came between searches reaches the host and stops nothing.
    pollHook = nullptr;
    interruptsHeard = 0;
    Position("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 1");
    std::raise(SIGINT);
    searchDepth = 3;
    Iterate();
    EXPECT_EQ(interruptsHeard, 1);
    EXPECT_EQ(searchState.iterationDepth, 3);
    EXPECT_FALSE(TakeInterrupt());
    interruptHook = nullptr;
}

TEST_F(PlayTest, ASingleLegalMoveIsPlayedWithoutSearching) {
    Position("7k/8/8/8/8/8/6r1/7K w - - 0 1");  // only Kxg2
    bookMode = 1;
    searchesSinceBook = 0;
    FILE* log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    engineOutput = log;
    EngineFlags = USE_HASH | USE_NULL;  // statistics are printed outside the machine protocol
    Iterate();
    EXPECT_EQ(gameHistory[0].move & MOVE_KEY_MASK, MakeMove(7, 14));
    EXPECT_EQ(searchState.iterationDepth, 0);
    EXPECT_EQ(searchesSinceBook, 1);  // the book was asked and had nothing

    std::rewind(log);
    std::string text;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, log)) text.append(buffer, n);
    std::fclose(log);
    engineOutput = stdout;
    const char* expected[] = {
        "Rate=0 Nodes=[0/0/0] GenCnt=",
        "Eval=[0/0] RptCnt=0 NullCut=0 FutlCut=0\n",
        "Ext: Chk=0 Recap=0 Pawn=0 OneRep=0 Horz=0 Mate=0 KThrt=0\n",
        "Material=[0/0 : 0/0] Lazy=[150/150] MaxPosnScore=[150/150]\n",
        "Hash: Success=0% Collision=0% Pawn=0%\n",
        "\nMy move is : Kxg2\n",
    };
    for (const char* line : expected) EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST_F(PlayTest, FixedDepthIgnoresTheClockAndPollsBetweenIterations) {
    static int polls;
    polls = 0;
    pollHook = [] { return ++polls, 0; };
    searchDepth = 3;
    searchTime = 0.0f;  // would stop at once if the clock applied
    Iterate();
    EXPECT_EQ(searchState.iterationDepth, 3);
    EXPECT_EQ(polls, 2);  // not after the last iteration
    EXPECT_TRUE(IsLegalMoveOfStart(gameHistory[0].move));
}

TEST_F(PlayTest, AHeldButtonStopsAfterTheIteration) {
    pollHook = [] { return 1; };
    Iterate();
    EXPECT_EQ(searchState.iterationDepth, 1);
    EXPECT_EQ(historyTop, 0);
    EXPECT_TRUE(IsLegalMoveOfStart(gameHistory[0].move));
}

TEST_F(PlayTest, TheInputIsLookedAtInsideIterationsWithoutChangingTheSearch) {
    const char* fen = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 1";
    static int polls;
    struct Run {
        uint64_t nodes;
        Move move;
    };
    auto search = [&](int (*hook)()) {
        Position(fen);
        polls = 0;
        pollHook = hook;
        searchDepth = 5;
        Iterate();
        return Run{uint64_t(searchState.nodeCount) + searchState.quiesceNodeCount,
                   gameHistory[0].move};
    };
    Run quiet = search(nullptr);
    Run watched = search([] { return ++polls, 0; });
    EXPECT_EQ(watched.nodes, quiet.nodes);
    EXPECT_EQ(watched.move, quiet.move);
    // Every INPUT_CHECK_NODES nodes, not only the four times between iterations.
    EXPECT_GE(uint64_t(polls), quiet.nodes / INPUT_CHECK_NODES);
    EXPECT_GT(polls, 4);

    // A stop asked at the first look ends the search there, with a legal move.
    Position(fen);
    pollHook = [] { return 1; };
    searchDepth = 30;
    Iterate();
    EXPECT_LT(uint64_t(searchState.nodeCount) + searchState.quiesceNodeCount,
              uint64_t(4 * INPUT_CHECK_NODES));
    ASSERT_EQ(historyTop, 0);
    Move played = gameHistory[0].move;
    UndoMove(board.sideToMove, &played);
    EXPECT_TRUE(IsLegalHere(played));
}

TEST_F(PlayTest, ASearchStoppedByTheClockPlaysALegalMove) {
    Position("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 1");
    const uint64_t before = hashKey;
    searchState.rootBestMove = MakeMove(0, 63);  // left over from elsewhere: must not be played
    searchTime = 0.02f;
    Iterate();
    ASSERT_EQ(historyTop, 0);
    Move played = gameHistory[0].move;
    EXPECT_GT(gameHistory[0].elapsed, 0.0f);
    UndoMove(board.sideToMove, &played);
    EXPECT_EQ(hashKey, before);
    EXPECT_TRUE(IsLegalHere(played));
}

// With a few men the iterations cost next to nothing: time alone would let
// the depth run past the per-ply arrays long before the clock ends it.
TEST_F(PlayTest, DeepeningStopsWhereThePerPlyArraysEnd) {
    const char* fens[] = {
        "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
        "4kb2/8/8/8/8/8/8/2B1K3 b - - 0 1",
        "4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1",
    };
    for (const char* fen : fens) {
        Position(fen);
        searchTime = 3.0f;
        Iterate();
        EXPECT_LE(searchState.iterationDepth, MAX_ITERATION_DEPTH) << fen;
        EXPECT_EQ(historyTop, 0) << fen;
    }
}

// Scores already near the top of the range: rewards halve them all instead
// of wrapping them negative.
TEST_F(PlayTest, HistoryScoresNeverOverflow) {
    Position("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 1");
    const int32_t nearTop = INT32_MAX - 100;
    for (auto& colour : searchState.historyScore)
        for (int32_t& entry : colour) entry = nearTop;
    searchDepth = 5;
    searchState.iterationDepth = 5;
    searchState.rootBestScore = NO_ROOT_SCORE;
    GenerateLegalMoves(1);  // the root's list, which ply 2's list follows
    AlphaBeta(2, 5, -INFINITE_SCORE, INFINITE_SCORE, PV_NODE);
    for (const auto& colour : searchState.historyScore)
        for (int32_t entry : colour) {
            ASSERT_GE(entry, 0);
            ASSERT_LT(entry, nearTop);
        }
}

TEST_F(PlayTest, TableAndNullMoveFollowTheirFlags) {
    const char* fen = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 1";
    struct Case {
        uint32_t flags;
        bool probes, nullMoves;
    };
    const Case cases[] = {
        {XBOARD | USE_HASH | USE_NULL, true, true},
        {XBOARD | USE_NULL, false, true},
        {XBOARD | USE_HASH, true, false},
    };
    for (const Case& c : cases) {
        Position(fen);
        EngineFlags = c.flags;
        searchDepth = 5;
        Iterate();
        EXPECT_EQ(searchState.hashProbes > 0 && searchState.hashStores > 0, c.probes) << c.flags;
        if (!c.probes) {
            EXPECT_EQ(searchState.hashProbes + searchState.hashStores, 0u);
        }
        EXPECT_EQ(searchState.nullCutoffs > 0, c.nullMoves) << c.flags;
    }
}

TEST_F(PlayTest, NodesPastTheFixedLimitsAreScoredWhereTheyStand) {
    Position("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 1");
    const int eval = EvaluatePosition(-32767, 32767);
    EXPECT_EQ(AlphaBeta(MAX_PLY, 4, -INFINITE_SCORE, INFINITE_SCORE, ALL_NODE), eval);
    EXPECT_EQ(QuiescenceSearch(MAX_PLY, -32767, 32767), eval);

    // No room left in the move stack below this node.
    moveListStart[3] = moveStack + MOVE_STACK_SIZE - 10;
    EXPECT_EQ(AlphaBeta(3, 4, -INFINITE_SCORE, INFINITE_SCORE, ALL_NODE), eval);
    EXPECT_EQ(QuiescenceSearch(3, -32767, 32767), eval);
}

TEST_F(PlayTest, ANearlyFullHistoryLimitsTheSearch) {
    const char* fen = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 1";
    // Room for the move and one more: the search runs, shallow, and plays.
    Position(fen);
    historyTop = lastIrreversible = HISTORY_SIZE - 3;
    searchDepth = 4;
    Iterate();
    EXPECT_EQ(historyTop, HISTORY_SIZE - 2);
    EXPECT_FALSE(TestEngineFlag(GAME_OVER));

    // No room: nothing is played and the game stops with a message.
    Position(fen);
    historyTop = lastIrreversible = HISTORY_SIZE - 2;
    Iterate();
    EXPECT_EQ(historyTop, HISTORY_SIZE - 2);
    EXPECT_TRUE(TestEngineFlag(GAME_OVER));
    EXPECT_STRNE(messageText, "");
    ASSERT_EQ(gameEnds().size(), 1u);
    EXPECT_EQ(gameEnds()[0].how, GameEndKind::HISTORY_FULL);
    historyTop = -1;
    lastIrreversible = 0;
}

TEST_F(PlayTest, ANearlyFullMoveStackLimitsTheSearch) {
    Position("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 1");
    moveListStart[1] = moveStack + MOVE_STACK_SIZE - MOVE_LIST_RESERVE - 60;
    searchDepth = 5;
    Iterate();
    EXPECT_EQ(historyTop, 0);
    moveListStart[1] = moveStack;
}

TEST_F(PlayTest, ThinkingLinesAreTyped) {
    // Depth, kind, the mate score, the nodes and the variation up to the
    // mate, in moves and in SAN; the played move is a message of its own kind.
    Position("k7/8/2K5/8/8/8/8/7R w - - 0 1");
    EngineFlags = XBOARD | USE_HASH | USE_NULL | POST;
    searchDepth = 3;
    Iterate();
    EXPECT_EQ(messageKind, MessageKind::MOVE_PLAYED);
    ASSERT_FALSE(thinkingLines().empty());
    const ThinkingLine& last = thinkingLines().back();
    EXPECT_EQ(last.kind, ThinkingKind::ITERATION);
    EXPECT_EQ(last.depth, 3);
    EXPECT_EQ((-MATED_SCORE - last.score) / 2, 2);  // mate with the second move
    EXPECT_GT(last.nodes, 0u);
    EXPECT_GE(last.seconds, 0.0);
    ASSERT_EQ(last.pvLength, 3);
    EXPECT_EQ(last.pv[0], gameHistory[historyTop].move);
    EXPECT_EQ(std::string(last.pvSan[2]).back(), '#') << last.pvSan[2];
    for (const ThinkingLine& line : thinkingLines()) {
        EXPECT_LE(line.depth, 3);
        // A bound names at most the move that failed high.
        if (line.kind == ThinkingKind::FAIL_LOW) {
            EXPECT_EQ(line.pvLength, 0);
        }
        if (line.kind == ThinkingKind::FAIL_HIGH) {
            EXPECT_EQ(line.pvLength, 1);
        }
    }

    // Without POST the host hears nothing.
    Position("k7/8/2K5/8/8/8/8/7R w - - 0 1");
    EngineFlags = XBOARD | USE_HASH | USE_NULL;
    thinkingLines().clear();
    Iterate();
    EXPECT_TRUE(thinkingLines().empty());
}

namespace {

using LimitsTest = PlayTest;

// xboard's sd caps the depth without lifting the clock: the tighter limit
// wins either way.
TEST_F(LimitsTest, TheDepthCapAndTheClockTheTighterWins) {
    depthLimit = 3;
    searchTime = maxSearchTime = 100.0f;
    Iterate();
    EXPECT_EQ(searchState.iterationDepth, 3);
    EXPECT_TRUE(IsLegalMoveOfStart(gameHistory[0].move));

    Position("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 1");
    depthLimit = 40;
    searchTime = maxSearchTime = 0.05f;
    Iterate();
    EXPECT_LT(searchState.iterationDepth, 20);
    EXPECT_GT(gameHistory[0].elapsed, 0.04f);
    EXPECT_LT(gameHistory[0].elapsed, 1.0f);
}

TEST_F(LimitsTest, ANodeBudgetStopsSoonAfterItAndTheFirstIterationAlwaysEnds) {
    const char* fen = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 1";
    for (unsigned long budget : {1000UL, 5000UL, 40000UL}) {
        Position(fen);
        searchTime = maxSearchTime = 100.0f;
        searchRequest.nodes = budget;
        Iterate();
        unsigned long nodes =
            static_cast<unsigned long>(searchState.nodeCount) + searchState.quiesceNodeCount;
        EXPECT_GE(nodes, budget) << budget;
        EXPECT_LE(nodes, budget + 300) << budget;
    }
    // One node asked: the first iteration still finishes, with a score.
    Position(fen);
    searchRequest.nodes = 1;
    static int iterations;
    iterations = 0;
    thinkingHook = [](const ThinkingLine& line) {
        if (line.kind == ThinkingKind::ITERATION) iterations++;
    };
    SetEngineFlag(POST);
    Iterate();
    EXPECT_EQ(iterations, 1);
    EXPECT_EQ(historyTop, 0);
    ClearSearchRequest();
}

TEST_F(LimitsTest, ARestrictedRootSearchesOnlyTheMovesAsked) {
    // White can take the queen; only the two rook moves are allowed, on one
    // thread and on several.
    const Move allowed[] = {MakeMove(0, 8), MakeMove(0, 1)};  // Ra2, Rb1
    for (int threads : {1, 3}) {
        SetSearchThreads(threads);
        Position("4k3/8/8/3q4/8/8/3R4/R3K3 w - - 0 1");
        searchRequest.rootMoveCount = 2;
        searchRequest.rootMoves[0] = allowed[0];
        searchRequest.rootMoves[1] = allowed[1];
        searchDepth = 4 + threads;
        Iterate();
        Move played = gameHistory[0].move & MOVE_KEY_MASK;
        EXPECT_TRUE(played == allowed[0] || played == allowed[1]) << played;
    }
    SetSearchThreads(1);
    // Moves of which none is legal here leave every move to the search.
    Position("4k3/8/8/3q4/8/8/3R4/R3K3 w - - 0 1");
    searchRequest.rootMoves[0] = searchRequest.rootMoves[1] = MakeMove(12, 36);
    Iterate();
    EXPECT_EQ(MoveTo(gameHistory[0].move), 35);  // Rxd5
    ClearSearchRequest();
}

// Several lines: each iteration shows the best root moves in order, each
// its own; the move played is the first line's, and one line is the
// ordinary search, node for node.
TEST_F(LimitsTest, SeveralLinesEachWithItsOwnMoveAndScore) {
    const char* fen = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 1";
    static std::vector<ThinkingLine> lines;
    lines.clear();
    thinkingHook = [](const ThinkingLine& line) {
        if (line.kind == ThinkingKind::ITERATION) lines.push_back(line);
    };
    SetEngineFlag(POST);
    Position(fen);
    searchDepth = 4;
    Iterate();
    const unsigned long single =
        static_cast<unsigned long>(searchState.nodeCount) + searchState.quiesceNodeCount;
    const Move singleMove = gameHistory[0].move;
    ASSERT_FALSE(lines.empty());
    for (const ThinkingLine& line : lines) EXPECT_EQ(line.multiPv, 1);

    NewGame();
    ClearGameState();
    Position(fen);
    lines.clear();
    multiPv = 3;
    searchDepth = 4;
    Iterate();
    ASSERT_EQ(lines.size(), 12u);  // three lines for each of four iterations
    for (int depth = 1; depth <= 4; depth++) {
        const ThinkingLine* row = &lines[size_t(3 * (depth - 1))];
        for (int k = 0; k < 3; k++) {
            EXPECT_EQ(row[k].depth, depth);
            EXPECT_EQ(row[k].multiPv, k + 1);
            ASSERT_GT(row[k].pvLength, 0);
            if (k > 0) {
                EXPECT_LE(row[k].score, row[k - 1].score) << depth;
            }
            for (int j = 0; j < k; j++) EXPECT_NE(row[k].pv[0], row[j].pv[0]) << depth;
        }
    }
    EXPECT_EQ(gameHistory[0].move, lines[9].pv[0]);
    multiPv = 1;

    // One line again: the same nodes and move as before.
    NewGame();
    ClearGameState();
    Position(fen);
    searchDepth = 4;
    Iterate();
    EXPECT_EQ(static_cast<unsigned long>(searchState.nodeCount) + searchState.quiesceNodeCount,
              single);
    EXPECT_EQ(gameHistory[0].move, singleMove);
}

// A pondering search ignores its time until the expected move comes; then
// it runs its planned time counted from that moment.
TEST_F(LimitsTest, PonderingWaitsForTheHitAndThenKeepsItsTime) {
    Position("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 1");
    static int polls;
    static TimeStamp hit;
    polls = 0;
    pollHook = [] {
        ++polls;
        if (polls < 4) {
            // Longer than the whole planned time, while pondering.
            struct timespec pause = {0, 40 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        } else if (polls == 4) {
            GetTime(&hit);
            PonderHit();
        }
        return 0;
    };
    searchTime = 0.1f;
    SetEngineFlag(PONDERING);
    TimeStamp start;
    GetTime(&start);
    Iterate();
    EXPECT_FALSE(TestEngineFlag(PONDERING));
    EXPECT_GE(polls, 4);
    double sinceHit = ElapsedSeconds(hit);
    EXPECT_GT(ElapsedSeconds(start), 0.12);
    EXPECT_LT(sinceHit, 1.0);
    // The time reported counts from the hit.
    EXPECT_LT(gameHistory[0].elapsed, float(sinceHit) + 0.01f);
}

}  // namespace
