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
    void TearDown() override {
        if (epdFile) std::fclose(epdFile), epdFile = nullptr;
        ClearEngineFlag(GAME_OVER);
        RecordsTest::TearDown();
    }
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

TEST_F(EpdFileTest, WritesTheBoardSideRightsAndEnPassantSquare) {
    EXPECT_EQ(WriteEpdPosition(" out.epd \t"), 0);
    Move m = ParseMove("e4")->move;
    DoMove(WHITE, &m);
    EXPECT_EQ(WriteEpdPosition("out.epd"), 0);
    SetupFromEpd("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(WriteEpdPosition("out.epd"), 0);
    EXPECT_EQ(ReadFile("out.epd"),
              "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - bm 1; id 1;\n"
              "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 bm 1; id 1;\n"
              "4k3/8/8/8/8/8/8/4K3 w - - bm 1; id 1;\n");
    // What is written reads back as the same position.
    uint64_t key = hashKey;
    NewGame();
    ASSERT_EQ(Run(EpdLoadCommand, "out.epd 3").find("File position exceeded"), std::string::npos);
    EXPECT_EQ(hashKey, key);

    EXPECT_EQ(Run(EpdSaveCommand, "  "), "Invalid filename.\n");
    EXPECT_EQ(Run(EpdSaveCommand, "no-dir/x.epd"), "Cannot write to file no-dir/x.epd\n");
}

TEST_F(EpdFileTest, LoadsTheNthPositionSkippingBadLines) {
    WriteFile("three.epd", kThree);
    struct Case {
        const char* operand;
        const char* printed;
    };
    const Case cases[] = {
        {"three.epd", "\n\"one\" : Best move = e5\n"},
        {"three.epd 2", "\n\"two\" : Best move = O-O\n"},
        {"three.epd 3", "\n\"three\" : Best move = Kb2\n"},
    };
    for (const Case& c : cases) {
        std::string out = Run(EpdLoadCommand, c.operand);
        EXPECT_EQ(out.rfind(c.printed, 0), 0u) << c.operand << "\n" << out;
        EXPECT_FALSE(TestEngineFlag(GAME_OVER)) << c.operand;
        EXPECT_EQ(historyTop, -1);
    }
    // Past the end: the message, and the position of the last good read stays.
    uint64_t key = hashKey;
    EXPECT_EQ(Run(EpdLoadCommand, "three.epd 4"), "File position exceeded\n");
    EXPECT_EQ(hashKey, key);

    // "next" walks on from where the last read stopped.
    Run(EpdLoadCommand, "three.epd");
    EXPECT_EQ(Run(EpdLoadCommand, "next").rfind("\n\"two\"", 0), 0u);
    EXPECT_EQ(Run(EpdLoadCommand, "next").rfind("\n\"three\"", 0), 0u);
    EXPECT_EQ(Run(EpdLoadCommand, "next").find("File position exceeded"), 0u);

    EXPECT_EQ(Run(EpdLoadCommand, "missing.epd"),
              "Error opening file missing.epd\nError opening file missing.epd\nFile position "
              "exceeded\n");
}

TEST_F(EpdFileTest, IllegalPositionsLoadButEndTheGame) {
    const char* positions[] = {
        "4k3/8/8/8/8/8/8/3KK3 w - -",   // two white kings
        "8/8/8/8/8/8/8/4K3 w - -",      // no black king
        "4k3/8/8/8/8/8/8/R3K3 w - - ",  // fine, for contrast
        "4k3/4R3/8/8/8/8/8/4K3 w - -",  // Black in check with White to move
    };
    const bool wrong[] = {true, true, false, true};
    for (int i = 0; i < 4; ++i) {
        WriteFile("p.epd", positions[i]);
        ClearEngineFlag(GAME_OVER);
        std::string out = Run(EpdLoadCommand, "p.epd");
        EXPECT_EQ(out.find("Board is wrong!\n") != std::string::npos, wrong[i]) << positions[i];
        EXPECT_EQ(TestEngineFlag(GAME_OVER), wrong[i]) << positions[i];
    }
}

TEST_F(EpdFileTest, FilesWithoutAUsablePositionLeaveTheBoardAlone) {
    std::string junk(300, 'x');  // longer than a line: read as several lines
    junk += "\n\x01\x02\xff\n";
    WriteFile("junk.epd", junk);
    uint64_t key = hashKey;
    EXPECT_EQ(Run(EpdLoadCommand, "junk.epd"), "File position exceeded\n");
    EXPECT_EQ(hashKey, key);
    EXPECT_EQ(board.material[WHITE], 4400);
    EXPECT_EQ(pieceOn[4], KING);

    // The epd command keeps the position when the text is not one.
    EXPECT_NE(Run(EpdCommand, "rnbqkbnr/ppppppppp/8 w").find("Bad EPD position"),
              std::string::npos);
    EXPECT_EQ(hashKey, key);
    std::string out = Run(EpdCommand, "4k3/8/8/8/8/8/8/4K3 w - - bm Kd2; id \"x\";");
    EXPECT_NE(out.find("\n\"x\" : Best move = Kd2\n"), std::string::npos) << out;
    EXPECT_EQ(pieceOn[0], EMPTY);
}

}  // namespace
