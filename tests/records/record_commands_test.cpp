/*
 * Tests the console's book, save, load and remove commands by capturing what each prints and then
 * checking the engine's globals. Run wraps any callable in gtest's standard-output capture, and
 * every command here goes through it. With XBOARD cleared the commands print their console
 * replies; with it set, the book reply is silent.
 */
#include "records/book.h"
#include "records/epdfile.h"
#include "records/pgn.h"
#include "records_fixture.h"
#include "search/flags.h"

namespace {

class RecordCommandsTest : public RecordsTest {
   protected:
    template <typename Command>
    static std::string Run(Command command) {
        testing::internal::CaptureStdout();
        command();
        // The printed text may still sit in the stdio buffer, and the capture reads only what has
        // reached the stream, so without this flush output would go missing.
        std::fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(RecordCommandsTest, BookModesAndTheAddSyntax) {
    struct Case {
        const char* operand;
        int mode;
        const char* printed;
    };
    // Blanks around an operand are ignored. "prefer" and "on" both give mode 4 and print "on". An
    // unknown word prints nothing and keeps the 4 that the case before it left.
    const Case cases[] = {
        {"best  ", 2, "book now best.\n"},
        {"  worst", 3, "book now worst.\n"},
        {"random", 1, "book now random.\n"},
        {"prefer", 4, "book now on.\n"},
        {"off", 0, "book now off.\n"},
        {"on", 4, "book now on.\n"},
        {"sideways", 4, ""},
    };
    ClearEngineFlag(XBOARD);
    for (const Case& c : cases) {
        EXPECT_EQ(Run([&] { BookCommand(c.operand, ""); }), c.printed) << c.operand;
        EXPECT_EQ(bookMode, c.mode) << c.operand;
    }
    // An interface reads no reply.
    SetEngineFlag(XBOARD);
    EXPECT_EQ(Run([] { BookCommand("best", ""); }), "");
    EXPECT_EQ(bookMode, 2);
    const char* syntax = "The syntax to add a new book is:\n\n\tbook add file.pgn\n";
    EXPECT_EQ(Run([] { BookCommand("add", ""); }), syntax);
    EXPECT_EQ(Run([] { BookCommand("add", "missing.pgn"); }), "Cannot open file missing.pgn\n");
    std::string longName(PATH_MAX + 10, 'n');
    EXPECT_NE(Run([&] { BookCommand("add", longName.c_str()); }).find("File name too long"),
              std::string::npos);
    bookMode = 2;
}

TEST_F(RecordCommandsTest, SaveLoadAndRemove) {
    EXPECT_EQ(Run([] { PgnSaveCommand("   "); }), "Invalid filename.\n");
    EXPECT_EQ(Run([] { EpdSaveCommand(""); }), "Invalid filename.\n");
    EXPECT_EQ(Run([] { PgnLoadCommand(""); }), "Invalid filename.\n");

    Load("1. e4 e5 2. Nf3 *");
    // Only the first word of the operand is taken as the file name, so saved.pgn is both written
    // and read back.
    Run([] { PgnSaveCommand("saved.pgn more"); });
    Run([] { PgnLoadCommand("saved.pgn more"); });
    EXPECT_EQ(Moves(), "e4 e5 Nf3");

    // remove takes back two half-moves and appends the game to game.log.
    ClearEngineFlag(XBOARD);
    Run(RemoveCommand);
    EXPECT_EQ(Moves(), "e4");
    // With one half-move left, remove takes back just that one, which leaves historyTop at -1.
    Run(RemoveCommand);
    EXPECT_EQ(historyTop, -1);
    EXPECT_EQ(Run(RemoveCommand), "No moves to undo! \n");
    std::string log = ReadFile("game.log");
    // Each remove appended a game: the one-move game and one with no moves, whose movetext is only
    // the result.
    EXPECT_NE(log.find("\n1. e4 *\n\n"), std::string::npos) << log;
    EXPECT_NE(log.find("[Result \"*\"]\n\n*\n\n"), std::string::npos) << log;
}

}  // namespace
