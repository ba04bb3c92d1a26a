/*
 * Runs the engine program's perft mode as a shell command and checks the node counts it prints and
 * the exit status it returns. Standard error is merged into the captured text. RunEngine reads all
 * the output through popen and turns the pclose status into the exit code. It gives -1 when the
 * pipe could not open or the program did not exit normally. A good run must print its count on a
 * line of its own, and bad input must exit with 2 after a single prefixed line.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "tests/support/engine_program.h"

namespace {

struct Result {
    int status;
    std::string out;
};

Result RunEngine(const std::string& arguments) {
    std::string command = EngineShellCommand(arguments + " 2>&1");
    Result r{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) r.out += buffer;
    int status = pclose(pipe);
    // A program ended by a signal has no exit code, so it reports -1 like a failed popen.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(PerftProgram, CountsAndDivides) {
    Result r = RunEngine("perft 3");
    EXPECT_EQ(r.status, 0);
    // The leading newline lets the search demand that the count be a whole line, even when it is
    // the first line.
    EXPECT_NE(("\n" + r.out).find("\n8902\n"), std::string::npos) << r.out;
    // The FEN as several arguments or as one; the move counters are ignored.
    r = RunEngine("perft 2 r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    EXPECT_NE(("\n" + r.out).find("\n2039\n"), std::string::npos) << r.out;
    r = RunEngine("perft 1 '8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -'");
    EXPECT_NE(("\n" + r.out).find("\n14\n"), std::string::npos) << r.out;
    // Rights the position cannot have are dropped, with one line saying so.
    r = RunEngine("perft 1 '4k3/8/8/8/8/8/8/4K3 w KQkq e6'");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Dropped castling rights KQkq and en-passant square e6"),
              std::string::npos)
        << r.out;
    EXPECT_NE(("\n" + r.out).find("\n5\n"), std::string::npos) << r.out;
    r = RunEngine("perft 2 --divide");
    // --divide prints each root move's count before the total. From the start position every first
    // move has 20 replies, 20 × 20 = 400.
    EXPECT_NE(r.out.find("e2e4: 20\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n400\n"), std::string::npos) << r.out;
}

TEST(PerftProgram, RejectsBadInputWithStatusTwo) {
    const char* bad[] = {
        "perft",
        "perft 0",
        "perft x",
        "perft 99",
        "perft 2 'rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -'",
        "perft 2 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/8/8/8 w KQkq -'",
        "perft 2 '8/8/8/8/8/8/8/8 w - -'",
        "perft 2 '4k3/8/8/8/8/8/8/4R2K w - -'",
        "perft 2 'PPPPkPPP/8/8/8/8/8/8/4K3 w - -'",
        "perft 2 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq'",
        "perft 2 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR'",
    };
    for (const char* arguments : bad) {
        Result r = RunEngine(arguments);
        EXPECT_EQ(r.status, 2) << arguments << "\n" << r.out;
        EXPECT_NE(r.out.find("kestrel-engine:"), std::string::npos) << arguments;
        // The only newline is the last character, so the error is exactly one line.
        EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line for " << arguments;
    }
}

}  // namespace
