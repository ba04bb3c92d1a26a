/*
 * Reviews every game of a PGN file with the engine and writes the reviewed games to a second file,
 * either from the command line (RunAnnotate) or from the console (CmdAnnotate). AnnotateFile
 * checks the two paths and installs its own interrupt and poll hooks in front of the host's. It
 * then scans one game at a time into memory, and ReviewGame rewinds that game to its start and
 * searches each position while replaying the moves. WriteReviewedGame writes each result out. A
 * stop from either hook latches stopAsked, which cuts the current game short; that game is still
 * written, and the host's hooks are put back at the end. Progress carries the counts and times
 * that ShowProgress turns into an estimate of the time left.
 */
#include "commands/annotate.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "commands/commands.h"
#include "commands/dispatch.h"
#include "commands/lifecycle.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/snapshot.h"
#include "records/gamestate.h"
#include "records/new_game.h"
#include "records/pgn.h"
#include "records/review_pgn.h"
#include "search/flags.h"
#include "search/hashtable.h"
#include "search/hooks.h"
#include "search/threads.h"

// Counting the games for the progress line stops here.
constexpr int ANNOTATE_COUNT_LIMIT = 1000000;
// Away from a terminal, a progress line every so many positions.
constexpr int LOGGED_PROGRESS_STEP = 20;

using Clock = std::chrono::steady_clock;

// Elapsed seconds on the steady clock, which never runs backwards, so a changed wall clock cannot
// spoil the estimate.
static double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int AnnotateThreads() {
    // hardware_concurrency gives 0 when it cannot tell, and that case becomes one thread. The
    // count is also capped at MAX_SEARCH_THREADS, so a 64-core machine gets only as many threads
    // as the search allows.
    unsigned n = std::thread::hardware_concurrency();
    if (n < 1) n = 1;
    if (n > unsigned(MAX_SEARCH_THREADS)) n = MAX_SEARCH_THREADS;
    return int(n);
}

// A stop asked while the review runs: an interrupt, or the host's poll.
static bool stopAsked = false;
// The hooks that were in place before AnnotateFile installed its own. The wrappers below call
// through to them so the host still sees its interrupts and polls, and AnnotateFile restores them
// when it returns.
static void (*outerInterruptHook)() = nullptr;
static int (*outerPollHook)() = nullptr;

// Latches the stop first, then still runs the host's interrupt hook if there is one.
static void StopOnInterrupt() {
    stopAsked = true;
    if (outerInterruptHook) outerInterruptHook();
}

// With no host poll hook, this hook never asks for a stop. A nonzero answer is passed on and also
// latched, so the review loop sees it even after the search has consumed the answer.
static int StopOnPoll() {
    int stop = outerPollHook ? outerPollHook() : 0;
    if (stop) stopAsked = true;
    return stop;
}

namespace {

// Where the run stands, for the progress line and its estimate.
struct Progress {
    bool shown;
    bool terminal;  // standard error is a terminal: one line rewritten
    int games;      // in the file
    // Incremented in AnnotateFile before ReviewGame runs, so it is at least 1 whenever
    // ShowProgress divides by it.
    int gamesStarted;
    long positionsSeen;  // in the games started
    // Together with searchSeconds, this gives a measured time per position once any position is
    // done; until then perPosition is used.
    long positionsDone;
    double searchSeconds;
    double perPosition;  // the expected time of a position before any is done
};

}  // namespace

// The time left is the time per position times the positions left in this game plus the average
// game length for each game not yet begun. For example, 10 positions done in 5 s gives 0.5 s each;
// at game 2 of 4, position 20 of 60, with 100 positions seen over 2 games (50 a game), the
// estimate is 0.5 × (40 + 50 × 2) = 70 s, shown as 1 min 10 s.
static void ShowProgress(const Progress& p, int game, int position, int positions) {
    if (!p.shown) return;
    // Away from a terminal, only every LOGGED_PROGRESS_STEP-th position is logged, starting with
    // position 0, so a log gets lines at positions 0, 20, 40 and so on.
    if (!p.terminal && position % LOGGED_PROGRESS_STEP != 0) return;
    const double perPosition =
        p.positionsDone > 0 ? p.searchSeconds / double(p.positionsDone) : p.perPosition;
    const double perGame = double(p.positionsSeen) / double(p.gamesStarted);
    const double left =
        perPosition * (double(positions - position) + perGame * double(p.games - game));
    const int secondsLeft = int(left + 0.5);
    // Index positions-1 is the final position, and the last move leads to it from index
    // positions-2, so the final position reports the last move's number. A number under 1, as in a
    // game without moves, is printed as 1.
    const int moveNumber = MoveNumberAt(position < positions - 1 ? position : positions - 2);
    const int lastNumber = MoveNumberAt(positions - 2);
    char line[160];
    std::snprintf(line, sizeof line, "Game %d of %d, move %d of %d, about %d min %02d s left", game,
                  p.games, moveNumber < 1 ? 1 : moveNumber, lastNumber < 1 ? 1 : lastNumber,
                  secondsLeft / 60, secondsLeft % 60);
    // On a terminal, \r goes back to the start of the line and \033[K erases what is left of it,
    // so one line is rewritten in place; otherwise each report is a new line.
    if (p.terminal)
        std::fprintf(stderr, "\r%s\033[K", line);
    else
        std::fprintf(stderr, "%s\n", line);
    std::fflush(stderr);
}

// Reviews the game in memory position by position from its start; the
// game is as it was afterwards. Returns false when a stop cut it short.
static bool ReviewGame(GameReview& review, const SearchLimits& limits, Progress& progress,
                       int game) {
    // The game as played is saved so its moves can be replayed from the start and the whole game
    // put back afterwards.
    static BoardHistorySnapshot played;  // large: kept out of the stack
    SaveBoardHistory(played);
    // historyTop is the index of the last move made, or -1 before any move, so there is one
    // position more than there are moves: 40 moves give historyTop 39 and 41 positions.
    const int positions = historyTop + 2;
    progress.positionsSeen += positions;
    // Undoing every move brings the board back to the game's first position.
    while (historyTop >= 0) {
        Move move = gameHistory[historyTop].move;
        UndoMove(board.sideToMove, &move);
    }
    review.count = 0;
    bool whole = true;
    for (int p = 0; p < positions; ++p) {
        ShowProgress(progress, game, p, positions);
        // The interrupt is also polled here between positions, not only through the hooks during a
        // search.
        if (TakeInterrupt()) stopAsked = true;
        if (stopAsked) {
            whole = false;
            break;
        }
        Clock::time_point start = Clock::now();
        PositionReview r = ReviewPosition(limits);
        progress.searchSeconds += Since(start);
        ++progress.positionsDone;
        // A search cut short by the stop says too little to judge by.
        if (stopAsked) {
            whole = false;
            break;
        }
        // review.at is indexed by position, so entry i is the review of the position before move
        // i.
        review.at[review.count++] = r;
        // The final position has no move after it to replay.
        if (p + 1 == positions) break;
        // The saved move is matched among the legal moves of the current board, so DoMove gets the
        // move as generated here.
        Move move = FindLegalMove(played.history[p].move);
        if (!move) break;  // never met: the history holds the moves made
        DoMove(board.sideToMove, &move);
    }
    // The saved history is restored whether the loop finished, stopped or broke off.
    RestoreBoardHistory(played);
    return whole;
}

// Opens a file to read, refusing a folder: the descriptor, or -1 (said).
static int OpenInput(const char* path) {
    // open with O_RDONLY can succeed on a directory on POSIX systems, so fstat is needed to refuse
    // one.
    int fd = open(path, O_RDONLY);
    struct stat st;
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        std::printf("Cannot open file %s: it is a folder\n", path);
        return -1;
    }
    if (fd < 0) std::printf("Cannot open file %s\n", path);
    return fd;
}

// Compares device and inode, so two different paths to one file (a link, or "./a.pgn" and "a.pgn")
// count as the same file. If either path does not exist yet, the answer is false.
static bool SameFile(const char* a, const char* b) {
    struct stat sa, sb;
    return stat(a, &sa) == 0 && stat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

static std::string HowReviewed(const AnnotateSettings& s) {
    char text[96];
    if (s.depth > 0)
        std::snprintf(text, sizeof text, "depth %d", s.depth);
    else
        std::snprintf(text, sizeof text, "%g s a move", s.seconds);
    std::string how = text;
    if (s.threads > 1) how += ", " + std::to_string(s.threads) + " threads";
    return how;
}

AnnotateOutcome AnnotateFile(const char* input, const char* output,
                             const AnnotateSettings& settings) {
    // The status stays -1 until every check on the files has passed.
    AnnotateOutcome outcome = {-1, 0, 0, 0, 0, 0};
    const Clock::time_point start = Clock::now();
    // This must come before the probe below, because opening with "w" would empty the input file.
    if (SameFile(input, output)) {
        std::printf("Not written: %s is the input file\n", output);
        return outcome;
    }
    int fd = OpenInput(input);
    if (fd < 0) return outcome;
    // Opening with "w" creates or empties the output now, so an unwritable path is reported before
    // any search time is spent. The file is closed again, and WriteReviewedGame opens it by name.
    FILE* probe = std::fopen(output, "w");
    if (!probe) {
        close(fd);
        std::printf("Cannot write to file %s\n", output);
        return outcome;
    }
    std::fclose(probe);

    static GameReview review;  // large: kept out of the stack
    SearchLimits limits;
    if (settings.depth > 0)
        limits.depth = settings.depth;
    else
        limits.moveTime = float(settings.seconds);
    limits.moveTimeIsHard = true;
    limits.threads = settings.threads;
    const std::string how = HowReviewed(settings);

    Progress progress = {};
    progress.shown = settings.progress;
    progress.terminal = isatty(STDERR_FILENO);
    // The count stops at ANNOTATE_COUNT_LIMIT; the loop raises progress.games when the games go
    // past the count.
    progress.games = CountPgnGames(input, ANNOTATE_COUNT_LIMIT);
    // Before any position has been timed, a fixed-depth search is guessed at 0.1 s a position, and
    // a timed search at its own seconds.
    progress.perPosition = settings.depth > 0 ? 0.1 : settings.seconds;

    stopAsked = false;
    outerInterruptHook = interruptHook;
    outerPollHook = pollHook;
    interruptHook = StopOnInterrupt;
    // The hooks are swapped before reading starts and restored only after the loop, so every stop
    // during the run goes through stopAsked.
    pollHook = StopOnPoll;

    SetPgnInput(fd);
    outcome.status = 0;
    // The loop ends when no game is left, a write fails, or a stop cut a game short.
    for (int game = 1;; ++game) {
        StartNewGame();
        pgnTags.fromRecord = true;
        pgnMode = PGN_LOAD;
        const int scanned = ScanNextGame();
        if (scanned == PGN_NO_GAME) break;
        // A game the reader skipped at an error is still reviewed as far as it was read, then
        // written.
        if (scanned == PGN_GAME_SKIPPED)
            std::fprintf(stderr, "Game %d: reviewed up to the error above\n", game);
        // The transposition table is cleared for each game so that one game's entries do not carry
        // into the next.
        ClearTransposition();
        if (game > progress.games) progress.games = game;
        ++progress.gamesStarted;
        const bool whole = ReviewGame(review, limits, progress, game);
        // A review of n positions covers n-1 half-moves, so 41 entries add 40. Positions that are
        // terminal or were not searched add nothing to the depth average.
        for (int i = 0; i < review.count; ++i) {
            if (i + 1 < review.count) ++outcome.halfMoves;
            if (review.at[i].terminal || !review.at[i].searched) continue;
            ++outcome.searched;
            outcome.depthSum += review.at[i].depth;
        }
        // The last argument is false only for the first game written.
        if (WriteReviewedGame(output, review, how.c_str(), game > 1) != 0) {
            outcome.status = -1;
            break;
        }
        ++outcome.games;
        // A game cut short is written before the loop stops, so the output holds everything
        // reviewed.
        if (!whole) {
            outcome.status = 1;
            break;
        }
    }
    SetPgnInput(-1);
    close(fd);

    interruptHook = outerInterruptHook;
    pollHook = outerPollHook;
    ClearEngineFlag(STOP_SEARCH);
    // On a terminal, the rewritten progress line had no newline of its own.
    if (progress.shown && progress.terminal) std::fprintf(stderr, "\n");
    outcome.seconds = Since(start);
    return outcome;
}

// Failures were already reported where they happened, so nothing is printed for them here. The
// average depth divides depthSum by the positions searched: 120 over 10 gives 12.0, and no
// searched position gives 0.
static void Report(const AnnotateOutcome& o, const char* input, const char* output) {
    if (o.status < 0) return;
    if (o.games == 0) {
        std::printf("No game in file %s\n", input);
        return;
    }
    std::printf("%s %d game%s (%d half-moves) in %.0f s, %.1f plies deep on average, into %s\n",
                o.status == 1 ? "Stopped: annotated" : "Annotated", o.games,
                o.games == 1 ? "" : "s", o.halfMoves, o.seconds,
                o.searched ? double(o.depthSum) / o.searched : 0.0, output);
    std::fflush(stdout);
}

// Operands: words, or texts in double quotes for names with blanks.
static bool NextOperand(const char*& p, std::string& word) {
    while (*p == ' ' || *p == '\t') ++p;
    // Returns false only when nothing but blanks is left. An unclosed quote takes the rest of the
    // line as the operand.
    if (!*p) return false;
    word.clear();
    if (*p == '"') {
        for (++p; *p && *p != '"'; ++p) word += *p;
        if (*p == '"') ++p;
    } else {
        for (; *p && *p != ' ' && *p != '\t'; ++p) word += *p;
    }
    return true;
}

static bool ReadSeconds(const char* text, double* seconds) {
    if (ReadDecimal(text, 0.01, ANNOTATE_MAX_SECONDS, seconds)) return true;
    std::printf("annotate: SECONDS must be a number from 0.01 to %g\n", ANNOTATE_MAX_SECONDS);
    return false;
}

// argv starts at the input path. Exit statuses: 2 for bad usage, 1 for a failed run, 130 (the
// shell's usual status after an interrupt) for a run stopped early, and 0 when done.
int RunAnnotate(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: kestrel-engine annotate IN.pgn OUT.pgn [SECONDS]\n");
        return 2;
    }
    AnnotateSettings settings;
    if (argc == 3 && !ReadSeconds(argv[2], &settings.seconds)) return 2;
    EngineStart();
    ClearEngineFlag(XBOARD);
    settings.threads = AnnotateThreads();
    AnnotateOutcome o = AnnotateFile(argv[0], argv[1], settings);
    Report(o, argv[0], argv[1]);
    return o.status < 0 ? 1 : o.status == 1 ? 130 : 0;
}

// The game in memory goes back as it was, its comments too: the reviewed
// games were read into the reader's comment store.
void CmdAnnotate() {
    // inputToken[1] holds the rest of the command line after "annotate".
    const char* p = inputToken[1];
    std::string input, output, seconds;
    if (!NextOperand(p, input) || !NextOperand(p, output)) {
        std::printf("usage: annotate IN.pgn OUT.pgn [SECONDS]\n");
        return;
    }
    AnnotateSettings settings;
    if (NextOperand(p, seconds) && !ReadSeconds(seconds.c_str(), &settings.seconds)) return;
    settings.threads = AnnotateThreads();

    static GameState kept;  // large: kept out of the stack
    std::vector<std::string> comments;
    // Each move's comment is copied by value, with an empty string where a move has none, because
    // reading the reviewed games fills the reader's comment store.
    for (int i = 0; i <= historyTop; ++i)
        comments.push_back(gameHistory[i].comment ? gameHistory[i].comment : "");
    SaveGameState(kept);
    AnnotateOutcome o = AnnotateFile(input.c_str(), output.c_str(), settings);
    RestoreGameState(kept);
    // AppendComment attaches text to the entry at historyTop, so historyTop is pointed at each
    // move in turn, with pgnMode set to PGN_LOAD. Both values are put back after the loop.
    ClearComments();
    const int top = historyTop;
    const int mode = pgnMode;
    pgnMode = PGN_LOAD;
    for (int i = 0; i < int(comments.size()); ++i) {
        if (comments[i].empty()) continue;
        historyTop = i;
        AppendComment(comments[i].data(), comments[i].size());
    }
    historyTop = top;
    pgnMode = mode;
    // The table still holds the review's entries, which belong to other positions.
    ClearTransposition();
    Report(o, input.c_str(), output.c_str());
}
