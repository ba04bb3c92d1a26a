#include "commands/bench.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "position/movegen.h"
#include "tests/support/engine_program.h"

namespace {

using BenchTest = EngineTest;

TEST_F(BenchTest, EveryPositionSetsUpAndHasAChoiceOfMoves) {
    for (int i = 0; i < BENCH_POSITION_COUNT; ++i) {
        ASSERT_EQ(SetupFromEpd(benchPositions[i]), 0) << benchPositions[i];
        EXPECT_TRUE(CheckPosition()) << benchPositions[i];
        // A single legal move would be played without a search.
        EXPECT_GT(GenerateLegalMoves(1), 1) << benchPositions[i];
    }
}

// A position's count must not depend on what was searched before it.
TEST_F(BenchTest, CountsAreTheSameInAnyOrder) {
    constexpr int depth = 3;
    std::vector<uint64_t> forward(BENCH_POSITION_COUNT), backward(BENCH_POSITION_COUNT);
    for (int i = 0; i < BENCH_POSITION_COUNT; ++i) forward[i] = BenchPosition(i, depth);
    for (int i = BENCH_POSITION_COUNT - 1; i >= 0; --i) backward[i] = BenchPosition(i, depth);
    for (int i = 0; i < BENCH_POSITION_COUNT; ++i) {
        EXPECT_GT(forward[i], 0u) << benchPositions[i];
        EXPECT_EQ(forward[i], backward[i]) << benchPositions[i];
    }
    EXPECT_EQ(BenchPosition(BENCH_POSITION_COUNT, depth), 0u);
}

// The node total of a short bench is the engine's signature: it changes only
// when the search or the evaluation changes, and must then be updated here
// and in the docs (engine and benchmarks).
TEST(BenchSignatureTest, ShortBenchReproducesItsNodeTotal) {
    std::string command = EngineShellCommand("bench 4");
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_NE(output.find("\nTotal nodes: 212420\n"), std::string::npos) << output;
    EXPECT_NE(output.find("\nNodes per second: "), std::string::npos) << output;
}

}  // namespace
