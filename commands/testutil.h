// Solving EPD test suites, and the test commands that list generated moves,
// print evaluations and time the generators and the evaluation.
//
// Every run walks its file from the top with NextEpdPosition, which prints
// each position's id and best move as it reads it, so a file left open by an
// earlier epdload never leaks into a run; positions that fail the board
// check (no king, the side not to move in check...) are reported and
// skipped, since nothing can be searched or generated there. The timed tests repeat one call on
// an unchanged position between two clock readings; the counters are summed
// per position in 64 bits so that a long file cannot overflow them.
#pragma once

// Files read by the test subcommands, relative to the working directory.
constexpr const char* MOVE_TEST_FILE = "TEST/GMG1.epd";
constexpr const char* SPEED_TEST_FILE = "../test/wac.epd";

// kestrel-engine solve FILE without SECONDS.
constexpr double SOLVE_DEFAULT_SECONDS = 5;

constexpr long MOVEGEN_SPEED_RUNS = 2000000;
constexpr long CAPTURE_SPEED_RUNS = 200000;
constexpr long EVAL_SPEED_RUNS = 30000;

struct SolveTally {
    int total;
    int correct;
    long nodes;
};

// Searches every position of the EPD file name and counts the ones where the
// move played begins a word of the position's bm operation.
SolveTally SolveEpdFile(const char* name);
// True when one blank-separated word of bestMoves begins with san (san empty:
// never).
bool MatchesBestMove(const char* san, const char* bestMoves);
// The test subcommand named by the first word of what; other words do nothing.
void RunTest(const char* what);
// kestrel-engine solve FILE [SECONDS]: a fixed time per position, the solve
// report and a summary line. The process exit status.
int RunSolve(const char* file, double seconds);

// Command handlers: the file or subcommand is inputToken[1].
void CmdSolve();
void CmdSolveEpd();
void CmdTest();
