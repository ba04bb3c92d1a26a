// kestrel-engine driven through its standard input the way a person or a
// chess interface does: one line at a time, reading the answer before the
// next line goes out.
#include <string>

#include "engine_process.h"
#include "scratch_fixture.h"

namespace {

// Runs the engine as a child process and talks to it line by line. pings counts the ping marks
// sent so far, so each Ask waits on a pong number of its own.
class EngineSession : public ScratchTest {
   protected:
    // The engine works in the scratch directory, where the test's files are.
    void SetUp() override {
        ScratchTest::SetUp();
        // Started after ScratchTest::SetUp has entered the scratch directory, so the child works
        // among the test's files.
        engine.Start(false);
    }

    // The engine goes before its directory does.
    void TearDown() override {
        engine.Stop();
        ScratchTest::TearDown();
    }

    void Send(const std::string& line) { engine.SendLine(line); }

    // Sends line and returns what it printed: a ping behind it marks the end.
    std::string Ask(const std::string& line) {
        Send(line);
        // The ping number is new each time, so a pong left over from an earlier Ask cannot end
        // this read.
        std::string mark = "pong " + std::to_string(++pings);
        Send("ping " + std::to_string(pings));
        std::string answer = engine.ReadUntil(mark + "\n");
        // Cuts off the mark and its newline, so a command that prints nothing gives an empty
        // string.
        return answer.substr(0, answer.size() - mark.size() - 1);
    }

    EngineProcess engine;
    int pings = 0;
};

// The start position as show board prints it: rank 8 first, and each square followed by a blank.
const char* const START_BOARD =
    "r n b q k b n r \n"
    "p p p p p p p p \n"
    ". . . . . . . . \n"
    ". . . . . . . . \n"
    ". . . . . . . . \n"
    ". . . . . . . . \n"
    "P P P P P P P P \n"
    "R N B Q K B N R \n";

}  // namespace

TEST_F(EngineSession, AGameWithTakeBacksFilesBookModesAndDisplays) {
    // After force the engine plays no reply, so show game lists only the three moves sent.
    EXPECT_EQ(Ask("force"), "");
    for (const char* move : {"e2e4", "e7e5", "g1f3"}) EXPECT_TRUE(Has(Ask(move), move));
    EXPECT_EQ(Ask("show game"),
              "      White   Black\n"
              "  1.  e4      e5     \n"
              "  2.  Nf3            \n\n");
    // undo takes back one half-move, Nf3, and prints nothing.
    EXPECT_EQ(Ask("undo"), "");
    EXPECT_EQ(Ask("show game"), "      White   Black\n  1.  e4      e5     \n\n");
    // Two half-moves back: the start, shown as a board; game.log gets a game.
    EXPECT_TRUE(Has(Ask("remove"), START_BOARD));
    EXPECT_EQ(Ask("show game"), "");
    EXPECT_TRUE(Has(ReadFile("game.log"), "[Event "));
    // With no moves left, remove says so; the reply keeps its trailing blank.
    EXPECT_EQ(Ask("remove"), "No moves to undo! \n");

    for (const char* move : {"d2d4", "d7d5", "c2c4"}) Ask(move);
    // pgnsave needs a file name.
    EXPECT_EQ(Ask("pgnsave"), "Invalid filename.\n");
    Ask("pgnsave saved.pgn");
    EXPECT_TRUE(Has(ReadFile("saved.pgn"), "1. d4 d5 2. c4"));
    Ask("epdsave saved.epd");
    // After 1. d4 d5 2. c4 Black is to move, and the EPD holds only four fields, with c3 as the
    // en-passant square of the double step.
    EXPECT_EQ(ReadFile("saved.epd"), "rnbqkbnr/ppp1pppp/8/3p4/2PP4/8/PP2PPPP/RNBQKBNR b KQkq c3\n");
    Ask("new");
    EXPECT_EQ(Ask("show game"), "");
    Ask("pgnload saved.pgn");
    EXPECT_EQ(Ask("show game"),
              "      White   Black\n  1.  d4      d5     \n  2.  c4             \n\n");
    Ask("new");
    std::string loaded = Ask("epdload saved.epd");
    // The loaded position's echo shows the side to move, the castling rights and the en-passant
    // square on one line.
    EXPECT_TRUE(Has(loaded, "\nblack  KQkq  c3\n")) << loaded;
    EXPECT_FALSE(Has(loaded, "Board is wrong!"));
    EXPECT_TRUE(Has(Ask("show board"), ". . P P . . . . \n"));

    struct Mode {
        const char* line;
        const char* reply;
    };
    // Each mode answers with its name. Blanks around the word are skipped, prefer is reported as
    // on, and an unknown word gets no reply.
    for (const Mode& m :
         {Mode{"book off", "book now off.\n"}, Mode{"book best", "book now best.\n"},
          Mode{"book   worst  ", "book now worst.\n"}, Mode{"book random", "book now random.\n"},
          Mode{"book prefer", "book now on.\n"}, Mode{"book on", "book now on.\n"},
          Mode{"book sideways", ""}})
        EXPECT_EQ(Ask(m.line), m.reply) << m.line;

    std::string hint = Ask("hint");
    // Either reply is accepted, since a hint may or may not exist here.
    EXPECT_TRUE(Has(hint, "Hint: ") || hint == "No hint available at this time\n") << hint;
    EXPECT_TRUE(Has(Ask("show moves"), "No. of moves generated = "));
    EXPECT_TRUE(Has(Ask("show capture"), "No. of moves generated = "));
    EXPECT_TRUE(Has(Ask("show eval"), "score = "));
    EXPECT_EQ(Ask("show rating"), "My rating = 0\nOpponent rating = 0\n");
    EXPECT_EQ(Ask("show time"), "Fixed time: 5.00 s a move\nMove overhead: 100 ms\n");

    // The engine answers for Black at a fixed depth.
    Ask("depth 2");
    std::string reply = Ask("go");
    EXPECT_TRUE(Has(reply, "My move is: ")) << reply;
    // The loaded position had Black to move, so move 1 shows an empty White column before the
    // engine's reply.
    EXPECT_TRUE(Has(Ask("show game"), "  1.          "));
    Send("quit");
    EXPECT_EQ(engine.ExitStatus(), 0);
}

TEST_F(EngineSession, HelpNamedGameResultsPlayersAndSolving) {
    std::string help = Ask("help b");
    // The first 44 characters are the book entry and its first subcommand line.
    EXPECT_EQ(help.substr(0, 44), "book\n add - compiles book.dat from book.pgn\n") << help;
    EXPECT_TRUE(Has(Ask("help castle"), "Help for command castle not found\n\nList of commands"));
    EXPECT_TRUE(Has(Ask("help"), "List of commands: (help COMMAND to get more help)\n^C  quit  "));

    Ask("name Club Player");
    Ask("force");
    Ask("e2e4");
    Ask("depth 1");
    EXPECT_TRUE(Has(Ask("go"), "My move is: "));
    // The engine played Black's move, so 0-1 is its win. The game goes to game.000, matching the
    // log slot.
    EXPECT_EQ(Ask("result 0-1"), "Save to game.000\n");
    EXPECT_TRUE(Has(ReadFile("log.000"), "result: 0-1\n"));
    EXPECT_TRUE(Has(ReadFile("game.000"), "0-1"));
    // The engine moved for Black and Black won.
    EXPECT_EQ(ReadFile("players.dat"), "ClubPlayer 1 0 0\n");
    // list puts the win percentage between the name and the counts.
    EXPECT_EQ(Ask("list"), "ClubPlayer 100% 1 0 0\n");

    // The engine reads files from its working directory, so the shipped suite is copied into it
    // first.
    WriteFile("easy.epd", ReadFile(KESTREL_SOURCE_DIR "/tests/data/easy.epd"));
    Ask("new");
    Ask("depth 3");
    std::string solved = Ask("solve easy.epd");
    EXPECT_TRUE(Has(solved, "Correct=6 Total=6\n")) << solved;
    // test movelist reads a fixed relative path that does not exist in the scratch directory.
    EXPECT_TRUE(Has(Ask("test movelist"), "Error opening file TEST/GMG1.epd\n"));
}
