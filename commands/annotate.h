// annotate IN.pgn OUT.pgn [SECONDS]: every game of a PGN file reviewed by
// the engine position by position and written to another file with its
// evaluations, marks, better lines and tallies. The input is only read.
// Progress goes to standard error; an interrupt (Ctrl-C, or the console's
// "?") stops the review and keeps what is done.
#pragma once

constexpr double ANNOTATE_DEFAULT_SECONDS = 1.0;
constexpr double ANNOTATE_MAX_SECONDS = 3600.0;

struct AnnotateSettings {
    double seconds = ANNOTATE_DEFAULT_SECONDS;  // a position, when depth is 0
    int depth = 0;                              // a fixed depth instead (0: none)
    int threads = 1;
    bool progress = true;  // progress lines on standard error
};

// What an annotate run did.
struct AnnotateOutcome {
    int status;      // 0 done; 1 stopped early (what is done is written); -1 failed (said)
    int games;       // games written
    int halfMoves;   // half-moves reviewed
    double seconds;  // the run's time
    int searched;    // positions searched (not those without a move)
    long depthSum;   // their completed depths
};

// Reviews every game of input into output (replaced). The game in memory is
// left to the caller to keep.
AnnotateOutcome AnnotateFile(const char* input, const char* output,
                             const AnnotateSettings& settings);
// The processor's threads, as many as the search may run.
int AnnotateThreads();
// kestrel-engine annotate IN OUT [SECONDS]: the exit status.
int RunAnnotate(int argc, char** argv);
// The console's command; the game in memory is kept.
void CmdAnnotate();
