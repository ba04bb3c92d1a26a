// The search as its hosts use it: mates found at fixed depth, no move where
// there is none, repetitions, stopping, the limits, the book and the
// thinking output. Every search here goes through ThinkChecked, so each one
// also shows that Think leaves the game and the settings as it found them;
// the end of a game is the rules' word on the move the host then plays.
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "commands/thinking.h"
#include "position/rules.h"
#include "records/game.h"
#include "search_fixture.h"
#include "search/game_limits.h"
#include "search/search_state.h"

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

// A quiet middlegame with plenty to search.
constexpr const char* MIDDLEGAME_FEN =
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 1";

// White's king and queen against the bare king; the kings shuffle to repeat.
constexpr const char* SHUFFLE_FEN = "7k/8/8/8/8/8/8/K1Q5 b - - 0 1";

}  // namespace

using PlayTest = SearchTest;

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

        const SearchResult result = ThinkChecked(AtDepth(2 * c.moves + 3));
        // Found by depth 2n - 1 or soon after (the lone-king evaluation and
        // the pruning rules may hide it for an iteration), ending the deepening.
        EXPECT_EQ(result.score, MateIn(2 * c.moves));
        EXPECT_TRUE(result.scoreKnown);
        EXPECT_GE(result.depth, 2 * c.moves - 1);
        EXPECT_LE(result.depth, 2 * c.moves + 1);
        ASSERT_NE(result.best, 0);
        // The move found keeps the mate on course against every reply, and
        // the reply the line expects is one of them.
        Move best = result.best;
        DoMove(board.sideToMove, &best);
        if (c.moves == 1) {
            EXPECT_TRUE(IsMated(1));
            EXPECT_EQ(result.ponder, 0);
        } else {
            EXPECT_TRUE(IsLegalHere(result.ponder));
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

// The search finds no move where there is none and declares nothing; the
// rules judge the position before the search and the one the engine's move
// leaves when the host plays it.
TEST_F(PlayTest, TheRulesNotTheSearchEndTheGame) {
    struct Case {
        const char* fen;
        std::vector<const char*> before;  // game moves played first
        const char* best;                 // nullptr: no legal move; "": any
        GameEnd endBefore, endAfter;
        const char* what;
    };
    // Black's king comes to g8 once from h8 and once from h7: its third
    // arrival there is the first third occurrence of any position.
    const std::vector<const char*> shuffle = {"h8g8", "a1b1", "g8h7", "b1a1",
                                              "h7g8", "a1b1", "g8h8", "b1a1"};
    const Case cases[] = {
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", {}, nullptr, END_STALEMATE, END_NONE, "stalemated"},
        {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", {}, nullptr, END_WHITE_MATES, END_NONE, "mated"},
        {"7k/8/6K1/8/8/8/8/5Q2 w - - 0 1", {}, "f1f8", END_NONE, END_WHITE_MATES, "White mates"},
        {"8/8/8/8/8/1k6/7r/K7 b - - 0 1", {}, "h2h1", END_NONE, END_BLACK_MATES, "Black mates"},
        {SHUFFLE_FEN, shuffle, "h8g8", END_NONE, END_REPETITION, "the third occurrence"},
        {"7k/8/8/8/8/8/6r1/7K w - - 0 1", {}, "h1g2", END_NONE, END_MATERIAL, "bare kings"},
        {"7k/8/6K1/8/8/8/8/5Q2 w - - 0 1", {"f1f2"}, "", END_NONE, END_NONE, "going on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Position(c.fen);
        for (const char* move : c.before) Play({move});
        EXPECT_EQ(ChessRulesEnd(), c.endBefore);
        const SearchResult result = ThinkChecked(AtDepth(3));
        if (!c.best) {
            EXPECT_EQ(result.best, 0);
            EXPECT_EQ(result.ponder, 0);
            continue;
        }
        ASSERT_NE(result.best, 0);
        if (*c.best) {
            EXPECT_EQ(result.best & MOVE_KEY_MASK, M(c.best));
        }
        const int top = historyTop;
        const std::string coordinates = MoveToCoordinates(result.best);
        messages().clear();
        const PlayedMove played = PlayEngineMove(result);
        EXPECT_TRUE(played.played);
        EXPECT_EQ(played.result, c.endAfter);
        EXPECT_EQ(historyTop, top + 1);
        EXPECT_EQ(gameHistory[historyTop].move & MOVE_KEY_MASK, result.best & MOVE_KEY_MASK);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0].kind, MessageKind::MOVE_PLAYED);
        EXPECT_EQ(messages()[0].subject, coordinates);
    }
}

// Whatever the game's state and whatever the limits ask, the search hands
// the game back untouched (ThinkChecked): the clocks, a game already over,
// the book count, the message line, pondering, several lines and threads.
TEST_F(PlayTest, ThinkLeavesTheGameAsItFoundIt) {
    struct Case {
        const char* what;
        const char* fen;
        std::vector<const char*> before;
        void (*arrange)(SearchLimits& limits);
        bool answers;
    };
    const Case cases[] = {
        {"a clock running for both sides",
         MIDDLEGAME_FEN,
         {"h2h3", "a7a6"},
         [](SearchLimits& l) {
             SetEngineFlag(TIME_CONTROL);
             tcMoves = 40;
             timeLeft[WHITE] = 0.5f;
             timeLeft[BLACK] = 25.0f;
             movesLeft[WHITE] = movesLeft[BLACK] = 20;
             l.clock = true;
             l.time[WHITE] = 0.5f;
             l.time[BLACK] = 25.0f;
             l.movesToGo = 20;
             l.moveOverhead = 0.1f;
         },
         true},
        {"the book asked and silent",
         nullptr,
         {"e2e4"},
         [](SearchLimits& l) {
             bookProbeHook = [](int) { return 1; };
             bookMode = 1;
             searchesSinceBook = 2;
             l.depth = 3;
             l.book = true;
             l.searchesSinceBook = 2;
         },
         true},
        {"a game already over",
         "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1",
         {},
         [](SearchLimits& l) {
             DeclareGameOver();
             l.depth = 3;
         },
         false},
        {"a game over by rule, moves left",
         SHUFFLE_FEN,
         {"h8g8", "a1b1", "g8h8", "b1a1", "h8g8", "a1b1", "g8h8", "b1a1"},
         [](SearchLimits& l) {
             DeclareGameOver();
             l.depth = 3;
         },
         true},
        {"pondering",
         MIDDLEGAME_FEN,
         {},
         [](SearchLimits& l) {
             l.ponder = true;
             l.depth = 3;
         },
         true},
        {"several lines on two threads, shown",
         MIDDLEGAME_FEN,
         {},
         [](SearchLimits& l) {
             SetSearchThreads(2);
             l.threads = 2;
             l.multiPv = 2;
             l.post = true;
             l.depth = 4;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartEngine();
        messageHook = RecordMessage;
        thinkingHook = RecordThinking;
        if (c.fen) Position(c.fen);
        for (const char* move : c.before) Play({move});
        SearchLimits limits;
        c.arrange(limits);
        SetMessage("White to move");
        messages().clear();
        const SearchResult result = ThinkChecked(limits);
        EXPECT_EQ(result.best != 0, c.answers);
        SetSearchThreads(1);
    }
}

TEST_F(PlayTest, RepetitionsInsideTheSearchScoreZero) {
    // Black, a queen down, takes the repetition: one earlier occurrence is a draw.
    Position(SHUFFLE_FEN);
    Play({"h8g8", "a1b1", "g8h8", "b1a1"});
    SearchResult result = ThinkChecked(AtDepth(3));
    EXPECT_EQ(result.best & MOVE_KEY_MASK, MakeMove(63, 62));  // Kg8
    EXPECT_EQ(result.score, 0);
    EXPECT_GT(searchState.repetitionsFound, 0u);

    // White, a queen up, steers clear of it.
    Position("7k/8/8/8/8/8/8/K1Q5 w - - 0 1");
    Play({"a1b1", "h8g8", "b1a1", "g8h8"});
    result = ThinkChecked(AtDepth(3));
    EXPECT_NE(result.best & MOVE_KEY_MASK, MakeMove(0, 1));  // Kb1
    EXPECT_GT(result.score, 500);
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
    Position(MIDDLEGAME_FEN);
    // No limit at all: only the interrupt ends it, with the best move so far.
    SearchResult result = ThinkChecked(SearchLimits{});
    EXPECT_EQ(interruptsHeard, 1);
    EXPECT_EQ(pollsSeen, 2);  // the next poll took it
    EXPECT_NE(result.best, 0);
    EXPECT_FALSE(TakeInterrupt());

    // One that came between searches reaches the host and stops nothing.
    pollHook = nullptr;
    interruptsHeard = 0;
    Position(MIDDLEGAME_FEN);
    std::raise(SIGINT);
    result = ThinkChecked(AtDepth(3));
    EXPECT_EQ(interruptsHeard, 1);
    EXPECT_EQ(result.depth, 3);
    EXPECT_FALSE(TakeInterrupt());
    interruptHook = nullptr;
}

// Only Kxg2: no search, the book asked and silent, and the console's report
// of the move (statistics and the move in the log) when the host plays it.
TEST_F(PlayTest, AForcedMoveIsAnsweredWithoutSearching) {
    Position("7k/8/8/8/8/8/6r1/7K w - - 0 1");
    bookMode = 1;
    searchesSinceBook = 0;
    EngineFlags = USE_HASH | USE_NULL;  // statistics are printed outside the machine protocol
    const SearchLimits limits = GameLimits(WHITE);
    ASSERT_TRUE(limits.book);
    FILE* log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    engineOutput = log;
    const SearchResult result = ThinkChecked(limits);
    EXPECT_EQ(result.best & MOVE_KEY_MASK, MakeMove(7, 14));
    EXPECT_EQ(result.depth, 0);
    EXPECT_EQ(result.nodes, 0u);
    EXPECT_FALSE(result.fromBook);
    CountGameSearch(result);
    EXPECT_EQ(searchesSinceBook, 1);  // one search without the book's answer
    CapturedStdout([&] { EXPECT_TRUE(PlayEngineMove(result).played); });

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

// The book answers only when the limits ask it and the search is not a
// ponder; its answer is played as it is, with no score and no reply, and
// starts the game's count of searches since the book again.
TEST_F(PlayTest, TheBookAnswersWhenAskedAndNotWhilePondering) {
    static int asked;
    static Move answer;
    bookProbeHook = [](int listAll) {
        EXPECT_EQ(listAll, 0);
        ++asked;
        if (!answer) return 1;
        searchState.rootBestMove = answer;
        return 0;
    };
    struct Case {
        bool book, ponder, answers;
        bool asked, fromBook;
        const char* what;
    };
    const Case cases[] = {
        {true, false, true, true, true, "the book answers"},
        {true, false, false, true, false, "the book has nothing: a search"},
        {false, false, true, false, false, "not asked"},
        {true, true, true, false, false, "never while pondering"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewGame();
        ClearGameState();
        const Move knight = M("g1f3");
        answer = c.answers ? knight : 0;
        asked = 0;
        searchesSinceBook = 2;
        SearchLimits limits = AtDepth(3);
        limits.book = c.book;
        limits.ponder = c.ponder;
        limits.searchesSinceBook = 2;
        const SearchResult result = ThinkChecked(limits);
        EXPECT_EQ(asked, c.asked ? 1 : 0);
        EXPECT_EQ(result.fromBook, c.fromBook);
        EXPECT_EQ(result.scoreKnown, !c.fromBook);
        if (c.fromBook) {
            EXPECT_EQ(result.best & MOVE_KEY_MASK, knight);
            EXPECT_EQ(result.ponder, 0);
            EXPECT_EQ(result.depth, 0);
        } else {
            EXPECT_EQ(result.depth, 3);
        }
        CountGameSearch(result);
        EXPECT_EQ(searchesSinceBook, c.fromBook ? 0 : 3);
    }
    // A search without a move counts for nothing.
    CountGameSearch(SearchResult{});
    EXPECT_EQ(searchesSinceBook, 3);
}

TEST_F(PlayTest, FixedDepthIgnoresTheClockAndPollsBetweenIterations) {
    static int polls;
    polls = 0;
    pollHook = [] { return ++polls, 0; };
    // A clock and a move time that would stop the search at once.
    SearchLimits limits = AtDepth(3);
    limits.clock = true;
    limits.time[WHITE] = limits.time[BLACK] = 0.001f;
    limits.moveTime = 0.001f;
    limits.moveTimeIsHard = true;
    const SearchResult result = ThinkChecked(limits);
    EXPECT_EQ(result.depth, 3);
    EXPECT_EQ(polls, 2);  // not after the last iteration
}

TEST_F(PlayTest, AHeldButtonStopsAfterTheIteration) {
    pollHook = [] { return 1; };
    const SearchResult result = ThinkChecked(SearchLimits{});
    EXPECT_EQ(result.depth, 1);
    EXPECT_NE(result.best, 0);
}

TEST_F(PlayTest, TheInputIsLookedAtInsideIterationsWithoutChangingTheSearch) {
    static int polls;
    auto search = [&](int (*hook)()) {
        Position(MIDDLEGAME_FEN);
        polls = 0;
        pollHook = hook;
        return ThinkChecked(AtDepth(5));
    };
    const SearchResult quiet = search(nullptr);
    const SearchResult watched = search([] { return ++polls, 0; });
    EXPECT_EQ(watched.nodes, quiet.nodes);
    EXPECT_EQ(watched.best, quiet.best);
    // Every INPUT_CHECK_NODES nodes, not only the four times between iterations.
    EXPECT_GE(uint64_t(polls), quiet.nodes / INPUT_CHECK_NODES);
    EXPECT_GT(polls, 4);

    // A stop asked at the first look ends the search there, with a legal move.
    Position(MIDDLEGAME_FEN);
    pollHook = [] { return 1; };
    const SearchResult stopped = ThinkChecked(AtDepth(30));
    EXPECT_LT(stopped.nodes, uint64_t(4 * INPUT_CHECK_NODES));
    EXPECT_NE(stopped.best, 0);
}

TEST_F(PlayTest, ASearchStoppedByTheClockAnswersALegalMove) {
    Position(MIDDLEGAME_FEN);
    searchState.rootBestMove = MakeMove(0, 63);  // left over from elsewhere: must not be answered
    const SearchResult result = ThinkChecked(ForSeconds(0.02f));
    EXPECT_NE(result.best, 0);
    EXPECT_GT(result.seconds, 0.0);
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
        const SearchResult result = ThinkChecked(ForSeconds(3.0f));
        EXPECT_LE(result.depth, MAX_ITERATION_DEPTH) << fen;
        EXPECT_NE(result.best, 0) << fen;
    }
}

// Scores already near the top of the range: rewards halve them all instead
// of wrapping them negative.
TEST_F(PlayTest, HistoryScoresNeverOverflow) {
    Position(MIDDLEGAME_FEN);
    const int32_t nearTop = INT32_MAX - 100;
    for (auto& colour : searchState.historyScore)
        for (int32_t& entry : colour) entry = nearTop;
    searchRequest = {5, ENDLESS_SECONDS, ENDLESS_SECONDS, 0};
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
        Position(MIDDLEGAME_FEN);
        EngineFlags = c.flags;
        ThinkChecked(AtDepth(5));
        EXPECT_EQ(searchState.hashProbes > 0 && searchState.hashStores > 0, c.probes) << c.flags;
        if (!c.probes) {
            EXPECT_EQ(searchState.hashProbes + searchState.hashStores, 0u);
        }
        EXPECT_EQ(searchState.nullCutoffs > 0, c.nullMoves) << c.flags;
    }
}

TEST_F(PlayTest, NodesPastTheFixedLimitsAreScoredWhereTheyStand) {
    Position(MIDDLEGAME_FEN);
    const int eval = EvaluatePosition(-32767, 32767);
    EXPECT_EQ(AlphaBeta(MAX_PLY, 4, -INFINITE_SCORE, INFINITE_SCORE, ALL_NODE), eval);
    EXPECT_EQ(QuiescenceSearch(MAX_PLY, -32767, 32767), eval);

    // No room left in the move stack below this node.
    moveListStart[3] = moveStack + MOVE_STACK_SIZE - 10;
    EXPECT_EQ(AlphaBeta(3, 4, -INFINITE_SCORE, INFINITE_SCORE, ALL_NODE), eval);
    EXPECT_EQ(QuiescenceSearch(3, -32767, 32767), eval);
}

// The search needs two free history entries; the game keeps room above
// itself for the search's line, so a full game refuses the engine's move
// with a message of its own kind and leaves the game as it was.
TEST_F(PlayTest, ANearlyFullHistoryLimitsTheSearchAndTheGame) {
    struct Case {
        int top;
        bool answers, played;
        const char* what;
    };
    const Case cases[] = {
        {GAME_HALF_MOVE_LIMIT - 2, true, true, "the game's last half-move"},
        {GAME_HALF_MOVE_LIMIT - 1, true, false, "the game is full, the search has room"},
        {HISTORY_SIZE - 3, true, false, "room for the search's move and one more"},
        {HISTORY_SIZE - 2, false, false, "no room to search"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Position(MIDDLEGAME_FEN);
        historyTop = lastIrreversible = c.top;
        const SearchResult result = ThinkChecked(AtDepth(4));
        EXPECT_EQ(result.best != 0, c.answers);
        if (!result.best) continue;
        messages().clear();
        const PlayedMove played = PlayEngineMove(result);
        EXPECT_EQ(played.played, c.played);
        EXPECT_EQ(historyTop, c.played ? c.top + 1 : c.top);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0].kind, c.played ? MessageKind::MOVE_PLAYED : MessageKind::GAME_FULL);
        EXPECT_EQ(messages()[0].subject, MoveToCoordinates(result.best));
    }
    historyTop = -1;
    lastIrreversible = 0;
}

TEST_F(PlayTest, ANearlyFullMoveStackLimitsTheSearch) {
    Position(MIDDLEGAME_FEN);
    moveListStart[1] = moveStack + MOVE_STACK_SIZE - MOVE_LIST_RESERVE - 60;
    const SearchResult result = ThinkChecked(AtDepth(5));
    EXPECT_NE(result.best, 0);
    moveListStart[1] = moveStack;
}

TEST_F(PlayTest, ThinkingLinesAreTypedAndGoOutOnlyWhenAsked) {
    // Depth, kind, the mate score, the nodes and the variation up to the
    // mate, in moves and in SAN; the result is the last line's. The limits
    // ask for the lines, not the POST flag.
    Position("k7/8/2K5/8/8/8/8/7R w - - 0 1");
    EngineFlags = XBOARD | USE_HASH | USE_NULL;
    SearchLimits limits = AtDepth(3);
    limits.post = true;
    const SearchResult result = ThinkChecked(limits);
    ASSERT_FALSE(thinkingLines().empty());
    const ThinkingLine& last = thinkingLines().back();
    EXPECT_EQ(last.kind, ThinkingKind::ITERATION);
    EXPECT_EQ(last.depth, 3);
    EXPECT_EQ((-MATED_SCORE - last.score) / 2, 2);  // mate with the second move
    EXPECT_GT(last.nodes, 0u);
    EXPECT_GE(last.seconds, 0.0);
    ASSERT_EQ(last.pvLength, 3);
    EXPECT_EQ(last.pv[0], result.best);
    EXPECT_EQ(last.pv[1], result.ponder);
    EXPECT_EQ(last.score, result.score);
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

    // Without post the host hears nothing, whatever the flag says.
    Position("k7/8/2K5/8/8/8/8/7R w - - 0 1");
    EngineFlags = XBOARD | USE_HASH | USE_NULL | POST;
    thinkingLines().clear();
    ThinkChecked(AtDepth(3));
    EXPECT_TRUE(thinkingLines().empty());
}

namespace {

using LimitsTest = PlayTest;

// xboard's sd caps the depth without lifting the clock: the tighter limit
// wins either way.
TEST_F(LimitsTest, TheDepthCapAndTheClockTheTighterWins) {
    SearchLimits limits = ForSeconds(100.0f);
    limits.depthCap = 3;
    SearchResult result = ThinkChecked(limits);
    EXPECT_EQ(result.depth, 3);
    EXPECT_NE(result.best, 0);

    Position(MIDDLEGAME_FEN);
    limits = ForSeconds(0.05f);
    limits.depthCap = 40;
    result = ThinkChecked(limits);
    EXPECT_LT(result.depth, 20);
    EXPECT_GT(result.seconds, 0.04);
    EXPECT_LT(result.seconds, 1.0);
}

TEST_F(LimitsTest, ANodeBudgetStopsSoonAfterItAndTheFirstIterationAlwaysEnds) {
    for (unsigned long budget : {1000UL, 5000UL, 40000UL}) {
        Position(MIDDLEGAME_FEN);
        SearchLimits limits = ForSeconds(100.0f);
        limits.nodes = budget;
        const SearchResult result = ThinkChecked(limits);
        EXPECT_GE(result.nodes, budget) << budget;
        EXPECT_LE(result.nodes, budget + 300) << budget;
    }
    // One node asked: the first iteration still finishes, with a score.
    Position(MIDDLEGAME_FEN);
    SearchLimits limits;
    limits.nodes = 1;
    limits.post = true;
    const SearchResult result = ThinkChecked(limits);
    int iterations = 0;
    for (const ThinkingLine& line : thinkingLines())
        if (line.kind == ThinkingKind::ITERATION) iterations++;
    EXPECT_EQ(iterations, 1);
    EXPECT_NE(result.best, 0);
    EXPECT_TRUE(result.scoreKnown);
}

// Budgets that end the search at many points inside its iterations, some
// before any root move of the iteration has a score: the answer's score is
// always that of the last line shown, never a placeholder of the unfinished
// iteration, and its depth the last completed iteration's (the last line
// may be an unfinished iteration's best so far).
TEST_F(LimitsTest, AStoppedSearchAnswersWithTheScoreOfItsLastLine) {
    for (unsigned long budget = 2000; budget < 150000; budget += budget / 2) {
        Position(MIDDLEGAME_FEN);
        SearchLimits limits = ForSeconds(100.0f);
        limits.nodes = budget;
        limits.post = true;
        thinkingLines().clear();
        const SearchResult result = ThinkChecked(limits);
        const ThinkingLine* scored = nullptr;
        int completed = 0;
        for (const ThinkingLine& line : thinkingLines()) {
            if (line.kind == ThinkingKind::ITERATION) completed = line.depth;
            if (line.kind == ThinkingKind::ITERATION || line.kind == ThinkingKind::NEW_BEST)
                scored = &line;
        }
        ASSERT_NE(scored, nullptr) << budget;
        EXPECT_TRUE(result.scoreKnown) << budget;
        EXPECT_FALSE(IsMateScore(result.score)) << budget << ": " << result.score;
        EXPECT_EQ(result.score, scored->score) << budget;
        EXPECT_LE(result.depth, completed) << budget;
        EXPECT_GE(result.depth, completed - 1) << budget;
    }
}

TEST_F(LimitsTest, ARestrictedRootSearchesOnlyTheMovesAsked) {
    // White can take the queen (Rxd5); squares are numbered a1 = 0, b1 = 1,
    // a2 = 8, d2 = 11, e2 = 12, d5 = 35, e5 = 36.
    const Move ra2 = MakeMove(0, 8), rb1 = MakeMove(0, 1), re5 = MakeMove(12, 36);
    struct Case {
        int threads;
        std::vector<Move> asked;
        std::vector<Move> allowed;
        const char* what;
    };
    const Case cases[] = {
        {1, {ra2, rb1}, {ra2, rb1}, "two rook moves"},
        {3, {ra2, rb1}, {ra2, rb1}, "two rook moves on three threads"},
        {1, {re5, rb1}, {rb1}, "one of them not legal here"},
        {1, {re5, re5}, {MakeMove(11, 35)}, "none legal here: every move"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(SetSearchThreads(c.threads));
        Position("4k3/8/8/3q4/8/8/3R4/R3K3 w - - 0 1");
        SearchLimits limits = AtDepth(4 + c.threads);
        limits.threads = c.threads;
        limits.rootMoveCount = int(c.asked.size());
        for (size_t i = 0; i < c.asked.size(); i++) limits.rootMoves[i] = c.asked[i];
        const Move best = ThinkChecked(limits).best & MOVE_KEY_MASK;
        bool allowed = false;
        for (Move m : c.allowed) allowed = allowed || best == m;
        EXPECT_TRUE(allowed) << MoveToCoordinates(best);
    }
    SetSearchThreads(1);
}

// Several lines: each iteration shows the best root moves in order, each
// its own; the answer is the first line's, and one line is the ordinary
// search, node for node.
TEST_F(LimitsTest, SeveralLinesEachWithItsOwnMoveAndScore) {
    auto search = [](int lines) {
        NewGame();
        ClearGameState();
        Position(MIDDLEGAME_FEN);
        thinkingLines().clear();
        SearchLimits limits = AtDepth(4);
        limits.multiPv = lines;
        limits.post = true;
        return ThinkChecked(limits);
    };
    auto iterationLines = [] {
        std::vector<ThinkingLine> lines;
        for (const ThinkingLine& line : thinkingLines())
            if (line.kind == ThinkingKind::ITERATION) lines.push_back(line);
        return lines;
    };
    const SearchResult single = search(1);
    std::vector<ThinkingLine> lines = iterationLines();
    ASSERT_FALSE(lines.empty());
    for (const ThinkingLine& line : lines) EXPECT_EQ(line.multiPv, 1);

    const SearchResult three = search(3);
    lines = iterationLines();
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
    EXPECT_EQ(three.best, lines[9].pv[0]);
    EXPECT_EQ(three.score, lines[9].score);

    // One line again: the same nodes and move as before.
    const SearchResult again = search(1);
    EXPECT_EQ(again.nodes, single.nodes);
    EXPECT_EQ(again.best, single.best);
}

// A pondering search ignores its time until the expected move comes; then
// it runs the time the hit's limits plan, counted from that moment, not
// the time its own limits held.
TEST_F(LimitsTest, PonderingWaitsForTheHitAndThenKeepsItsTime) {
    Position(MIDDLEGAME_FEN);
    static int polls;
    static bool ponderedBeforeHit;
    static TimeStamp hit;
    polls = 0;
    ponderedBeforeHit = true;
    pollHook = [] {
        ++polls;
        if (polls < 4) {
            ponderedBeforeHit = ponderedBeforeHit && TestEngineFlag(PONDERING);
            // Longer than the whole time the hit plans, while pondering.
            struct timespec pause = {0, 40 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        } else if (polls == 4) {
            GetTime(&hit);
            PonderHit(ForSeconds(0.1f));
        }
        return 0;
    };
    SearchLimits limits = ForSeconds(5.0f);
    limits.ponder = true;
    TimeStamp start;
    GetTime(&start);
    const SearchResult result = ThinkChecked(limits);
    EXPECT_TRUE(ponderedBeforeHit);
    EXPECT_GE(polls, 4);
    const double sinceHit = ElapsedSeconds(hit);
    EXPECT_GT(ElapsedSeconds(start), 0.12);
    EXPECT_LT(sinceHit, 1.0);
    // The time reported counts from the hit.
    EXPECT_LT(result.seconds, sinceHit + 0.01);

    // Outside a ponder a hit changes nothing.
    const SearchRequest before = searchRequest;
    PonderHit(ForSeconds(0.5f));
    EXPECT_FALSE(TestEngineFlag(PONDERING));
    EXPECT_EQ(searchRequest.normalSeconds, before.normalSeconds);
    EXPECT_EQ(searchRequest.hardSeconds, before.hardSeconds);
}

}  // namespace
