/*
 * Runs command lines through the shared engine fixture, with Run or Output, and checks the engine
 * globals those commands leave behind: time-control fields, search depth and time, flag bits,
 * board, hash key, game history and printed text. Most tests loop over a table of cases. Where one
 * row must not see the last row's settings, SetUp is called again inside the loop. Refused lines
 * are checked to print something and leave every watched setting as it was. Accepted lines are
 * checked against the exact text they print, or a part of it. The hint test steers a search
 * through thinkingHook and clears the hook before it ends.
 */
#include <cstring>

#include "commands/commands.h"
#include "records/book.h"
#include "engine_fixture.h"
#include "position/attacks.h"
#include "position/movegen.h"
#include "commands/thinking.h"
#include "search/driver.h"
#include "search/game_limits.h"
#include "search/hashtable.h"

namespace {

using CommandsTest = EngineTest;

// Each row gives the parsed control and the clocks it sets. The minutes become seconds on both
// clocks: "level 40 5 0" gives 300 s, and "0:30" gives 0.5 minutes and 30 s. A moves field of 0
// means sudden death, which counts as 35 moves.
TEST_F(CommandsTest, LevelSetsTheTimeControl) {
    struct Case {
        const char* line;
        int moves;
        float increment;
        int sudden, movesLeft;
        float minutes, timeLeft, searchTime;
        const char* printed;
    } cases[] = {
        // Sudden death: 35 moves assumed, the clock in seconds.
        {"level 0 5 3", 35, 3, 1, 35, 5, 300, 5, "TCMove = 35\n"},
        {"level 40 5 0", 40, 0, 0, 40, 5, 300, 5, "Time Control: 40 moves in 300.00 secs\n"},
        // Minutes and seconds, as an interface sends them.
        {"level 40 0:30 0", 40, 0, 0, 40, 0.5f, 30, 5, "Time Control: 40 moves in 30.00 secs\n"},
        // No base time: half the increment per move.
        {"level 0 0 10", 35, 10, 1, 0, 0, 0, 5, "Fischer increment of 10 seconds\n"},
        // Fractions of a second of increment, with a clock or alone.
        {"level 0 1 0.5", 35, 0.5f, 1, 35, 1, 60, 5, "Fischer increment of 0.5 seconds\n"},
        {"level 0 0 0.5", 35, 0.5f, 1, 0, 0, 0, 5, "Fischer increment of 0.5 seconds\n"},
    };
    for (const Case& c : cases) {
        // Starting each row from the fixture's defaults keeps one row's control or clocks from
        // leaking into the next.
        SetUp();
        // A nonzero depth is planted so that the check below can see "level" put the search back
        // to depth 0.
        searchDepth = 4;
        std::string out = Output(c.line);
        EXPECT_EQ(tcMoves, c.moves) << c.line;
        EXPECT_FLOAT_EQ(tcMinutes, c.minutes) << c.line;
        EXPECT_FLOAT_EQ(tcIncrement, c.increment) << c.line;
        EXPECT_EQ(suddenDeath, c.sudden) << c.line;
        EXPECT_EQ(searchDepth, 0) << c.line;
        EXPECT_TRUE(TestEngineFlag(TIME_CONTROL)) << c.line;
        // With base minutes the clocks are checked. With none, only the time per move is checked,
        // which is half the increment: 10 gives 5 s, and 0.5 gives 0.25 s.
        if (c.minutes > 0) {
            EXPECT_EQ(movesLeft[WHITE], c.movesLeft) << c.line;
            EXPECT_EQ(movesLeft[BLACK], c.movesLeft) << c.line;
            EXPECT_FLOAT_EQ(timeLeft[WHITE], c.timeLeft) << c.line;
            EXPECT_FLOAT_EQ(timeLeft[BLACK], c.timeLeft) << c.line;
        } else {
            EXPECT_FLOAT_EQ(searchTime, c.increment * 0.5f) << c.line;
        }
        // The expected text is searched for rather than compared whole, so any other lines the
        // command prints do not matter.
        EXPECT_NE(out.find(c.printed), std::string::npos) << c.line << ":\n" << out;
    }
}

// Five half-moves make two full moves, so a 40-move control has 38 left. For "level 2 1 0", those
// two moves exactly finish one control, so a fresh one of 2 is running.
TEST_F(CommandsTest, LevelCountsMovesAlreadyPlayed) {
    for (const char* m : {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4"}) Run(m);
    Run("level 40 1 0");
    EXPECT_EQ(movesLeft[WHITE], 38);
    // Past the first control: the moves left in the control now running.
    Run("level 2 1 0");
    EXPECT_EQ(movesLeft[WHITE], 2);
}

TEST_F(CommandsTest, XboardModeSilencesTheLevelSummary) {
    SetEngineFlag(XBOARD);
    EXPECT_EQ(Output("level 40 1 0"), "");
}

// The settings are primed with known values so that any partial write by a refused line shows up.
// Rows include seconds past 59 ("5:75"), a control with no time at all ("level 0 0 0"), a depth
// one above the 63 accepted below, trailing junk, an overflowing number and an extra word. Each
// row must print something and change nothing.
TEST_F(CommandsTest, BadNumbersAreRefusedAndChangeNothing) {
    tcMoves = 40;
    tcMinutes = 5;
    searchDepth = 3;
    searchTime = 5;
    // The table size is set through the command so that its value is known. Output only swallows
    // the printed text.
    Output("hashsize 4096");
    for (const char* line : {"level",          "level x 5 0",     "level -1 5 0",
                             "level 40 -5 0",  "level 40 5:75 0", "level 0 0 0",
                             "level 40 nan 0", "depth",           "depth 64",
                             "depth -1",       "depth 3x",        "st",
                             "st 0",           "st -4",           "st ten",
                             "time",           "time soon",       "st 1.0x",
                             "hashsize -5",    "hashsize 12x",    "hashsize 99999999999999999999",
                             "hashsize 1 2"}) {
        std::string out = Output(line);
        EXPECT_FALSE(out.empty()) << line;
        EXPECT_EQ(tcMoves, 40) << line;
        EXPECT_FLOAT_EQ(tcMinutes, 5) << line;
        EXPECT_EQ(searchDepth, 3) << line;
        EXPECT_FLOAT_EQ(searchTime, 5) << line;
        EXPECT_FALSE(TestEngineFlag(TIME_CONTROL)) << line;
        EXPECT_EQ(hashSize, 4096) << line;
    }
}

// Depth takes 0 through 63. "st 10" keeps the full 10 s as the increment but plans 9.0 s a move,
// nine tenths. It also clears sudden death and the TIME_CONTROL flag.
TEST_F(CommandsTest, DepthAndFixedTimeSettings) {
    EXPECT_EQ(Output("depth 6"), "Search to a depth of 6\n");
    EXPECT_EQ(searchDepth, 6);
    Output("depth 63");
    EXPECT_EQ(searchDepth, 63);
    Output("depth 0");
    EXPECT_EQ(searchDepth, 0);

    SetEngineFlag(TIME_CONTROL);
    suddenDeath = 1;
    Run("st 10");
    EXPECT_EQ(tcIncrement, 10);
    EXPECT_FLOAT_EQ(searchTime, 9.0f);
    EXPECT_EQ(suddenDeath, 0);
    EXPECT_FALSE(TestEngineFlag(TIME_CONTROL));
}

// The figure is in centiseconds, so 12345 gives 123.45 s. White is to move, so it is Black's clock
// that is set, and the figure is also kept as a pending reported clock. "otim" then leaves White's
// clock at 0.
TEST_F(CommandsTest, TimeSetsTheClockOfTheSideNotToMove) {
    Run("time 12345");
    EXPECT_FLOAT_EQ(timeLeft[BLACK], 123.45f);
    EXPECT_FLOAT_EQ(timeLeft[WHITE], 0);
    EXPECT_EQ(reportedClockPending, 1);
    EXPECT_FLOAT_EQ(reportedClock, 123.45f);
    Run("otim 999");
    EXPECT_FLOAT_EQ(timeLeft[WHITE], 0);
}

// A missing word turns the switch off, as "off" does. Any other word, even "maybe", turns it on,
// and every row prints the resulting state.
TEST_F(CommandsTest, OnOffSwitchesReportTheirState) {
    struct Case {
        const char* line;
        uint32_t bit;
        bool set;
        const char* printed;
    } cases[] = {
        {"hash off", USE_HASH, false, "Hashing off\n"},
        {"hash", USE_HASH, false, "Hashing off\n"},
        {"hash on", USE_HASH, true, "Hashing on\n"},
        {"hash maybe", USE_HASH, true, "Hashing on\n"},
        {"null off", USE_NULL, false, "Null moves off\n"},
        {"null on", USE_NULL, true, "Null moves on\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Output(c.line), c.printed) << c.line;
        EXPECT_EQ(TestEngineFlag(c.bit), c.set) << c.line;
    }
}

// The rows run in order on one fixture. Each row after the first of its bit shows that the command
// sets or clears that bit; "go", for example, clears the MANUAL bit that "force" set.
TEST_F(CommandsTest, FlagCommands) {
    struct Case {
        const char* line;
        uint32_t bit;
        bool set;
    } cases[] = {
        {"xboard", XBOARD, true}, {"xboard off", XBOARD, false}, {"xboard on", XBOARD, true},
        {"post", POST, true},     {"nopost", POST, false},       {"hard", HARD, true},
        {"easy", HARD, false},    {"force", MANUAL, true},       {"go", MANUAL, false},
        {"manual", MANUAL, true}, {"quit", QUIT, true},
    };
    for (const Case& c : cases) {
        Run(c.line);
        EXPECT_EQ(TestEngineFlag(c.bit), c.set) << c.line;
    }
}

// "nopost" first makes the saved flags differ from the analysis set, which turns POST on. The
// second "analyze" must not overwrite the saved copy. The first "exit" restores it exactly, and an
// "exit" outside analysis sets QUIT.
TEST_F(CommandsTest, AnalyzeAndExitRestoreTheFlags) {
    Run("nopost");
    uint32_t before = EngineFlags;
    Run("analyze");
    EXPECT_TRUE(TestEngineFlag(ANALYZE) && TestEngineFlag(POST) && TestEngineFlag(MANUAL) &&
                TestEngineFlag(HARD));
    Run("analyze");  // a second one keeps the first saved flags
    Run("exit");
    EXPECT_EQ(EngineFlags, before);
    Run("exit");
    EXPECT_TRUE(TestEngineFlag(QUIT));
}

TEST_F(CommandsTest, ActivateReopensAnEndedGame) {
    SetEngineFlag(GAME_OVER);
    SetEngineFlag(STOP_SEARCH);
    Run("activate");
    EXPECT_FALSE(TestEngineFlag(GAME_OVER) || TestEngineFlag(STOP_SEARCH));
}

// The command sets the side to move and gives the engine the other colour. It also clears the
// en-passant square, the history and the MOVE_REQUESTED and MANUAL bits.
TEST_F(CommandsTest, WhiteAndBlackChooseTheEngineColourAndTheSideToMove) {
    Run("e2e4");
    EXPECT_EQ(board.sideToMove, BLACK);
    Run("white");
    EXPECT_EQ(board.sideToMove, WHITE);
    EXPECT_EQ(board.epSquare, -1);
    EXPECT_EQ(computerSide, BLACK);
    EXPECT_EQ(historyTop, -1);
    EXPECT_FALSE(TestEngineFlag(MOVE_REQUESTED) || TestEngineFlag(MANUAL));
    // The key follows the side to move.
    uint64_t key = hashKey;
    // Recomputing the key from scratch must match the stored one. A key left with the old side to
    // move would differ here.
    ComputeHashKeys();
    EXPECT_EQ(hashKey, key);

    Run("black");
    EXPECT_EQ(board.sideToMove, BLACK);
    EXPECT_EQ(computerSide, WHITE);
    key = hashKey;
    ComputeHashKeys();
    EXPECT_EQ(hashKey, key);
}

// Passing the move clears the en-passant square that e2e4 left but keeps the move in the history.
// Below, a side in check may not pass, and the side to move stays unchanged.
TEST_F(CommandsTest, SwitchPassesTheMoveUnlessInCheck) {
    Run("e2e4");
    EXPECT_EQ(Output("switch"), "White to move\n");
    EXPECT_EQ(board.sideToMove, WHITE);
    EXPECT_EQ(board.epSquare, -1);
    EXPECT_EQ(historyTop, 0);

    SetUpFen("4k3/8/8/8/8/8/8/4RK2 b - - 0 1");
    ASSERT_TRUE(InCheck(BLACK));
    std::string out = Output("switch");
    EXPECT_NE(out.find("in check"), std::string::npos) << out;
    EXPECT_EQ(board.sideToMove, BLACK);
}

TEST_F(CommandsTest, SetboardAcceptsLegalPositionsAndRefusesOthersIntact) {
    Run("e2e4");
    Run("setboard 4k3/8/8/8/8/8/8/4K2R w K - 0 1");
    EXPECT_EQ(historyTop, -1);
    EXPECT_EQ(board.castleRights, CASTLE_WK);
    // Squares count from a1 as 0, so square 4 is e1.
    EXPECT_EQ(board.kingSquare[WHITE], 4);
    // A castling right without its rook and an en-passant square without a
    // pawn behind it are dropped, not refused.
    EXPECT_NE(Output("setboard 4k3/8/8/8/8/8/8/4K3 w K e6 0 1")
                  .find("Dropped castling rights K and en-passant square e6: not possible here\n"),
              std::string::npos);
    EXPECT_EQ(board.castleRights, 0);
    EXPECT_EQ(board.epSquare, -1);

    SetUpFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    Run("e2e4");
    uint64_t key = hashKey;
    // The board and key are snapshotted after one move. Each refused setboard is then compared
    // byte for byte against this copy, and the e4 entry must stay in the history.
    Position before = board;
    for (const char* line : {
             "setboard",                                 // missing
             "setboard nonsense",                        // malformed
             "setboard 8/8/8/8/8/8/8/8 w - - 0 1",       // no kings
             "setboard 4k3/8/8/8/8/8/8/8 w - - 0 1",     // no white king
             "setboard 4k3/8/8/8/8/8/8/3KK3 w - - 0 1",  // two white kings
             "setboard 4k3/8/8/8/8/8/8/4RK2 w - - 0 1",  // black in check, white to move
             "setboard 4k3/8/8/8/8/8/8/4K3 w - e4 0 1",  // en passant on rank 4
             "setboard 4k3/9/8/8/8/8/8/4K3 w - - 0 1",   // nine squares in a rank
         }) {
        std::string out = Output(line);
        EXPECT_NE(out.find("Illegal position"), std::string::npos) << line << ": " << out;
        EXPECT_EQ(hashKey, key) << line;
        EXPECT_EQ(std::memcmp(&board, &before, sizeof board), 0) << line;
        EXPECT_EQ(historyTop, 0) << line;
        EXPECT_STREQ(gameHistory[0].san, "e4") << line;
    }
    // Under xboard the user is told, but not of the pieceless board an
    // analysis interface parks its analyser on; the game stays either way.
    SetEngineFlag(XBOARD);
    // Under xboard the refusal is sent as "tellusererror". A board with no pieces at all, with or
    // without the fields after it, is refused silently, and the game still keeps its key and its
    // e4.
    EXPECT_EQ(
        Output("setboard 4k3/8/8/8/8/8/8/8 w - - 0 1").rfind("tellusererror Illegal position", 0),
        0u);
    EXPECT_EQ(Output("setboard 8/8/8/8/8/8/8/8 w - - 0 1"), "");
    EXPECT_EQ(Output("setboard 8/8/8/8/8/8/8/8"), "");
    EXPECT_EQ(hashKey, key);
    EXPECT_STREQ(gameHistory[0].san, "e4");
}

// The hint is the reply the engine's own line expects; without one, a
// legal move of the position from the book or a short search.
TEST_F(CommandsTest, HintGivesTheExpectedReply) {
    SetEngineFlag(GAME_OVER);
    EXPECT_EQ(Output("hint"), "The game is over.\n");
    ClearEngineFlag(GAME_OVER);
    // Turning the book off means the hint without a line must come from a search.
    bookMode = 0;
    // No line yet, and a stale list head from another position: a short
    // search answers with a move of this position.
    Run("e2e4");
    // A move list that looks like an earlier search's is planted: one entry, e2 to e5, which is no
    // move after e2e4. The hint must not offer it.
    moveListStart[1]->move = MakeMove(12, 36);  // e2e5 is no move
    moveListStart[2] = moveListStart[1] + 1;
    std::string searched = Output("hint");
    EXPECT_EQ(searched.rfind("Hint: ", 0), 0u) << searched;
    EXPECT_EQ(historyTop, 0);
    // "Hint: X\n" is cut down to X by skipping six characters and dropping the newline. X must
    // then play as a move, while historyTop 0 above shows the hint itself played nothing.
    ASSERT_EQ(Run(searched.substr(6, searched.size() - 7).c_str()), 0) << searched;

    // After the engine's move: the second move of its last line.
    static std::string reply;
    reply.clear();
    // The hook records the second move of each finished iteration's line. The last one left in
    // reply is the answer the engine expects from the opponent.
    thinkingHook = [](const ThinkingLine& line) {
        if (line.kind == ThinkingKind::ITERATION && line.pvLength >= 2) reply = line.pvSan[1];
    };
    SetEngineFlag(POST);
    searchDepth = 4;
    CapturedStdout([] { PlayEngineMove(Think(GameLimits(board.sideToMove))); });
    thinkingHook = nullptr;
    ASSERT_FALSE(reply.empty());
    EXPECT_EQ(Output("hint"), "Hint: " + reply + "\n");
}

TEST_F(CommandsTest, ProtocolReplies) {
    // Outside xboard, "protover", "edit" and "." print nothing. Under xboard, "protover" prints a
    // feature line holding each listed setting.
    EXPECT_EQ(Output("ping 42"), "pong 42\n");
    EXPECT_EQ(Output("protover 2"), "");
    EXPECT_EQ(Output("edit"), "");
    EXPECT_EQ(Output("."), "");
    SetEngineFlag(XBOARD);
    std::string features = Output("protover 2");
    EXPECT_EQ(features.rfind("feature ", 0), 0u);
    for (const char* f : {"setboard=1", "ping=1", "sigint=0", "san=0", "colors=0",
                          "myname=\"Kestrel " KESTREL_VERSION "\"", "done=1\n"})
        EXPECT_NE(features.find(f), std::string::npos) << f;
    // An edit that the interface abandons leaves the board as it was.
    EXPECT_EQ(Output("edit"), "");
    // A command arriving while edit mode is open first leaves the mode with a note, keeping the
    // board, and then runs as usual.
    EXPECT_EQ(Output("ping 1"), "# edit mode left without \".\": the board is kept\npong 1\n");
    Run("version");
    EXPECT_STREQ(messageText, "Chess");
}

// Each of these lines must return 0 and leave the flags, the key and the one-move history as they
// were.
TEST_F(CommandsTest, RowsThatDoNothingChangeNothing) {
    Run("e2e4");
    uint32_t flags = EngineFlags;
    uint64_t key = hashKey;
    for (const char* line : {"?", "accepted setboard", "computer", "draw", "otim 100", "random",
                             "rejected usermove", "usage", "variant normal", "show nothing"}) {
        EXPECT_EQ(Run(line), 0) << line;
        EXPECT_EQ(EngineFlags, flags) << line;
        EXPECT_EQ(hashKey, key) << line;
        EXPECT_EQ(historyTop, 0) << line;
    }
}

TEST_F(CommandsTest, ShowListsMovesAndPins) {
    // The starting position has 20 moves, no captures and, not being in check, no evasions. Below,
    // a rook check on e1 leaves Black four escapes.
    std::string moves = Output("show moves");
    EXPECT_NE(moves.find("No. of moves generated = 20\n"), std::string::npos) << moves;
    // Not in check: no evasions.
    EXPECT_NE(Output("show escape").find("No. of moves generated = 0\n"), std::string::npos);
    EXPECT_NE(Output("show capture").find("No. of moves generated = 0\n"), std::string::npos);
    EXPECT_NE(Output("show noncapture").find("No. of moves generated = 20\n"), std::string::npos);

    SetUpFen("4k3/8/8/8/8/8/8/4RK2 b - - 0 1");
    EXPECT_NE(Output("show escape").find("No. of moves generated = 4\n"), std::string::npos);

    // The knight on e2 is pinned against the king by the rook on e8.
    SetUpFen("4r1k1/8/8/8/8/8/4N3/4K3 w - - 0 1");
    // The pin map prints rank 8 first, so the "1" in the seventh printed row is the knight on e2.
    std::string pin = Output("show pin");
    EXPECT_EQ(pin,
              "\n. . . . . . . . \n. . . . . . . . \n. . . . . . . . \n. . . . . . . . \n"
              ". . . . . . . . \n. . . . . . . . \n. . . . 1 . . . \n. . . . . . . . \n\n");
}

TEST_F(CommandsTest, ShowEvalPrintsTheTermsPhaseAndScore) {
    std::string out = Output("show eval");
    // In the starting position both sides show material 3600/4400, and "show score" prints the
    // same report.
    EXPECT_EQ(out.rfind("White:  Mat:3600/4400  P:", 0), 0u) << out;
    EXPECT_NE(out.find("\nBlack:  Mat:3600/4400  P:"), std::string::npos) << out;
    EXPECT_NE(out.find("Dev:-40  h:0 x:0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Phase: 1\tscore = "), std::string::npos) << out;
    EXPECT_EQ(Output("show score"), out);

    // Drawn by rule: the score is 0 whatever the material.
    SetUpFen("4k3/8/8/8/8/8/8/3NK3 w - - 0 1");
    // The knight and king shuffle returns to the same position, so the rules end the game and the
    // score prints as 0 even with White a knight up.
    for (const char* m : {"d1c3", "e8d7", "c3b1", "d7e8", "b1c3", "e8d7"}) Run(m);
    out = Output("show eval");
    EXPECT_NE(out.find("White:  Mat: 350/ 350"), std::string::npos) << out;
    EXPECT_NE(out.find("\tscore = 0\n\n"), std::string::npos) << out;
}

TEST_F(CommandsTest, RatingIsWrittenToTheEngineStream) {
    // The word "abc" reads as an opponent rating of 0, and the book preference count set from
    // these ratings comes out at 2.
    EXPECT_EQ(Output("rating 2200 abc"), "my rating = 2200, opponent rating = 0\n");
    EXPECT_EQ(bookPreferCount, 2);
    EXPECT_EQ(Output("show rating"), "My rating = 2200\nOpponent rating = 0\n");
}

}  // namespace
