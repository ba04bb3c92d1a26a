/*
 * Tests the EPD test commands. MatchesBestMove compares a SAN move with the words of a bm key, and
 * SolveEpdFile searches each position of a file and tallies the ones where the move found is in
 * the key. RunTest runs the move-list, capture, evaluation and speed tests on fixed relative
 * paths, and RunSolve is the command-line form with its own checks on its arguments. The fixture's
 * scratch directory holds none of those fixed files unless a test writes them, so TEST/GMG1.epd
 * and ../test/wac.epd stay inside it.
 */
#include <string>

#include "commands/testutil.h"
#include "records/epdfile.h"
#include "scratch_fixture.h"

namespace {

using SolveAndTest = ScratchTest;

// White's only legal move is Kxg1.
const char* const ONLY_MOVE = "k7/8/8/8/8/8/1r6/6rK w - -";
// White is mated.
const char* const MATED = "k7/8/8/8/8/8/6r1/6rK w - -";

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

TEST(BestMoveKey, AMoveMatchesAWordItBegins) {
    struct Case {
        const char* san;
        const char* key;
        int expected;
    };
    // The move must begin one blank-separated word: Qd1 begins Qd1+, but Qd1+ is longer than Qd1
    // and fails. Blanks around the key are skipped, and an empty key or an empty move matches
    // nothing.
    const Case cases[] = {
        {"Qe2", "Qd1+ Qe2", 1},
        {"Qd1", "Qd1+ Qe2", 1},
        {"Qd1+", "Qd1+", 1},
        {"Qd1+", "Qd1", 0},
        {"e4", "  e4  ", 1},
        {"Qe2", "", 0},
        // A move that was never played matches nothing.
        {"", "Qd1+", 0},
        // The comparison never runs on into the next word.
        {"Qd1", "Qd Qd1+", 1},
        {"Qd1", "Qd 1", 0},
        {"Nf3", "Nf2 Nf4", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesBestMove(c.san, c.key), c.expected) << c.san << " / " << c.key;
}

TEST_F(SolveAndTest, SolveCountsMovesFoundAndSkipsWhatCannotBeSearched) {
    std::string only = ONLY_MOVE;
    WriteFile("suite.epd", only + " bm Rxa1 Kxg1; id \"second word\";\n" + only +
                               " id \"no key\";\n"
                               "this line is no position\n" +
                               only + " bm Kxg; id \"short key\";\n" + MATED +
                               " bm Kxg1; id \"mated\";\n"
                               "8/8/8/8/8/8/8/8 w - - bm e4; id \"no kings\";\n" +
                               only + " bm Kxg1; id \"last without newline\";");
    // Of the seven lines, the first and last find Kxg1 in their keys. The empty key, the short key
    // Kxg (which Kxg1 does not begin) and the mated position are incorrect. The non-position line
    // and the kingless one are not counted, so 2 correct of 5.
    SolveTally tally{};
    std::string out = Stdout([&] { tally = SolveEpdFile("suite.epd"); });
    EXPECT_EQ(tally.total, 5);
    EXPECT_EQ(tally.correct, 2);
    EXPECT_EQ(tally.nodes, 0);
    // Each result line gives the id, the verdict, the move found, the key and then the running
    // tally; for the mated position the move found is empty.
    EXPECT_TRUE(Contains(out, "\"second word\" : Correct:  Kxg1 Rxa1 Kxg1\nCorrect=1 Total=1\n"))
        << out;
    EXPECT_TRUE(Contains(out, "\"no key\" : Incorrect:  Kxg1 \nCorrect=1 Total=2\n"));
    EXPECT_TRUE(Contains(out, "\"short key\" : Incorrect:  Kxg1 Kxg\nCorrect=1 Total=3\n"));
    EXPECT_TRUE(Contains(out, "\"mated\" : Incorrect:   Kxg1\nCorrect=1 Total=4\n"));
    // A position that cannot be played is refused by its line number.
    EXPECT_TRUE(Contains(out,
                         "Illegal position on line 6 of suite.epd: kings, check, en passant or "
                         "castling rights are impossible: position refused\n"))
        << out;
    EXPECT_FALSE(Contains(out, "\"no kings\"")) << out;
    EXPECT_TRUE(Contains(out, "Correct=2 Total=5\n\nTotal nodes = 0\n"));
    // After the run the SOLVE flag is cleared and no EPD file is left open.
    EXPECT_FALSE(TestEngineFlag(SOLVE));
    EXPECT_EQ(epdFile, nullptr);
}

TEST_F(SolveAndTest, SolveReadsTheNamedFileEvenWhileAnotherIsOpen) {
    std::string only = ONLY_MOVE;
    WriteFile("a.epd", only + " bm Kxg1; id \"a1\";\n" + only + " bm Kxg1; id \"a2\";\n");
    WriteFile("b.epd", only + " bm Kxg1; id \"b1\";\n");
    // a.epd stays open after its first position; solve must open b.epd itself and never continue
    // with a2.
    Stdout([] { ASSERT_TRUE(NextEpdPosition("a.epd", EPD_SILENT)); });
    SolveTally tally{};
    std::string out = Stdout([&] { tally = SolveEpdFile("b.epd"); });
    EXPECT_EQ(tally.total, 1);
    EXPECT_TRUE(Contains(out, "\"b1\" : Correct:"));
    EXPECT_FALSE(Contains(out, "\"a2\""));
}

TEST_F(SolveAndTest, MissingFilesPrintTheErrorAndOnlyTheEndLines) {
    struct Case {
        const char* run;
        std::string expected;
    };
    // Every fixed file is missing from the scratch directory. Solve still prints its node total,
    // the speed tests print their counters at zero, and an unknown test name prints nothing.
    const Case cases[] = {
        {"solve", "Error opening file absent.epd\n\nTotal nodes = 0\n"},
        {"movelist", "Error opening file TEST/GMG1.epd\n"},
        {"capture", "Error opening file TEST/GMG1.epd\n"},
        {"eval", "Error opening file ../test/wac.epd\n"},
        {"capturespeed",
         "Error opening file ../test/wac.epd\nNo. of moves generated = 0\nTime taken = 0.000000\n"},
        {"evalspeed",
         "Error opening file ../test/wac.epd\nNo. of positions evaluated = 0\n"
         "Time taken = 0.000000\n"},
        {"nothing", ""},
    };
    for (const Case& c : cases) {
        std::string run = c.run;
        std::string out = Stdout([&] {
            if (run == "solve")
                SolveEpdFile("absent.epd");
            else
                RunTest(run.c_str());
        });
        EXPECT_EQ(out, c.expected) << c.run;
    }
    // Even a failed eval test leaves EVAL_TEST cleared.
    EXPECT_FALSE(TestEngineFlag(EVAL_TEST));
}

TEST_F(SolveAndTest, MoveListsShowEveryPositionOfTheListFile) {
    // RunTest reads the move-list file from this relative path, so writing it here lets the test
    // find it.
    WriteFile("TEST/GMG1.epd",
              "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - bm e4; id \"start\";\n"
              "4k3/8/8/3q4/8/8/8/3RK3 w - - bm Rxd5; id \"one capture\";\n");
    std::string all = Stdout([] { RunTest("movelist"); });
    EXPECT_TRUE(Contains(all, "\n\"start\" : Best move = e4\n")) << all;
    EXPECT_TRUE(Contains(all, "No. of moves generated = 20\n\n"));
    EXPECT_TRUE(Contains(all, "\n\"one capture\" : Best move = Rxd5\n"));
    std::string captures = Stdout([] { RunTest("capture"); });
    // The start position has no captures; in the second position Rxd5 is the only capture.
    EXPECT_TRUE(Contains(captures, "No. of moves generated = 0\n\n")) << captures;
    EXPECT_TRUE(Contains(captures, " Rxd5"));
    EXPECT_TRUE(Contains(captures, "No. of moves generated = 1\n\n"));
}

TEST_F(SolveAndTest, EvaluationTestsReadTheSpeedFileAndClearTheirFlag) {
    // ../test/wac.epd lands in the scratch directory's empty parent. The second position has no bm
    // and is still evaluated.
    WriteFile("../test/wac.epd", std::string(ONLY_MOVE) + " bm Kxg1; id \"w\";\n" +
                                     "4k3/8/8/8/8/8/8/3QK3 b - - id \"b\";\n");
    std::string eval = Stdout([] { RunTest("eval"); });
    EXPECT_TRUE(Contains(eval, "W : score = ")) << eval;
    EXPECT_TRUE(Contains(eval, "B : score = "));
    EXPECT_FALSE(TestEngineFlag(EVAL_TEST));
}

TEST_F(SolveAndTest, MoveGeneratorSpeedCountsTwentyMovesPerRunFromTheStart) {
    std::string out = Stdout([] { RunTest("movegenspeed"); });
    // At 20 moves from the start position per run, 40000000 moves means 2000000 runs of the
    // generator.
    EXPECT_TRUE(Contains(out, "No. of moves generated = 40000000\n")) << out;
    EXPECT_TRUE(Contains(out, "Time taken = "));
}

TEST_F(SolveAndTest, TheShippedEasySuiteIsSolvedInHalfASecondAPosition) {
    int status = -1;
    std::string out =
        Stdout([&] { status = RunSolve(KESTREL_SOURCE_DIR "/tests/data/easy.epd", 0.5); });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(Contains(out, "Correct=6 Total=6\n")) << out;
    EXPECT_TRUE(Contains(out, "Solved 6 of 6 positions\n"));
}

TEST_F(SolveAndTest, SolveFromTheCommandLineRefusesBadArguments) {
    WriteFile("one.epd", std::string(ONLY_MOVE) + " bm Kxg1;\n");
    struct Case {
        const char* file;
        double seconds;
        int status;
        const char* error;
    };
    // A missing file returns 1 with the open error. A time of 0 or less, or one above 86400
    // seconds, is refused with 2.
    const Case cases[] = {
        {"absent.epd", 1, 1, "Error opening file absent.epd\n"},
        {"one.epd", 0, 2, "seconds must be above 0"},
        {"one.epd", -3, 2, "seconds must be above 0"},
        {"one.epd", 1e9, 2, "at most 86400"},
    };
    for (const Case& c : cases) {
        int status = 0;
        std::string err = Stderr([&] { status = RunSolve(c.file, c.seconds); });
        EXPECT_EQ(status, c.status) << c.file << " " << c.seconds;
        EXPECT_TRUE(Contains(err, c.error)) << err;
    }
}
