// Drives the kestrel-engine program through its standard input, as a person
// or an interface would.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/engine_program.h"

namespace {

// Runs the console on the given input and returns its standard output.
std::string Session(const std::string& input) {
    char inName[] = "/tmp/kestrel-session-in-XXXXXX";
    char outName[] = "/tmp/kestrel-session-out-XXXXXX";
    int inFd = mkstemp(inName);
    int outFd = mkstemp(outName);
    EXPECT_GE(inFd, 0);
    EXPECT_GE(outFd, 0);
    EXPECT_EQ(write(inFd, input.data(), input.size()), ssize_t(input.size()));
    close(inFd);
    close(outFd);
    std::string command = EngineShellCommand(std::string("< ") + inName + " > " + outName);
    EXPECT_EQ(std::system(command.c_str()), 0) << input;
    std::ifstream file(outName);
    std::stringstream text;
    text << file.rdbuf();
    unlink(inName);
    unlink(outName);
    return text.str();
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(EngineSessionTest, XboardGameTurnsMessagesIntoProtocolLines) {
    std::string out =
        Session("xboard\nprotover 2\nnew\ndepth 2\nforce\ne2e4\ngo\nping 9\nfoo\ne2e5\n");
    EXPECT_EQ(out.rfind("feature ", 0), 0u) << out;
    EXPECT_TRUE(Has(out, " done=1\n")) << out;
    // The engine's move for Black, then the pong for the ping sent after go.
    size_t move = out.find("\nmove ");
    ASSERT_NE(move, std::string::npos) << out;
    EXPECT_GT(out.find("pong 9\n"), move) << out;
    EXPECT_TRUE(Has(out, "Error (unknown command): foo\n")) << out;
    EXPECT_TRUE(Has(out, "Illegal move: e2e5\n")) << out;
    // No echo of the interface's moves, no board, no prompt.
    EXPECT_FALSE(Has(out, "e2e4\n")) << out;
    EXPECT_FALSE(Has(out, "white  ")) << out;
    EXPECT_FALSE(Has(out, " : ")) << out;
}

// xboard offers "cores" when the interface asks for features; a count
// out of range is refused and the game goes on with the last good one.
TEST(EngineSessionTest, CoresSetTheThreadsOfEveryLaterSearch) {
    std::string out = Session(
        "xboard\nprotover 2\ncores 0\ncores 65\ncores two\ncores 3\nnew\nsd 5\nforce\n"
        "e2e4\ngo\nping 1\n");
    EXPECT_TRUE(Has(out, " smp=1 ")) << out;
    EXPECT_TRUE(Has(out, "Error (cores must be 1 to 64): 0\n")) << out;
    EXPECT_TRUE(Has(out, "Error (cores must be 1 to 64): 65\n")) << out;
    EXPECT_TRUE(Has(out, "Error (cores must be 1 to 64): two\n")) << out;
    EXPECT_TRUE(Has(out, "\nmove ")) << out;
    EXPECT_TRUE(Has(out, "pong 1\n")) << out;
    std::string console = Session("cores 2\ncores 99\n");
    EXPECT_TRUE(Has(console, "Searching on 2 threads.\n")) << console;
    EXPECT_TRUE(Has(console, "Cores must be 1 to 64, not 99\n")) << console;
}

TEST(EngineSessionTest, CommandsThatEndTheGameAbandonTheSearch) {
    // quit and force arrive while the engine thinks: no move is announced.
    // The book stays out of it wherever the test runs.
    for (const char* input :
         {"xboard\nbook off\nst 60\ngo\nquit\n", "xboard\nbook off\nst 60\ngo\nforce\nping 1\n"}) {
        std::string out = Session(input);
        EXPECT_FALSE(Has(out, "move ")) << input << "\n" << out;
    }
}

TEST(EngineSessionTest, XboardResultsFollowTheRules) {
    struct Case {
        const char* input;
        const char* result;
    } cases[] = {
        // The interface's move mates the engine.
        {"xboard\nsetboard 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1\ndepth 2\na1a8\n",
         "1-0 {White mates}\n"},
        // The engine plays on with a lone knight: no mate is possible.
        {"xboard\nsetboard 7k/8/8/8/8/8/8/KN6 w - - 0 1\ndepth 2\ngo\n",
         "1/2-1/2 {Insufficient material}\n"},
        {"xboard\nsetboard 7k/8/8/8/8/8/2q5/K7 w - - 0 1\ndepth 2\ngo\n", "1/2-1/2 {Stalemate}\n"},
    };
    for (const Case& c : cases) {
        std::string out = Session(c.input);
        EXPECT_TRUE(Has(out, c.result)) << c.input << "\n" << out;
    }
}

TEST(EngineSessionTest, EngineOnlyDrawIsOfferedAndPlayGoesOn) {
    // Bishop against knight: the engine's rules call it drawn after a few
    // quiet moves, the rules of chess do not.
    std::string out = Session(
        "xboard\nsetboard 4k3/8/8/8/8/8/8/2B1K1n1 w - - 0 1\ndepth 2\nforce\n"
        "c1d2\ng1h3\nd2c1\nh3g1\nc1d2\ng1h3\ngo\nping 1\n");
    EXPECT_TRUE(Has(out, "\nmove ")) << out;
    EXPECT_TRUE(Has(out, "offer draw\n")) << out;
    EXPECT_FALSE(Has(out, "1/2-1/2")) << out;
    EXPECT_TRUE(Has(out, "pong 1\n")) << out;
}

TEST(EngineSessionTest, PlainConsoleShowsTheBoardAndTheMoveInSan) {
    std::string out = Session("depth 2\ne2e4\nshow game\n");
    EXPECT_TRUE(Has(out, "  1. e2e4\n")) << out;
    EXPECT_TRUE(Has(out, "My move is: ")) << out;
    EXPECT_TRUE(Has(out, "\nwhite  KQkq")) << out;
    EXPECT_TRUE(Has(out, "      White   Black\n  1.  e4 ")) << out;
}

TEST(EngineSessionTest, OverlongLinesAreRefusedAndTheNextLineStillWorks) {
    std::string out =
        Session(std::string(5000, 'x') + "\nping 1\n" + std::string(4095, ' ') + "\nping 2\n");
    EXPECT_TRUE(Has(out, "Input line too long (more than 4095 characters): ignored\n")) << out;
    EXPECT_TRUE(Has(out, "pong 1\n")) << out;
    EXPECT_TRUE(Has(out, "pong 2\n")) << out;
}

// A load is a load whatever its length, even one half-move more than the
// game in memory, and a file deep in long folder names loads like any other.
TEST(EngineSessionTest, LoadingAGameIsNeverTakenForAMove) {
    char dir[] = "/tmp/kestrel-session-dir-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string folder = dir;
    for (int i = 0; i < 4; ++i) folder += "/" + std::string(60, char('a' + i));
    ASSERT_EQ(std::system(("mkdir -p " + folder).c_str()), 0);
    std::string path = folder + "/one move.pgn";
    std::ofstream(path) << "[Event \"x\"]\n\n1. e4 *\n";
    std::string out = Session("pgnload " + path + "\nquit\n");
    EXPECT_TRUE(Has(out, "Loaded game 1 of 1 in " + path + "\n")) << out;
    EXPECT_FALSE(Has(out, "My move is")) << out;
    EXPECT_FALSE(Has(out, "too long")) << out;
    std::system((std::string("rm -rf ") + dir).c_str());
}

// The console's "strength" and xboard's spin set the level of the engine's
// own moves; values out of range are refused and the last good one stays.
TEST(EngineSessionTest, StrengthIsSetByTheConsoleAndByXboardsOption) {
    std::string console = Session(
        "strength\nstrength 1250\nstrength 249\nstrength 5000\nstrength weak\nstrength seed 9\n"
        "strength seed -1\nstrength\nstrength full\nstrength seed 0\nhelp strength\n");
    for (const char* line :
         {"Strength: Full (about 2000), seed new each game\n",
          "Strength: Club 1250, seed new each game\n",
          "Strength must be 250 to 2000 (2000 or full: full strength), or levels or seed N, not "
          "249\n",
          "not 5000\n", "not weak\n", "Strength: Club 1250, seed 9\n",
          "Strength seed must be 1 to 2147483647, or 0 or random for a new one each game, not -1\n",
          "Strength: Full (about 2000), seed 9\n", "Analysis and hint always use full strength."})
        EXPECT_TRUE(Has(console, line)) << line << "\n" << console;
    // Two beginners with one seed play the same game; the level's moves
    // come at once.
    const std::string game =
        "xboard\nprotover 2\noption Strength=249\noption Strength=250\noption Seed=5\n"
        "option Seed=-3\nstrength 200\nstrength 600\nbook off\nnew\nst 30\ngo\nping 1\n";
    std::string out = Session(game);
    EXPECT_TRUE(Has(out, "feature option=\"Strength -spin 2000 250 2000\"\n")) << out;
    EXPECT_TRUE(Has(out, "feature option=\"Seed -spin 0 0 2147483647\"\n")) << out;
    EXPECT_TRUE(Has(out, "Error (unknown option or value): Strength=249\n")) << out;
    EXPECT_TRUE(Has(out, "Error (unknown option or value): Seed=-3\n")) << out;
    // GNOME Chess's levels send the command: a change is not answered.
    EXPECT_TRUE(Has(out, "Error (strength must be 250 to 2000 or full): 200\n")) << out;
    EXPECT_FALSE(Has(out, "Strength:")) << out;
    size_t move = out.find("\nmove ");
    ASSERT_NE(move, std::string::npos) << out;
    EXPECT_EQ(out.substr(move, 12), Session(game).substr(move, 12));
}

}  // namespace
