/*
 * Tests the EPD commands in three ways: writing the current position to a file, loading one
 * numbered line of a file (with "next" going on from the last read), and saving a loaded position
 * with its operations. Each test drives the engine's global state (board, hashKey, historyTop,
 * engine flags) through the command functions. Refused loads are checked by comparing hashKey and
 * historyTop before and after. The fixture adds a TearDown that drops the file a load may keep
 * open. It also adds Run, which captures exactly what one command prints.
 */
#include <cstring>

#include "commands/lifecycle.h"
#include "position/makemove.h"
#include "position/notation.h"
#include "records/epd.h"
#include "records/epdfile.h"
#include "records_fixture.h"
#include "search/flags.h"

namespace {

class EpdFileTest : public RecordsTest {
   protected:
    // epdFile may still be open after a load, which "next" relies on, so it is closed here and
    // reset to null. GAME_OVER is cleared so a flag set in one test cannot reach the next.
    void TearDown() override {
        if (epdFile) std::fclose(epdFile), epdFile = nullptr;
        ClearEngineFlag(GAME_OVER);
        RecordsTest::TearDown();
    }
    // The fflush is needed because the capture takes what reaches the stdout descriptor; text
    // still held in the stdio buffer would otherwise be missing or show up in a later capture.
    static std::string Run(void (*command)(const char*), const char* operand) {
        testing::internal::CaptureStdout();
        command(operand);
        std::fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }
};

const char* const kThree =
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 bm e5; id \"one\";\n"
    "this line is not a position\n"
    "4k3/8/8/8/8/8/8/4K2R w K - id \"two\"; bm O-O;\n"
    "8/8/8/8/8/8/8/K6k w - - bm Kb2; id \"three\";";  // no final newline

// The filename is trimmed of surrounding blanks and tabs. The three calls add three lines, so each
// write appends to the file. Only board, side, castling rights and en passant square are written;
// the "0 1" counters are dropped.
TEST_F(EpdFileTest, WritesTheBoardSideRightsAndEnPassantSquare) {
    EXPECT_EQ(WriteEpdPosition(" out.epd \t"), 0);
    Move m = ParseMove("e4")->move;
    DoMove(WHITE, &m);
    EXPECT_EQ(WriteEpdPosition("out.epd"), 0);
    SetupFromEpd("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(WriteEpdPosition("out.epd"), 0);
    EXPECT_EQ(ReadFile("out.epd"),
              "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -\n"
              "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3\n"
              "4k3/8/8/8/8/8/8/4K3 w - -\n");
    // What is written reads back as the same position.
    uint64_t key = hashKey;
    // Loading the third written line after a fresh game must give back the same hashKey: what is
    // written reads back as the same position.
    NewGame();
    ASSERT_EQ(Run(EpdLoadCommand, "out.epd 3").find("File position exceeded"), std::string::npos);
    EXPECT_EQ(hashKey, key);

    // A blank operand is refused before any file is touched; an unopenable path reports the
    // system's error text.
    EXPECT_EQ(Run(EpdSaveCommand, "  "), "Invalid filename.\n");
    EXPECT_EQ(Run(EpdSaveCommand, "no-dir/x.epd"),
              "Cannot write to file no-dir/x.epd: No such file or directory\n");
}

// The operations a position was loaded with are written back, best and
// avoided moves as SAN; a position played on from it has none.
TEST_F(EpdFileTest, SavesTheOperationsThePositionCameWith) {
    struct Case {
        const char* line;
        const char* saved;
    };
    // The second case shows several things: a semicolon inside a quoted id does not end the
    // operation, and extra blanks are collapsed. Coordinate moves become SAN with check marks
    // (e1g1 becomes O-O, Rh1h8 becomes Rh8+), and a final semicolon is added to the last
    // operation.
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 bm e5; id \"one\";",
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 bm e5; id \"one\";\n"},
        {"4k3/8/8/8/8/8/8/4K2R w K - id \"a;b\";  bm e1g1 Rh1h8; am Kf1 ;c0 \"x\"",
         "4k3/8/8/8/8/8/8/4K2R w K - id \"a;b\"; bm O-O Rh8+; am Kf1; c0 \"x\";\n"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 40", "4k3/8/8/8/8/8/8/4K3 w - -\n"},
    };
    for (const Case& c : cases) {
        WriteFile("in.epd", c.line);
        // Writes append, so the old file is removed first to leave only this save in it.
        std::remove("out.epd");
        Run(EpdLoadCommand, "in.epd");
        EpdSaveCommand("out.epd");
        EXPECT_EQ(ReadFile("out.epd"), c.saved) << c.line;
    }
    // Kd2 is played from the last case's position; once a move has been made, the saved line
    // carries no operations.
    Move m = ParseMove("Kd2")->move;
    DoMove(WHITE, &m);
    std::remove("out.epd");
    EpdSaveCommand("out.epd");
    EXPECT_EQ(ReadFile("out.epd"), "4k3/8/8/8/8/8/3K4/8 b - -\n");
}

TEST_F(EpdFileTest, CountsPositionLinesAndRefusesBadOnesByNumber) {
    WriteFile("three.epd", kThree);
    const char* refused =
        "Illegal position on line 2 of three.epd: malformed FEN or EPD text: position refused\n";
    struct Case {
        const char* operand;
        const char* printed;
    };
    const Case cases[] = {
        {"three.epd", "\n\"one\" : Best move = e5\n"},
        {"three.epd 3", "\n\"two\" : Best move = O-O\n"},
        {"three.epd 4", "\n\"three\" : Best move = Kb2\n"},
    };
    // Prefix check: rfind(x, 0) is 0 only when the output starts with x. Each load clears the game
    // history and leaves GAME_OVER off.
    for (const Case& c : cases) {
        std::string out = Run(EpdLoadCommand, c.operand);
        EXPECT_EQ(out.rfind(c.printed, 0), 0u) << c.operand << "\n" << out;
        EXPECT_FALSE(TestEngineFlag(GAME_OVER)) << c.operand;
        EXPECT_EQ(historyTop, -1);
    }
    // A bad line and past the end: the message, and the position stays.
    uint64_t key = hashKey;
    // A refused line changes nothing: hashKey is the same as before the attempt.
    EXPECT_EQ(Run(EpdLoadCommand, "three.epd 2"), refused);
    EXPECT_EQ(hashKey, key);
    // The message names how many position lines the file has.
    EXPECT_EQ(Run(EpdLoadCommand, "three.epd 5"),
              "File position exceeded: three.epd has only 4 position lines\n");
    EXPECT_EQ(hashKey, key);

    // "next" walks on from where the last read stopped.
    Run(EpdLoadCommand, "three.epd");
    EXPECT_EQ(Run(EpdLoadCommand, "next"), refused);
    EXPECT_EQ(Run(EpdLoadCommand, "next").rfind("\n\"two\"", 0), 0u);
    EXPECT_EQ(Run(EpdLoadCommand, "next").rfind("\n\"three\"", 0), 0u);
    EXPECT_EQ(Run(EpdLoadCommand, "next"),
              "File position exceeded: three.epd has only 4 position lines\n");

    EXPECT_EQ(Run(EpdLoadCommand, "missing.epd"), "Error opening file missing.epd\n");
}

// epdload refuses what setboard refuses, and the game in memory stays.
TEST_F(EpdFileTest, IllegalPositionsAreRefusedAndTheGameKept) {
    // The two problem texts are shared with the set-up command's refusals, as the test title says.
    const char* impossible = "kings, check, en passant or castling rights are impossible";
    const char* malformed = "malformed FEN or EPD text";
    struct Case {
        std::string line;
        const char* problem;  // null: set up
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/3KK3 w - -", impossible},  // two white kings
        {"8/8/8/8/8/8/8/4K3 w - -", impossible},     // no black king
        {"4k3/8/8/8/8/8/8/R3K3 w - - ", nullptr},
        {"4k3/4R3/8/8/8/8/8/4K3 w - -", impossible},  // Black in check with White to move
        {"4k3/8/8/8/8/8/4K3 w - -", malformed},       // seven ranks
        {"4k3/8/8/8/8/8/8/4K2Z w - -", malformed},    // no piece is Z
        {std::string(2000, 'x'), "line too long"},
        {"\x01\x02\xff", malformed},
    };
    // The game is reset and e4 is played, so historyTop is 0. A refused load must leave it at 0; a
    // successful one resets it to -1.
    for (const Case& c : cases) {
        NewGame();
        Move m = ParseMove("e4")->move;
        DoMove(WHITE, &m);
        uint64_t key = hashKey;
        WriteFile("p.epd", "\n  \n" + c.line + "\n");
        std::string out = Run(EpdLoadCommand, "p.epd");
        EXPECT_FALSE(TestEngineFlag(GAME_OVER)) << c.line;
        if (c.problem) {
            EXPECT_EQ(out, std::string("Illegal position on line 3 of p.epd: ") + c.problem +
                               ": position refused\n")
                << c.line;
            EXPECT_EQ(hashKey, key) << c.line;
            EXPECT_EQ(historyTop, 0) << c.line;
        } else {
            EXPECT_EQ(historyTop, -1) << c.line;
        }
    }
    // The epd command keeps the position when the text is not one.
    uint64_t key = hashKey;
    // The epd command takes the text from its operand and prints "Bad EPD position" without
    // touching the game.
    EXPECT_NE(Run(EpdCommand, "rnbqkbnr/ppppppppp/8 w").find("Bad EPD position"),
              std::string::npos);
    EXPECT_EQ(hashKey, key);
    std::string out = Run(EpdCommand, "4k3/8/8/8/8/8/8/4K3 w - - bm Kd2; id \"x\";");
    EXPECT_NE(out.find("\n\"x\" : Best move = Kd2\n"), std::string::npos) << out;
    // Square 0 held White's rook before; it is empty only because the epd command set up the new
    // position.
    EXPECT_EQ(pieceOn[0], EMPTY);
}

}  // namespace
