// annotate: a game with one planted blunder, reviewed at a fixed depth, gets
// its "??" there and nowhere else; the output reads back and writes out the
// same; a stop keeps every move read; the input is never written.
#include <sys/wait.h>

#include <regex>
#include <string>

#include "commands/annotate.h"
#include "tests/commands/scratch_fixture.h"
#include "tests/support/engine_program.h"

namespace {

std::string PlantedBlunder() {
    return ReadFile(std::string(KESTREL_SOURCE_DIR) + "/tests/commands/data/planted_blunder.pgn");
}

// A second game, so that a file holds more than one.
const char* const SHORT_GAME =
    "[Event \"Blitz\"]\n[Site \"Northgate\"]\n[Date \"2026.11.06\"]\n[Round \"1\"]\n"
    "[White \"Vale, Morgan\"]\n[Black \"Ash, Robin\"]\n[Result \"*\"]\n\n"
    "1. d4 d5 2. c4 e6 3. Nc3 Nf6 4. Bg5 Be7 5. e3 O-O 6. Nf3 h6 *\n";

AnnotateSettings AtDepth(int depth) {
    AnnotateSettings s;
    s.depth = depth;
    s.threads = 1;
    s.progress = false;
    return s;
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The text with every run of blanks and line breaks as one blank.
std::string Flat(const std::string& text) {
    return std::regex_replace(text, std::regex(R"(\s+)"), " ");
}

class AnnotateTest : public ScratchTest {};

}  // namespace

TEST_F(AnnotateTest, MarksThePlantedBlunderAloneAndWritesItsBetterLine) {
    const std::string input = PlantedBlunder();
    WriteFile("game.pgn", input);
    AnnotateOutcome o;
    Stdout([&] { o = AnnotateFile("game.pgn", "out.pgn", AtDepth(6)); });
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.games, 1);
    EXPECT_EQ(o.halfMoves, 26);
    EXPECT_EQ(ReadFile("game.pgn"), input);

    const std::string out = Flat(ReadFile("out.pgn"));
    // Every move has the score of the position it leaves, the better line
    // too, and no line break parts a command from its value.
    EXPECT_EQ(Count(ReadFile("out.pgn"), "[%eval "), 26 + 1) << out;
    EXPECT_EQ(Count(out, "$4"), 1) << out;
    EXPECT_EQ(Count(out, "$2"), 0) << out;
    EXPECT_EQ(Count(out, "$6"), 0) << out;
    // The blunder, then its score (White lost), then the engine's move in
    // its place with its line and score.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        out, m, std::regex(R"(12\. Bh6 \$4\s+\{\[%eval -(\d+)\.\d\d\]\}\s+\(12\. ([^)]*)\))")))
        << out;
    EXPECT_GE(std::stoi(m[1]), 2);
    EXPECT_TRUE(
        std::regex_search(std::string(m[2]), std::regex(R"(\{\[%eval -?\d+\.\d\d\]\}\s*$)")))
        << m[2];
    EXPECT_NE(out.find("[Annotator \"Kestrel "), std::string::npos);
    EXPECT_NE(out.find("White: 0 inaccuracies, 0 mistakes, 1 blunder, average centipawn loss"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("Black: 0 inaccuracies, 0 mistakes, 0 blunders"), std::string::npos);
    EXPECT_NE(out.find("depth 6"), std::string::npos);
    // The game's own tags stay.
    EXPECT_NE(out.find("[White \"Ash, Robin\"]"), std::string::npos);
}

TEST_F(AnnotateTest, TheOutputRoundTripsThroughPgnloadAndPgnsave) {
    WriteFile("games.pgn", PlantedBlunder() + "\n" + SHORT_GAME);
    AnnotateOutcome o;
    Stdout([&] { o = AnnotateFile("games.pgn", "out.pgn", AtDepth(4)); });
    ASSERT_EQ(o.games, 2);
    const std::string out = ReadFile("out.pgn");
    std::string again;
    for (int game : {1, 2}) {
        Stdout([&] {
            Run("pgnload out.pgn " + std::to_string(game));
            Run("pgnsave again.pgn");
        });
    }
    EXPECT_EQ(ReadFile("again.pgn"), out);
}

TEST_F(AnnotateTest, AStopKeepsEveryGameReadAndEveryMoveOfTheOneUnderReview) {
    WriteFile("games.pgn", PlantedBlunder() + "\n" + SHORT_GAME + "\n" + SHORT_GAME);
    // Ctrl-C during the second game's review, a few polls into it.
    static int polls;
    polls = 0;
    pollHook = [] {
        if (pgnTags.white && std::string(pgnTags.white) == "Vale, Morgan" && ++polls == 12)
            interruptPending = 1;
        return 0;
    };
    AnnotateOutcome o;
    Stdout([&] { o = AnnotateFile("games.pgn", "out.pgn", AtDepth(4)); });
    pollHook = nullptr;
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.games, 2);
    const std::string out = ReadFile("out.pgn");
    EXPECT_EQ(Count(out, "[Event "), 2);
    // The second game whole, its first moves reviewed and the rest as read.
    const std::string second = out.substr(out.find("[Event \"Blitz\"]"));
    EXPECT_NE(second.find("The review stopped early"), std::string::npos) << second;
    EXPECT_NE(second.find("6. Nf3 h6 *"), std::string::npos) << second;
    EXPECT_GE(Count(second, "[%eval"), 1);
    EXPECT_LT(Count(second, "[%eval"), 12);
}

TEST_F(AnnotateTest, RefusesToWriteOverItsInputAndSaysWhatItCannotRead) {
    WriteFile("game.pgn", SHORT_GAME);
    AnnotateOutcome o;
    std::string said = Stdout([&] { o = AnnotateFile("game.pgn", "./game.pgn", AtDepth(2)); });
    EXPECT_EQ(o.status, -1);
    EXPECT_EQ(said, "Not written: ./game.pgn is the input file\n");
    EXPECT_EQ(ReadFile("game.pgn"), SHORT_GAME);
    said = Stdout([&] { o = AnnotateFile("missing.pgn", "out.pgn", AtDepth(2)); });
    EXPECT_EQ(said, "Cannot open file missing.pgn\n");
    said = Stdout([&] { o = AnnotateFile(".", "out.pgn", AtDepth(2)); });
    EXPECT_EQ(said, "Cannot open file .: it is a folder\n");
    said = Stdout([&] { o = AnnotateFile("game.pgn", "no/such/folder/out.pgn", AtDepth(2)); });
    EXPECT_EQ(said, "Cannot write to file no/such/folder/out.pgn\n");
    WriteFile("empty.pgn", "");
    said = Stdout([] { Run("annotate empty.pgn out.pgn"); });
    EXPECT_EQ(said, "No game in file empty.pgn\n");
}

TEST_F(AnnotateTest, TheConsoleCommandReadsItsOperandsAndKeepsTheGameInMemory) {
    WriteFile("my game.pgn", SHORT_GAME);
    Stdout([] { Run("e4"); });
    const std::string before = Stdout([] { Run("show game"); });
    std::string said = Stdout([] { Run("annotate \"my game.pgn\" out.pgn 0.02"); });
    EXPECT_TRUE(std::regex_search(
        said,
        std::regex(
            R"(^Annotated 1 game \(12 half-moves\) in \d+ s, \d+\.\d plies deep on average, into out\.pgn\n$)")))
        << said;
    EXPECT_EQ(Count(ReadFile("out.pgn"), "[%eval ") >= 12, true);
    EXPECT_EQ(Stdout([] { Run("show game"); }), before);
    for (const char* line :
         {"annotate", "annotate in.pgn", "annotate a.pgn b.pgn 0", "annotate a.pgn b.pgn soon"}) {
        said = Stdout([&] { Run(line); });
        EXPECT_TRUE(said.rfind("usage: annotate", 0) == 0 ||
                    said.rfind("annotate: SECONDS must be", 0) == 0)
            << line << ": " << said;
    }
}

TEST(AnnotateProgram, ReviewsAFileWithProgressOnStandardErrorAndRefusesBadOperands) {
    ScratchDirectory scratch;
    scratch.Enter("kestrel-annotate");
    WriteFile("game.pgn", SHORT_GAME);
    auto run = [](const std::string& args) {
        int status = std::system((EngineShellCommand(args) + " >said.txt 2>progress.txt").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(run("annotate game.pgn out.pgn 0.02"), 0);
    EXPECT_NE(ReadFile("progress.txt").find("Game 1 of 1, move 1 of 6"), std::string::npos)
        << ReadFile("progress.txt");
    EXPECT_NE(ReadFile("said.txt").find("Annotated 1 game"), std::string::npos);
    EXPECT_NE(ReadFile("out.pgn").find("[%eval "), std::string::npos);
    EXPECT_EQ(run("annotate game.pgn"), 2);
    EXPECT_EQ(run("annotate game.pgn out.pgn -1"), 2);
    EXPECT_EQ(run("annotate missing.pgn out.pgn"), 1);
    scratch.Leave();
}
