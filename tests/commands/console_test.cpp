#include "commands/console.h"

#include <unistd.h>

#include <set>
#include <utility>
#include <vector>

#include "commands/commands.h"
#include "engine_fixture.h"
#include "position/makemove.h"
#include "position/movegen.h"

namespace {

// Feeds the console's reader from a pipe.
class ConsoleInputTest : public ::testing::Test {
   protected:
    int writeEnd = -1;

    void SetUp() override {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        consoleInput.fd = fds[0];
        consoleInput.length = 0;
        consoleInput.endOfInput = false;
        consoleInput.discarding = false;
        writeEnd = fds[1];
    }
    void TearDown() override {
        if (writeEnd >= 0) close(writeEnd);
        close(consoleInput.fd);
        consoleInput.fd = 0;
    }
    void Send(const std::string& bytes) {
        ASSERT_EQ(write(writeEnd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    void Close() {
        close(writeEnd);
        writeEnd = -1;
    }
};

TEST_F(ConsoleInputTest, SplitsLinesAndDropsOverlongOnes) {
    using Lines = std::vector<std::pair<int, std::string>>;
    struct Case {
        std::string input;
        Lines expected;  // then end of input
    } cases[] = {
        {"new\r\nquit\n", {{1, "new"}, {1, "quit"}}},
        {"last line without newline", {{1, "last line without newline"}}},
        {"\n\n", {{1, ""}, {1, ""}}},
        {"", {}},
        {std::string(127, 'a') + "\n", {{1, std::string(127, 'a')}}},
        {std::string(127, 'a') + "\r\n", {{1, std::string(127, 'a')}}},
        {std::string(128, 'a') + "\nping 1\n", {{-1, ""}, {1, "ping 1"}}},
        {std::string(300, 'b') + "\nping 2\n", {{-1, ""}, {1, "ping 2"}}},
        // Longer than the whole input buffer.
        // (the whole input is written before it is read: it must fit in a pipe).
        {std::string(CONSOLE_BUFFER_SIZE + 4000, 'c') + "\nping 3", {{-1, ""}, {1, "ping 3"}}},
        {std::string(200, 'd'), {{-1, ""}}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Send(c.input);
        Close();
        char line[INPUT_SIZE];
        for (const auto& [status, text] : c.expected) {
            ASSERT_EQ(ReadConsoleLine(line), status) << c.input.substr(0, 40);
            if (status == 1) {
                EXPECT_EQ(std::string(line), text);
            }
        }
        EXPECT_EQ(ReadConsoleLine(line), 0) << c.input.substr(0, 40);
    }
}

TEST_F(ConsoleInputTest, OnlyMoveNowAndTheProtocolsInterruptionsStopASearch) {
    struct Case {
        bool xboard;
        const char* queued;
        int stops;
        std::vector<const char*> left;  // the lines still to run, in order
    } cases[] = {
        // Plain text: everything but "?" waits its turn; "?" is used up.
        {false, "post\nping 3\nquit\nforce\nnew\n", 0, {"post", "ping 3", "quit", "force", "new"}},
        {false, "show game\n  ?\nquit\n", 1, {"show game", "quit"}},
        {false, "qu", 0, {}},  // not a whole line yet
        // xboard: also the commands that end or change the game, which stay.
        {true, "force\n", 1, {"force"}},
        {true,
         "time 100\notim 100\nresult 1-0 {White mates}\n",
         1,
         {"time 100", "otim 100", "result 1-0 {White mates}"}},
        {true, "post\nping 1\nlevel 40 5 0\nhint\n", 0, {"post", "ping 1", "level 40 5 0", "hint"}},
        {true, "?\nping 2\n", 1, {"ping 2"}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        if (c.xboard)
            SetEngineFlag(XBOARD);
        else
            ClearEngineFlag(XBOARD);
        Send(c.queued);
        EXPECT_EQ(ConsolePoll(), c.stops) << c.queued;
        Close();
        char line[INPUT_SIZE];
        for (const char* expected : c.left) {
            ASSERT_EQ(ReadConsoleLine(line), 1) << c.queued;
            EXPECT_STREQ(line, expected);
        }
        if (std::string(c.queued) != "qu") {
            EXPECT_EQ(ReadConsoleLine(line), 0) << c.queued;
        }
    }
    ClearEngineFlag(XBOARD);
}

TEST_F(ConsoleInputTest, EveryProtocolInterruptionStopsAnXboardSearch) {
    SetEngineFlag(XBOARD);
    for (const char* command : {"force\n", "new\n", "quit\n", "undo\n", "remove\n", "exit\n",
                                "result *\n", "setboard 8/8/8/8/8/8/8/K6k w - - 0 1\n"}) {
        Send(command);
        EXPECT_EQ(ConsolePoll(), 1) << command;
        char line[INPUT_SIZE];
        ASSERT_EQ(ReadConsoleLine(line), 1);
    }
    // End of input alone does not stop a search.
    Close();
    EXPECT_EQ(ConsolePoll(), 0);
    ClearEngineFlag(XBOARD);
}

using ConsoleTest = EngineTest;

std::string Translated(const char* message) {
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    ConsoleMessage(message);
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

TEST_F(ConsoleTest, MessagesAreTranslatedForXboard) {
    SetEngineFlag(XBOARD);
    struct Case {
        const char* message;
        const char* printed;
    } cases[] = {
        {"Illegal move e2e5", "Illegal move: e2e5\n"},
        {"Illegal move O-O-O", "Illegal move: O-O-O\n"},
        {"Illegal move e8=Q+", "Illegal move: e8=Q+\n"},
        {"Illegal move sd 5", "Error (unknown command): sd 5\n"},
        {"Illegal move foo", "Error (unknown command): foo\n"},
        {"  1. e2e4", ""},
        {" 12. Nf3", ""},
        {"My move is e7e5", ""},
        {"Computer wins", ""},
        {"Computer loses", ""},
        {"Stalemate", ""},
        {"Draw", ""},
        {"No moves to undo !", "# No moves to undo !\n"},
        {"Chess", "# Chess\n"},
        {"Game history full: 535 half-moves, e2e4 refused",
         "tellusererror Game history full: 535 half-moves, e2e4 refused\n"},
        // Thinking lines: the principal variation and newline follow from the driver.
        {"5. 23 1 12345\t", "5 23 100 12345"},
        {"6+ -41 0 99\t", "6 -41 0 99"},
        {"7. Mat3 2 999\t", "7 100003 200 999"},
        {"8. -Mat 2 0 50\t", "8 -100002 0 50"},
    };
    for (const Case& c : cases) EXPECT_EQ(Translated(c.message), c.printed) << c.message;
}

TEST_F(ConsoleTest, PlainModePrintsMessagesButLeavesMovesAndResultsToTheConsole) {
    EXPECT_EQ(Translated("No moves to undo !"), "No moves to undo !\n");
    EXPECT_EQ(Translated("  1. e2e4"), "  1. e2e4\n");
    EXPECT_EQ(Translated("Illegal move foo"), "Illegal move foo\n");
    EXPECT_EQ(Translated("Draw"), "");
    EXPECT_EQ(Translated("My move is Nf3"), "");
}

TEST_F(ConsoleTest, ResultsFollowTheRulesOfChess) {
    struct Case {
        const char* fen;
        int end;
    } cases[] = {
        {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", END_WHITE_MATES},
        {"6k1/8/8/8/8/8/5PPP/3r2K1 w - - 0 1", END_BLACK_MATES},
        {"k7/8/1Q6/8/8/8/8/7K b - - 0 1", END_STALEMATE},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", END_MATERIAL},
        {"4k3/8/8/8/8/8/8/3NK3 w - - 0 1", END_MATERIAL},
        {"4kb2/8/8/8/8/8/8/4K3 b - - 0 1", END_MATERIAL},
        {"4k3/8/8/8/8/4B3/8/2B1K3 w - - 0 1", END_MATERIAL},  // bishops on one colour
        {"2b1k3/8/8/8/8/8/8/2B1K3 w - - 0 1", END_NONE},      // opposite bishops
        {"4k3/8/8/8/8/8/8/1N2K1N1 w - - 0 1", END_NONE},      // two knights can mate
        {"4k3/8/8/8/8/8/8/3NKB2 w - - 0 1", END_NONE},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", END_NONE},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", END_NONE},
    };
    for (const Case& c : cases) {
        SetUpFen(c.fen);
        EXPECT_EQ(ChessRulesEnd(), c.end) << c.fen;
    }
    EXPECT_STREQ(ResultText(END_WHITE_MATES), "1-0 {White mates}");
    EXPECT_STREQ(ResultText(END_BLACK_MATES), "0-1 {Black mates}");
    EXPECT_STREQ(ResultText(END_STALEMATE), "1/2-1/2 {Stalemate}");
    EXPECT_STREQ(ResultText(END_REPETITION), "1/2-1/2 {Draw by repetition}");
    EXPECT_STREQ(ResultText(END_NONE), "");
}

TEST_F(ConsoleTest, ThirdOccurrenceIsARepetition) {
    const char* moves[] = {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(ChessRulesEnd(), END_NONE) << i;
        ASSERT_EQ(Run(moves[i]), 0);
    }
    EXPECT_EQ(ChessRulesEnd(), END_REPETITION);
}

TEST_F(ConsoleTest, HundredQuietHalfMovesAreTheFiftyMoveRule) {
    SetUpFen("n3k3/8/8/8/8/8/8/N3K3 w - - 0 1");
    // Walk the pieces without captures, never to a position seen before.
    std::set<uint64_t> seen = {hashKey};
    for (int halfMove = 0; halfMove < 100; ++halfMove) {
        ASSERT_EQ(ChessRulesEnd(), END_NONE) << halfMove;
        GenerateLegalMoves(1);
        bool moved = false;
        for (MoveListEntry* e = moveListStart[1]; e < moveListStart[2] && !moved; ++e) {
            if (pieceOn[MoveTo(e->move)] != EMPTY) continue;
            Move move = e->move;
            DoMove(board.sideToMove, &move);
            if (seen.insert(hashKey).second) {
                moved = true;
            } else {
                UndoMove(board.sideToMove, &move);
            }
        }
        ASSERT_TRUE(moved) << halfMove;
    }
    EXPECT_EQ(ChessRulesEnd(), END_FIFTY_MOVES);
}

TEST(LooksLikeMoveTest, TellsMovesFromCommandWords) {
    for (const char* move :
         {"e2e4", "e7e8q", "e4", "exd5", "Nf3", "Qxf7#", "O-O", "0-0-0", "o-o+", "e8=Q+", "b7a8N"})
        EXPECT_TRUE(LooksLikeMove(move)) << move;
    for (const char* word :
         {"foo", "sd", "nps", "hint", "draw", "bk", "memory", ".", "", "OO", "abc", "e9"})
        EXPECT_FALSE(LooksLikeMove(word)) << word;
}

}  // namespace
