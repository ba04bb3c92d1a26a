#include "search/hot_paths.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/engine_program.h"
#include "tests/support/engine_setup.h"

namespace {

constexpr CodeLevel LEVELS[] = {CodeLevel::BASELINE, CodeLevel::V2, CodeLevel::V3};
const char* const LEVEL_WORDS[] = {"baseline", "v2", "v3"};

// Shell text: the program's standard output and error together, and its exit status.
std::string RunShell(const std::string& command, int* status) {
    std::string out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    int raw = pclose(pipe);
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

// The best level this build holds and this processor runs.
const HotPaths* BestLevel() {
    const HotPaths* best = nullptr;
    for (CodeLevel level : LEVELS)
        if (const HotPaths* p = HotPathsOf(level)) best = p;
    return best;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Each level's own copy of generation and make/unmake, called directly:
// castling, en passant, promotions and pins must come out the same.
TEST(HotPaths, EveryLevelTheProcessorRunsCountsTheSameLeaves) {
    struct Case {
        const char* fen;
        int depth;
        uint64_t leaves;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 4, 197281},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 3, 97862},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 4, 43238},
        {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -", 3, 9467},
    };
    ASSERT_NE(HotPathsOf(CodeLevel::BASELINE), nullptr);
    for (CodeLevel level : LEVELS) {
        const HotPaths* paths = HotPathsOf(level);
        if (!paths) continue;
        for (const Case& c : cases) {
            ASSERT_TRUE(LoadFen(c.fen)) << c.fen;
            EXPECT_EQ(paths->perft(c.depth, 1), c.leaves) << paths->name << ": " << c.fen;
        }
    }
}

TEST(HotPaths, TheChosenLevelIsTheBestTheProcessorRuns) {
    if (std::getenv("KESTREL_CPU")) GTEST_SKIP() << "KESTREL_CPU chooses the level";
    EXPECT_EQ(&ChosenHotPaths(), BestLevel());
}

TEST(HotPaths, LevelNamesAreReadExactly) {
    struct Case {
        const char* text;
        bool known;
        CodeLevel level;
    } cases[] = {
        {"baseline", true, CodeLevel::BASELINE},
        {"x86-64", true, CodeLevel::BASELINE},
        {"v2", true, CodeLevel::V2},
        {"x86-64-v2", true, CodeLevel::V2},
        {"v3", true, CodeLevel::V3},
        {"x86-64-v3", true, CodeLevel::V3},
        {"", false, CodeLevel::BASELINE},
        {"V3", false, CodeLevel::BASELINE},
        {"v4", false, CodeLevel::BASELINE},
        {"v3 ", false, CodeLevel::BASELINE},
        {"x86-64-v", false, CodeLevel::BASELINE},
    };
    for (const Case& c : cases) {
        CodeLevel level = CodeLevel::BASELINE;
        EXPECT_EQ(ParseCodeLevel(c.text, &level), c.known) << '"' << c.text << '"';
        if (c.known) {
            EXPECT_EQ(level, c.level) << c.text;
        }
    }
}

// The program forced to each level: the bench signature and the perft count
// of every level it runs, the level named; a level this processor or build
// lacks (or a wrong name) is refused with a message and the best one runs.
TEST(HotPaths, TheProgramRunsTheLevelKestrelCpuNames) {
    for (int i = 0; i < 3; i++) {
        const HotPaths* paths = HotPathsOf(LEVELS[i]);
        std::string env = std::string("KESTREL_CPU=") + LEVEL_WORDS[i] + " ";
        int status = -1;
        std::string bench = RunShell(env + EngineShellCommand("bench 4"), &status);
        EXPECT_EQ(status, 0) << bench;
        EXPECT_TRUE(Contains(bench, "\nTotal nodes: 212420\n")) << bench;
        std::string perft = RunShell(env + EngineShellCommand("perft 4"), &status);
        EXPECT_EQ(status, 0) << perft;
        EXPECT_TRUE(Contains(perft, "197281\n")) << perft;
        if (paths) {
            EXPECT_TRUE(Contains(bench, std::string(", ") + paths->name + " instructions\n"))
                << bench;
            EXPECT_TRUE(Contains(perft, std::string("(") + paths->name + ")\n")) << perft;
            EXPECT_FALSE(Contains(bench, "KESTREL_CPU")) << bench;
        } else {
            EXPECT_TRUE(Contains(bench, env.substr(0, env.size() - 1) + ": this ")) << bench;
            EXPECT_TRUE(Contains(bench, std::string("; running ") + BestLevel()->name)) << bench;
        }
    }
    int status = -1;
    std::string out = RunShell("KESTREL_CPU=v9 " + EngineShellCommand("perft 2"), &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_TRUE(Contains(out,
                         "KESTREL_CPU=v9: not an instruction level (baseline, v2 or v3); "
                         "running " +
                             std::string(BestLevel()->name) + "\n"))
        << out;
    EXPECT_TRUE(Contains(out, "400\n")) << out;
}

// The portable build on the oldest x86-64 processor qemu emulates, without
// even the population count: it runs the baseline level and refuses to be
// forced above it.
TEST(HotPaths, ThePortableBuildRunsOnABaselineProcessor) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' runtime does not start under qemu";
#endif
    if (std::string(HotPathsOf(CodeLevel::BASELINE)->name) != "x86-64")
        GTEST_SKIP() << "not a portable x86-64 build";
    int status = -1;
    RunShell("command -v qemu-x86_64", &status);
    if (status != 0) GTEST_SKIP() << "qemu-x86_64 is not installed";
    std::string engine = EngineArgv()[0];
    std::string out =
        RunShell("KESTREL_CPU=v2 qemu-x86_64 -cpu qemu64 '" + engine + "' bench 4", &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_TRUE(Contains(out,
                         "KESTREL_CPU=v2: this processor cannot run that level; running "
                         "x86-64\n"))
        << out;
    EXPECT_TRUE(Contains(out, ", x86-64 instructions\n")) << out;
    EXPECT_TRUE(Contains(out, "\nTotal nodes: 212420\n")) << out;
}

}  // namespace
