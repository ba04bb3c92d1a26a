#include "search/driver.h"

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "position/attacks.h"
#include "position/bitboard.h"
#include "position/hooks.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "search/eval.h"
#include "search/flags.h"
#include "search/hashtable.h"
#include "search/hooks.h"
#include "search/movepick.h"
#include "search/search.h"
#include "search/timecontrol.h"

int searchesSinceBook = 0;
int bookMoveFound = 0;

namespace {

// The book is asked only this soon after it last answered.
constexpr int BOOK_SEARCH_LIMIT = 3;
constexpr int ASPIRATION_WINDOW = 75;
// Free history entries a move needs: its own and one for testing the replies.
constexpr int HISTORY_ENTRIES_PER_MOVE = 2;
// Characters of moves on one thinking line before it wraps.
constexpr int PV_LINE_WIDTH = 31;

void InterruptHandler(int) {
    EngineFlags = EngineFlags | STOP_SEARCH;
    if (interruptHook) interruptHook();
    std::signal(SIGINT, InterruptHandler);
}

bool LoggingToFile() { return engineOutput != nullptr && engineOutput != stdout; }

// ---- Evaluation state reset at the start of every search. Kept in one place:
// these globals belong to the evaluation.
void ResetEvaluationState(int side) {
    int pawns = CountBits(board.pieces[WHITE][PAWN] | board.pieces[BLACK][PAWN]);
    rootPawnCount = int16_t(pawns);
    rootPieceCount = int16_t(CountBits(board.occupied) - pawns);
    rootSide = side;
    maxPositionalScore[WHITE] = maxPositionalScore[BLACK] = 150;
    maxPieceScore[WHITE] = maxPieceScore[BLACK] = 150;
    evalCount = 0;
    fullEvalCount = 0;
    pawnProbes = 0;
    pawnHits = 0;
}
// ---- end of evaluation state

void ClearStatistics() {
    ClearSearchStatistics();
    hashProbes = hashHits = hashStores = hashOverwrites = 0;
    generatedCount = 0;
}

// Generates and filters side to move's moves at ply; returns their number.
int GenerateRootList(int ply) {
    moveListStart[ply + 1] = moveListStart[ply];
    GenerateAllMoves(ply);
    RemoveIllegalMoves(ply);
    return int(moveListStart[ply + 1] - moveListStart[ply]);
}

// The entry the first root pass will try first: the highest score, earliest
// among equals.
Move FirstChoice() {
    MoveListEntry* best = moveListStart[1];
    for (MoveListEntry* e = best + 1; e < moveListStart[2]; e++)
        if (e->score > best->score) best = e;
    return best->move;
}

void WriteLogHeader(int side, int rootScore) {
    std::fprintf(engineOutput, "Entered Iterate() for %s.\n", "analyzing");
    std::fprintf(engineOutput, "Root = %d\t", rootScore);
    std::fprintf(engineOutput, "Phase = %d\t", gamePhase);
    if (searchDepth != 0)
        std::fprintf(engineOutput, "Depth = %d\n", searchDepth);
    else
        std::fprintf(engineOutput, "\nTime = %.2f, Max = %.2f, Left = %.2f, Moves= %d\n",
                     double(searchTime), double(maxSearchTime), double(timeLeft[side]),
                     movesLeft[side]);
    if (TestEngineFlag(POST))
        std::fprintf(engineOutput, "Ply   Time     Eval      Nodes   Principal-Variation\n");
}

// Writes to standard output and, when one is open, the log file.
void PrintBoth(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintBoth(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    if (LoggingToFile()) {
        va_start(args, format);
        std::vfprintf(engineOutput, format, args);
        va_end(args);
    }
}

// True when a PV move may be shown at ply: there is room to write its SAN
// (which makes it and generates the replies), make it and list the next moves.
bool RoomForPvMove(int ply) {
    return ply + 2 <= MAX_PLY && historyTop + 3 <= HISTORY_SIZE &&
           moveListStart[ply + 1] <= moveStack + (MOVE_STACK_SIZE - MOVE_LIST_RESERVE);
}

// The table's move for this position, if it is one of ply's legal moves (a
// key collision must never put an impossible move on the board).
bool LegalAtPly(int ply, Move move) {
    for (MoveListEntry* e = moveListStart[ply]; e < moveListStart[ply + 1]; e++)
        if ((e->move & MOVE_KEY_MASK) == (move & MOVE_KEY_MASK)) return true;
    return false;
}

// Walks the principal variation: rootBestMove, then the table's moves while
// they are legal, short of a repetition and of the mate the score promises.
// visit(move, ply) sees each move with ply's moves generated, before it is
// made; every move made here is taken back before returning.
template <class Visit>
void WalkPrincipalVariation(int score, Visit visit) {
    visit(rootBestMove, 1);
    if (!RoomForPvMove(1)) return;

    Move made[MAX_PLY + 1];
    int madeCount = 0;
    made[madeCount] = rootBestMove;
    DoMove(board.sideToMove, &made[madeCount]);
    madeCount++;
    GenerateRootList(2);

    if (TestEngineFlag(USE_HASH)) {
        for (int p = 2; RoomForPvMove(p); p++) {
            int side = board.sideToMove;
            Move move;
            if (!TablePVMove(side, p, rootBestScore, &move)) break;
            if (IsMateScore(score) && std::abs(score) == 32769 - p) break;
            if (RepetitionCount() != 0) break;
            if (!LegalAtPly(p, move)) break;
            visit(move, p);
            made[madeCount] = move;
            DoMove(side, &made[madeCount]);
            madeCount++;
            GenerateRootList(p + 1);
        }
    }
    while (madeCount > 0) {
        madeCount--;
        UndoMove(board.sideToMove, &made[madeCount]);
    }
}

void PrintPrincipalVariation(int score) {
    // An interface reads one line per thinking line: wrap only for people.
    bool wrap = !TestEngineFlag(XBOARD);
    int printed = 0;
    WalkPrincipalVariation(score, [&](Move move, int ply) {
        if (wrap && ply > 1 && printed > PV_LINE_WIDTH) {
            PrintBoth("\n\t\t\t\t");
            printed = 0;
        }
        char san[8];
        std::snprintf(san, sizeof san, "%s", MoveToSan(move, ply));
        PrintBoth(" %s", san);
        printed += int(std::strlen(san)) + 1;
    });
    PrintBoth("\n");
}

// Hands the line to the host's thinking hook.
void ReportThinking(int score, char marker) {
    Move pv[MAX_PLY + 1];
    int length = 0;
    if (marker == '.' || marker == '&')
        WalkPrincipalVariation(score, [&](Move move, int) { pv[length++] = move; });
    thinkingHook(marker, score, pv, length);
}

}  // namespace

void InstallInterruptHandler() { std::signal(SIGINT, InterruptHandler); }

void ShowLine(Move, int score, char marker) {
    // 1.
    if (!TestEngineFlag(POST)) return;
    if (TestEngineFlag(SOLVE) && nodeCount <= 499999) return;
    // Analysis shows every new best move, as the interfaces expect of it.
    if (marker == '&' &&
        (iterationDepth == 1 || (TestEngineFlag(XBOARD) && !TestEngineFlag(ANALYZE))))
        return;
    if (rootBestScore == NO_ROOT_SCORE) return;

    // 2.
    elapsedTime = ElapsedSeconds(searchStartTime);
    if (thinkingHook) {
        ReportThinking(score, marker);
        return;
    }
    long nodes = long(nodeCount) + long(quiesceNodeCount);
    int mateIn = 0;
    if (score > MATE_BOUND)
        mateIn = (32769 - score) / 2;
    else if (score < -MATE_BOUND)
        mateIn = (score + 32769) / 2;

    // 3.
    if (!TestEngineFlag(XBOARD)) {
        if (score > MATE_BOUND)
            std::printf("\r%2d%c%7.2f  Mat%02d%10ld\t", iterationDepth, marker, elapsedTime, mateIn,
                        nodes);
        else if (score < -MATE_BOUND)
            std::printf("\r%2d%c%7.2f -Mat%02d%10ld\t", iterationDepth, marker, elapsedTime, mateIn,
                        nodes);
        else
            std::printf("\r%2d%c%7.2f%7d%10ld\t", iterationDepth, marker, elapsedTime, score,
                        nodes);
    } else {
        int seconds = int(elapsedTime);
        if (score > MATE_BOUND)
            SetMessage("%d%c Mat%d %d %ld\t", iterationDepth, marker, mateIn, seconds, nodes);
        else if (score < -MATE_BOUND)
            SetMessage("%d%c -Mat%2d %d %ld\t", iterationDepth, marker, mateIn, seconds, nodes);
        else
            SetMessage("%d%c %d %d %ld\t", iterationDepth, marker, score, seconds, nodes);
    }
    if (LoggingToFile()) {
        if (score > MATE_BOUND)
            std::fprintf(engineOutput, "%2d%c%7.2f  Mat%02d%10ld\t", iterationDepth, marker,
                         elapsedTime, mateIn, nodes);
        else if (score < -MATE_BOUND)
            std::fprintf(engineOutput, "%2d%c%7.2f -Mat%02d%10ld\t", iterationDepth, marker,
                         elapsedTime, mateIn, nodes);
        else
            std::fprintf(engineOutput, "%2d%c%7.2f%7d%10ld\t", iterationDepth, marker, elapsedTime,
                         score, nodes);
    }

    // 4.
    if (marker == '-')
        PrintBoth("\n");
    else if (marker == '+')
        PrintBoth(" %s\n", MoveToSan(rootBestMove, 1));
    else
        PrintPrincipalVariation(score);
    std::fflush(stdout);
    if (LoggingToFile()) std::fflush(engineOutput);
}

void PrintSearchStatistics() {
    FILE* out = engineOutput ? engineOutput : stdout;
    unsigned long nodes = static_cast<unsigned long>(nodeCount) + quiesceNodeCount;
    unsigned long rate =
        elapsedTime > 0 ? static_cast<unsigned long>(double(nodes) / elapsedTime) : 0;
    std::fprintf(out, "\nTime = %.1f Rate=%lu Nodes=[%lu/%lu/%lu] GenCnt=%ld\n", elapsedTime, rate,
                 static_cast<unsigned long>(nodeCount),
                 static_cast<unsigned long>(quiesceNodeCount), nodes, long(generatedCount));
    std::fprintf(out, "Eval=[%ld/%ld] RptCnt=%lu NullCut=%lu FutlCut=%lu\n", long(fullEvalCount),
                 long(evalCount), static_cast<unsigned long>(repetitionsFound),
                 static_cast<unsigned long>(nullCutoffs),
                 static_cast<unsigned long>(futilityPrunes));
    std::fprintf(out, "Ext: Chk=%lu Recap=%lu Pawn=%lu OneRep=%lu Horz=%lu Mate=%lu KThrt=%lu\n",
                 static_cast<unsigned long>(checkExtensions),
                 static_cast<unsigned long>(recaptureExtensions),
                 static_cast<unsigned long>(pawnExtensions),
                 static_cast<unsigned long>(oneReplyExtensions),
                 static_cast<unsigned long>(horizonExtensions),
                 static_cast<unsigned long>(mateThreatExtensions),
                 static_cast<unsigned long>(kingThreatExtensions));
    std::fprintf(out, "Material=[%d/%d : %d/%d] ", board.material[WHITE], board.material[BLACK],
                 board.pieceMaterial[WHITE], board.pieceMaterial[BLACK]);
    std::fprintf(out, "Lazy=[%d/%d] ", maxPieceScore[WHITE], maxPieceScore[BLACK]);
    std::fprintf(out, "MaxPosnScore=[%d/%d]\n", maxPositionalScore[WHITE],
                 maxPositionalScore[BLACK]);
    // Ratios in unsigned arithmetic, wide enough that the products cannot wrap.
    uint64_t success = uint64_t(hashHits) * 100 / (uint64_t(hashProbes) + 1);
    uint64_t collision = uint64_t(hashOverwrites) * 100 / (uint64_t(hashStores) + 1);
    uint64_t pawn = uint64_t(uint32_t(pawnHits)) * 100 / (uint64_t(uint32_t(pawnProbes)) + 1);
    std::fprintf(out, "Hash: Success=%lu%% Collision=%lu%% Pawn=%lu%%\n",
                 static_cast<unsigned long>(success), static_cast<unsigned long>(collision),
                 static_cast<unsigned long>(pawn));
}

void Iterate() {
    const int s = board.sideToMove;
    const int x = s ^ 1;

    // The move and the legality tests of the replies need room in the history.
    if (historyTop + HISTORY_ENTRIES_PER_MOVE >= HISTORY_SIZE) {
        SetMessage("Game too long: no room for another move");
        SetEngineFlag(GAME_OVER);
        SetEngineFlag(STOP_SEARCH);
        return;
    }

    // 1. Per-search state.
    ResetEvaluationState(s);
    rootMaterialBalance = int16_t(board.material[s] - board.material[x]);
    ClearStatistics();
    elapsedTime = 0;
    GetTime(&searchStartTime);
    std::memset(historyScore, 0, sizeof historyScore);
    std::memset(killer1, 0, sizeof killer1);
    std::memset(killer2, 0, sizeof killer2);
    ClearEngineFlag(STOP_SEARCH);

    // 2.
    if (TestEngineFlag(TIME_CONTROL)) AllocateTime(s);

    // 3. The root moves.
    iterationDepth = 0;
    int rootMoves = GenerateRootList(1);
    SortRootMoves();
    inCheck[1] = int16_t(InCheck(s));

    // 4. No legal move: the game is over.
    if (rootMoves == 0) {
        if (!TestEngineFlag(GAME_OVER)) SetMessage(inCheck[1] ? "Computer loses" : "Stalemate");
        SetEngineFlag(GAME_OVER);
        SetEngineFlag(STOP_SEARCH);
        return;
    }

    // Whatever stops the search (an interrupt, the clock before the first root
    // move completes), the move played is one of this position's.
    rootBestMove = FirstChoice();

    // 5. A forced move needs no search.
    if (rootMoves == 1) {
        rootBestMove = moveListStart[1]->move;
        SetEngineFlag(STOP_SEARCH);
    }

    // 6.
    int score = EvaluatePosition(-32767, 32767);
    bookMoveFound = 0;
    previousScore = score;

    // 7. The opening book.
    if (bookMode != 0 && !TestEngineFlag(SOLVE) && !TestEngineFlag(PONDERING) &&
        searchesSinceBook <= BOOK_SEARCH_LIMIT && bookProbeHook && bookProbeHook(0) == 0) {
        searchesSinceBook = 0;
        SetEngineFlag(STOP_SEARCH);
        bookMoveFound = 1;
    } else {
        searchesSinceBook++;
    }

    // 8.
    SetSearchLimits(s);

    // 9.
    if (LoggingToFile()) WriteLogHeader(s, score);

    // 10. Iterative deepening with aspiration windows.
    int v = score;
    // Few men on the board make iterations so cheap that only the depth the
    // per-ply arrays allow ends the deepening.
    while (!TestEngineFlag(STOP_SEARCH) && iterationDepth < MAX_ITERATION_DEPTH) {
        // a.
        int alpha, beta;
        if (v > MATE_BOUND) {
            alpha = v - 1;
            beta = 32767;
        } else if (v < -MATE_BOUND) {
            alpha = -32767;
            beta = v + 1;
        } else {
            alpha = v - ASPIRATION_WINDOW;
            beta = v + ASPIRATION_WINDOW;
        }
        // b.
        iterationDepth++;
        rootBestScore = NO_ROOT_SCORE;
        v = SearchRootMoves(iterationDepth, alpha, beta);
        // c. Outside the window: search again with it opened on that side.
        if (v >= beta && v <= 32766 && !TestEngineFlag(STOP_SEARCH)) {
            ShowLine(rootBestMove, v, '+');
            rootBestScore = NO_ROOT_SCORE;
            v = SearchRootMoves(iterationDepth, beta, 32767);
        } else if (v <= alpha && !TestEngineFlag(STOP_SEARCH)) {
            ShowLine(rootBestMove, v, '-');
            rootBestScore = NO_ROOT_SCORE;
            v = SearchRootMoves(iterationDepth, -32767, alpha);
        }
        // d. An analysis stopped by the interface has moved on to another
        // position: a line about the old one would be read as about the new.
        if (!(TestEngineFlag(ANALYZE) && TestEngineFlag(STOP_SEARCH)))
            ShowLine(rootBestMove, v, '.');
        previousScore = v;
        // e. No new iteration once two thirds of the time are gone.
        if (searchDepth == 0 && TestEngineFlag(TIME_CONTROL) &&
            elapsedTime >= (searchTime + searchTime) / 3)
            SetEngineFlag(STOP_SEARCH);
        // f. A mate within reach.
        if (std::abs(v) + iterationDepth >= 32768) SetEngineFlag(STOP_SEARCH);
        // g.
        if (iterationDepth == searchDepth) break;
        if (EnginePollHook()) SetEngineFlag(STOP_SEARCH);
    }

    // 11.
    elapsedTime = ElapsedSeconds(searchStartTime);

    // 12. Play the move.
    char san[8];
    std::snprintf(san, sizeof san, "%s", MoveToSan(rootBestMove, 1));
    DoMove(s, &rootBestMove);
    std::memcpy(gameHistory[historyTop].san, san, sizeof san);
    gameHistory[historyTop].elapsed = float(elapsedTime);
    if (TestEngineFlag(TIME_CONTROL)) UpdateClock(s);
    StartTurnClock();

    // 13. Report.
    if (TestEngineFlag(XBOARD)) {
        SetMessage("My move is %s", MoveToCoordinates(rootBestMove));
    } else {
        if (!bookMoveFound) PrintSearchStatistics();
        if (!TestEngineFlag(SOLVE)) ShowBoard();
        if (LoggingToFile()) {
            std::fprintf(engineOutput, "\nMy move is : %s\n", san);
            std::fflush(engineOutput);
        }
    }

    // 14. End of the game, seen from the side now to move.
    if (GenerateRootList(1) == 0) {
        SetMessage(InCheck(board.sideToMove) ? "Computer wins" : "Stalemate");
        SetEngineFlag(GAME_OVER);
    }
    if (IsDrawnByRule() || RepetitionCount() >= 2) {
        SetMessage("Draw");
        SetEngineFlag(GAME_OVER);
    }
}
