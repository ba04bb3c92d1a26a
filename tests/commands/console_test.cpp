/*
 * Tests the console layer between the engine and the outside world. It covers the line reader, the
 * poll that decides whether queued input stops a search, the translation of engine messages and
 * thinking lines into xboard or plain text, result strings, and the test for words shaped like
 * moves. ConsoleInputTest points the global consoleInput at the read end of a pipe and resets its
 * buffer state. Each case writes bytes, closes the write end to mark end of input, and reads lines
 * back. The output tests capture stdout around a single call.
 */
#include "commands/console.h"

#include <unistd.h>

#include <utility>
#include <vector>

#include "commands/commands.h"
#include "engine_fixture.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "search/search.h"

namespace {

// Feeds the console's reader from a pipe.
class ConsoleInputTest : public ::testing::Test {
   protected:
    // Set to -1 once closed, so that TearDown does not close the descriptor a second time.
    int writeEnd = -1;

    void SetUp() override {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // consoleInput is global, so its length, end-of-input and discarding state are reset.
        // Otherwise a partial line or discard mode left by the previous case would carry over.
        consoleInput.fd = fds[0];
        consoleInput.length = 0;
        consoleInput.endOfInput = false;
        consoleInput.discarding = false;
        writeEnd = fds[1];
    }
    void TearDown() override {
        if (writeEnd >= 0) close(writeEnd);
        close(consoleInput.fd);
        // Pointing the reader back at descriptor 0 returns it to standard input for later tests.
        consoleInput.fd = 0;
    }
    void Send(const std::string& bytes) {
        ASSERT_EQ(write(writeEnd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    void Close() {
        // Closing the write end is what lets the reader see end of input once the queued bytes are
        // used up.
        close(writeEnd);
        writeEnd = -1;
    }
};

// ReadConsoleLine returns 1 with a line, 0 at end of input, and -1 for a line too long. A line too
// long is thrown away up to its newline, and the next line reads normally. 4095 characters fit
// even with "\r\n", but 4096 do not. A last line without a newline is still returned, except an
// overlong one, which gives -1.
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
        {std::string(4095, 'a') + "\n", {{1, std::string(4095, 'a')}}},
        {std::string(4095, 'a') + "\r\n", {{1, std::string(4095, 'a')}}},
        {std::string(4096, 'a') + "\nping 1\n", {{-1, ""}, {1, "ping 1"}}},
        {std::string(6000, 'b') + "\nping 2\n", {{-1, ""}, {1, "ping 2"}}},
        // Longer than the whole input buffer.
        // (the whole input is written before it is read: it must fit in a pipe).
        {std::string(CONSOLE_BUFFER_SIZE + 4000, 'c') + "\nping 3", {{-1, ""}, {1, "ping 3"}}},
        {std::string(5000, 'd'), {{-1, ""}}},
    };
    for (const Case& c : cases) {
        // Tearing down and setting up again gives each case a fresh pipe and a reset reader.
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

// ConsolePoll returns 1 when queued input should stop the search, and 0 otherwise. Lines it does
// not use stay queued in order, while "?" is used up. Under xboard, "force", "result" and the like
// stop the search but stay queued.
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
        // After Close, the partial "qu" would be returned as a last line without a newline rather
        // than end of input, so the end check is skipped for it.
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
        // Each command is read off after the poll, so the next poll sees only the next command.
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

std::string Translated(MessageKind kind, const char* message, const char* subject = "") {
    // Flushing before capturing keeps earlier buffered output out of the result. Flushing after
    // makes sure the whole message is in it.
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    ConsoleMessage(Message{kind, message, subject});
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

std::string Thinking(const ThinkingLine& line) {
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    ConsoleThinking(line);
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

ThinkingLine Line(ThinkingKind kind, int depth, int score, double seconds, unsigned long nodes,
                  std::initializer_list<const char*> san) {
    // The line starts zeroed, and each given move is appended to pvSan while pvLength counts up.
    ThinkingLine line{};
    line.kind = kind;
    line.depth = depth;
    line.score = score;
    line.seconds = seconds;
    line.nodes = nodes;
    for (const char* move : san) std::snprintf(line.pvSan[line.pvLength++], SAN_SIZE, "%s", move);
    return line;
}

// Under xboard, an illegal move is reported by its subject. The subject becomes "Illegal move:"
// when it looks like a move and "Error (unknown command)" otherwise. Echoes and played moves print
// nothing, notes get a "# " prefix, and a full history becomes "tellusererror".
TEST_F(ConsoleTest, MessagesAreTranslatedForXboard) {
    SetEngineFlag(XBOARD);
    using K = MessageKind;
    struct Case {
        MessageKind kind;
        const char* message;
        const char* subject;
        const char* printed;
    } cases[] = {
        {K::ILLEGAL_MOVE, "Illegal move e2e5", "e2e5", "Illegal move: e2e5\n"},
        {K::ILLEGAL_MOVE, "Illegal move O-O-O", "O-O-O", "Illegal move: O-O-O\n"},
        {K::ILLEGAL_MOVE, "Illegal move e8=Q+", "e8=Q+", "Illegal move: e8=Q+\n"},
        {K::ILLEGAL_MOVE, "Illegal move sd 5", "sd 5", "Error (unknown command): sd 5\n"},
        {K::ILLEGAL_MOVE, "Illegal move foo", "foo", "Error (unknown command): foo\n"},
        // The refused word is read from the subject, never cut out of the text.
        {K::ILLEGAL_MOVE, "Not a move here: Nf3", "Nf3", "Illegal move: Nf3\n"},
        {K::MOVE_ECHO, "  1. e2e4", "e2e4", ""},
        {K::MOVE_ECHO, " 12. Nf3", "Nf3", ""},
        {K::MOVE_PLAYED, "My move is e7e5", "e7e5", ""},
        {K::NOTE, "No moves to undo !", "", "# No moves to undo !\n"},
        {K::NOTE, "Chess", "", "# Chess\n"},
        // A note is never taken for a move by its text.
        {K::NOTE, "3. is a number", "", "# 3. is a number\n"},
        {K::GAME_FULL, "Game history full: 535 half-moves, e2e4 refused", "e2e4",
         "tellusererror Game history full: 535 half-moves, e2e4 refused\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Translated(c.kind, c.message, c.subject), c.printed) << c.message;
}

// Plain mode prints message text as it stands, except for the engine's played move, which prints
// nothing here.
TEST_F(ConsoleTest, PlainModePrintsMessagesButLeavesMovesToTheConsole) {
    EXPECT_EQ(Translated(MessageKind::NOTE, "No moves to undo !"), "No moves to undo !\n");
    EXPECT_EQ(Translated(MessageKind::MOVE_ECHO, "  1. e2e4"), "  1. e2e4\n");
    EXPECT_EQ(Translated(MessageKind::ILLEGAL_MOVE, "Illegal move foo"), "Illegal move foo\n");
    EXPECT_EQ(Translated(MessageKind::MOVE_PLAYED, "My move is Nf3"), "");
}

// For xboard the time is whole seconds times 100, so 1.5 gives 100 and 0.25 gives 0, and mate
// scores print as 100002 or -100002. For people the line shows a marker after the depth (".", "-",
// "+" or "&"), the time to two decimals and "Mat02". After nine moves the variation wraps onto a
// line starting with four tabs.
TEST_F(ConsoleTest, ThinkingLinesForXboardAndForPeople) {
    using K = ThinkingKind;
    const std::initializer_list<const char*> longLine = {"Nf3", "Nf6", "c4",  "g6", "Nc3",
                                                         "Bg7", "d4",  "O-O", "e4", "d6"};
    struct Case {
        ThinkingLine line;
        const char* xboard;
        const char* plain;
    } cases[] = {
        {Line(K::ITERATION, 5, 23, 1.5, 12345, {"e4", "e5"}), "5 23 100 12345 e4 e5\n",
         "\r 5.   1.50     23     12345\t e4 e5\n"},
        {Line(K::FAIL_LOW, 6, -41, 0.25, 99, {}), "6 -41 0 99\n",
         "\r 6-   0.25    -41        99\t\n"},
        {Line(K::FAIL_HIGH, 6, 80, 0.5, 99, {"Nf3"}), "6 80 0 99 Nf3\n",
         "\r 6+   0.50     80        99\t Nf3\n"},
        {Line(K::ITERATION, 7, -MATED_SCORE - 5, 2.0, 999, {"Qh5", "g6", "Qxf7#"}),
         "7 100002 200 999 Qh5 g6 Qxf7#\n", "\r 7.   2.00  Mat02       999\t Qh5 g6 Qxf7#\n"},
        {Line(K::NEW_BEST, 8, MATED_SCORE + 4, 0, 50, {"Kh1", "Qg2#"}), "8 -100002 0 50 Kh1 Qg2#\n",
         "\r 8&   0.00 -Mat02        50\t Kh1 Qg2#\n"},
        // People get the variation wrapped; an interface reads one line.
        {Line(K::ITERATION, 9, 30, 3, 7, longLine),
         "9 30 300 7 Nf3 Nf6 c4 g6 Nc3 Bg7 d4 O-O e4 d6\n",
         "\r 9.   3.00     30         7\t Nf3 Nf6 c4 g6 Nc3 Bg7 d4 O-O e4\n\t\t\t\t d6\n"},
    };
    for (const Case& c : cases) {
        SetEngineFlag(XBOARD);
        EXPECT_EQ(Thinking(c.line), c.xboard);
        ClearEngineFlag(XBOARD);
        EXPECT_EQ(Thinking(c.line), c.plain);
    }
}

// END_NONE gives the empty string.
TEST(ResultTextTest, NamesTheResultAndHowItCame) {
    EXPECT_STREQ(ResultText(END_WHITE_MATES), "1-0 {White mates}");
    EXPECT_STREQ(ResultText(END_BLACK_MATES), "0-1 {Black mates}");
    EXPECT_STREQ(ResultText(END_STALEMATE), "1/2-1/2 {Stalemate}");
    EXPECT_STREQ(ResultText(END_REPETITION), "1/2-1/2 {Draw by repetition}");
    EXPECT_STREQ(ResultText(END_FIFTY_MOVES), "1/2-1/2 {Draw by fifty move rule}");
    EXPECT_STREQ(ResultText(END_MATERIAL), "1/2-1/2 {Insufficient material}");
    EXPECT_STREQ(ResultText(END_NONE), "");
}

// Coordinate moves, SAN, castling written with "O", "0" or "o", and promotions all count as moves.
// Plain words, "OO", "e9" and the empty string do not.
TEST(LooksLikeMoveTest, TellsMovesFromCommandWords) {
    for (const char* move :
         {"e2e4", "e7e8q", "e4", "exd5", "Nf3", "Qxf7#", "O-O", "0-0-0", "o-o+", "e8=Q+", "b7a8N"})
        EXPECT_TRUE(LooksLikeMove(move)) << move;
    for (const char* word :
         {"foo", "sd", "nps", "hint", "draw", "bk", "memory", ".", "", "OO", "abc", "e9"})
        EXPECT_FALSE(LooksLikeMove(word)) << word;
}

}  // namespace
