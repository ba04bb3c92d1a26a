#include "commands/console.h"

#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "commands/commands.h"
#include "commands/dispatch.h"
#include "commands/display.h"
#include "commands/lifecycle.h"
#include "commands/thinking.h"
#include "commands/uci.h"
#include "position/attacks.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "position/tables.h"
#include "search/driver.h"
#include "search/flags.h"
#include "search/hooks.h"
#include "search/search.h"
#include "records/words.h"

namespace {

// What the input asked of the running search; kept until the next search.
enum Interrupt { INTERRUPT_NONE, INTERRUPT_MOVE_NOW, INTERRUPT_ABANDON };
Interrupt interrupt = INTERRUPT_NONE;
bool searching = false;
std::chrono::steady_clock::time_point searchStart;
// Analysis is to (re)start from the current position.
bool analysisDue = false;
// Half-move at which the engine last offered a draw.
int lastDrawOffer = -1000;
// A draw offer is repeated at most this often (half-moves).
constexpr int DRAW_OFFER_INTERVAL = 20;

// The commands xboard sends to a thinking engine to end or change the game:
// they stop the search and its move is dropped. Every other line waits until
// the move is made.
constexpr const char* INTERRUPTING_COMMANDS[] = {
    "force", "new", "quit", "result", "undo", "remove", "setboard", "exit",
};

const char* SkipBlanks(const char* text) {
    while (IsWhiteSpace(*text)) ++text;
    return text;
}

bool IsInterruptingCommand(const char* word) {
    for (const char* name : INTERRUPTING_COMMANDS)
        if (MatchWord(word, name)) return true;
    return false;
}

long CentisecondsSinceSearchStart() {
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - searchStart)
                    .count() /
                10);
}

// The status line of xboard's "." in analysis: time, nodes, depth, root
// moves left and in all, and the root move being searched.
void PrintAnalysisStatus() {
    int total = int(moveListStart[2] - moveListStart[1]);
    int left = total - rootMoveIndex - 1;
    if (left < 0) left = 0;
    std::printf("stat01: %ld %lu %d %d %d", searching ? CentisecondsSinceSearchStart() : 0L,
                static_cast<unsigned long>(nodeCount) + quiesceNodeCount, int(iterationDepth), left,
                total);
    if (searching && rootMoveIndex < total)
        std::printf(" %s", MoveToCoordinates(moveListStart[1][rootMoveIndex].move));
    std::printf("\n");
    std::fflush(stdout);
}

// Analysis goes on until a line other than "." arrives or the input ends.
int AnalysisPoll() {
    char line[INPUT_SIZE];
    QueuedLine where;
    int cursor = 0;
    while (NextQueuedLine(&cursor, line, sizeof line, &where)) {
        if (!MatchWord(SkipBlanks(line), ".")) return 1;
        PrintAnalysisStatus();
        DropQueuedLine(where);
        cursor = 0;
    }
    return consoleInput.endOfInput && consoleInput.length == 0;
}

// A game search stops for "?" (the move is played; the "?" is used up so
// that it cannot stop a later search) and, under xboard, for the commands
// that end or change the game (the move is dropped). Whichever came first
// decides.
int GamePoll() {
    char line[INPUT_SIZE];
    QueuedLine where;
    int cursor = 0;
    while (NextQueuedLine(&cursor, line, sizeof line, &where)) {
        const char* word = SkipBlanks(line);
        if (MatchWord(word, "?")) {
            if (interrupt == INTERRUPT_NONE) interrupt = INTERRUPT_MOVE_NOW;
            DropQueuedLine(where);
            return 1;
        }
        if (TestEngineFlag(XBOARD) && IsInterruptingCommand(word)) {
            if (interrupt == INTERRUPT_NONE) interrupt = INTERRUPT_ABANDON;
            return 1;
        }
    }
    return 0;
}

constexpr Bitboard LightSquares() {
    Bitboard set = 0;
    for (int s = 0; s < 64; ++s)
        if ((FileOf(s) + RankOf(s)) % 2) set |= Bitboard(1) << (63 - s);
    return set;
}

// No sequence of legal moves can mate: bare kings, one minor piece, or
// bishops all on squares of one colour.
bool InsufficientMaterial() {
    const Bitboard* w = board.pieces[WHITE];
    const Bitboard* b = board.pieces[BLACK];
    if (w[PAWN] | b[PAWN] | w[ROOK] | b[ROOK] | w[QUEEN] | b[QUEEN]) return false;
    Bitboard knights = w[KNIGHT] | b[KNIGHT];
    Bitboard bishops = w[BISHOP] | b[BISHOP];
    if (CountBits(knights | bishops) <= 1) return true;
    constexpr Bitboard light = LightSquares();
    return !knights && (!(bishops & light) || !(bishops & ~light));
}

// Half-moves since the last capture, pawn move or castling. lastIrreversible
// is 0 both after a reset and after an irreversible first move: the first
// entry of the history tells which.
int ReversibleHalfMoves() {
    int count = historyTop - lastIrreversible;
    if (lastIrreversible == 0 && historyTop >= 0) {
        const HistoryEntry& first = gameHistory[0];
        uint64_t pawnsAfter = historyTop > 0 ? gameHistory[1].pawnHashKey : pawnHashKey;
        bool irreversible = (first.move & (MOVE_CAPTURED_MASK | MOVE_EN_PASSANT | MOVE_CASTLE)) ||
                            first.pawnHashKey != pawnsAfter;
        if (!irreversible) ++count;
    }
    return count;
}

bool StartsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// A thinking line of the driver: depth, marker, score (or mate distance),
// whole seconds and nodes. The score comes back in the interface's units,
// mates as 100000 + moves.
bool ReadThinkingLine(const char* text, int* depth, int* score, int* seconds,
                      unsigned long* nodes) {
    char marker = 0;
    int value = 0;
    if (std::sscanf(text, "%d%c Mat%d %d %lu", depth, &marker, &value, seconds, nodes) == 5) {
        *score = 100000 + value;
    } else if (std::sscanf(text, "%d%c -Mat%d %d %lu", depth, &marker, &value, seconds, nodes) ==
               5) {
        *score = -100000 - value;
    } else if (std::sscanf(text, "%d%c %d %d %lu", depth, &marker, &value, seconds, nodes) == 5) {
        *score = value;
    } else {
        return false;
    }
    return std::strchr(".&+-", marker) != nullptr && marker != 0;
}

void ReportResult(int end) {
    std::printf("%s\n", ResultText(end));
    std::fflush(stdout);
    SetEngineFlag(GAME_OVER);
    ClearEngineFlag(MOVE_REQUESTED);
}

void OfferDraw() {
    if (historyTop >= lastDrawOffer && historyTop < lastDrawOffer + DRAW_OFFER_INTERVAL) return;
    lastDrawOffer = historyTop;
    std::printf(TestEngineFlag(XBOARD) ? "offer draw\n" : "%s offers a draw.\n", PROGRAM_NAME);
    std::fflush(stdout);
}

void AfterPlayerMove() {
    // In force mode the interface plays both sides and knows the rules itself.
    if (TestEngineFlag(XBOARD) && TestEngineFlag(MANUAL)) return;
    int end = ChessRulesEnd();
    bool engineAnswers = !TestEngineFlag(MANUAL) && !TestEngineFlag(GAME_OVER);
    if (!TestEngineFlag(XBOARD) && (!engineAnswers || end != END_NONE)) DisplayBoard();
    if (end != END_NONE) ReportResult(end);
}

void AfterEngineMove() {
    int end = ChessRulesEnd();
    if (end != END_NONE) {
        ReportResult(end);
        return;
    }
    if (TestEngineFlag(GAME_OVER)) {
        // Only the engine's own draw rule saw an end: chess goes on.
        ClearEngineFlag(GAME_OVER);
        OfferDraw();
    }
}

void Think() {
    if (!TestEngineFlag(MOVE_REQUESTED) || TestEngineFlag(MANUAL) || TestEngineFlag(GAME_OVER) ||
        TestEngineFlag(QUIT))
        return;
    if (!GameHasRoom()) {
        SetMessage("%s: %d half-moves, the engine cannot move", GAME_FULL_MESSAGE,
                   GAME_HALF_MOVE_LIMIT);
        ClearEngineFlag(MOVE_REQUESTED);
        return;
    }
    if (reportedClockPending) {
        timeLeft[board.sideToMove] = reportedClock;
        reportedClockPending = 0;
    }
    interrupt = INTERRUPT_NONE;
    SearchRecord record;
    SaveBeforeSearch(record);
    searchStart = std::chrono::steady_clock::now();
    searching = true;
    Iterate();
    searching = false;
    ClearEngineFlag(MOVE_REQUESTED);
    bool moved = historyTop == record.historyTop + 1;
    // The interface ended or changed the game: the move was never made.
    if (interrupt == INTERRUPT_ABANDON) {
        TakeBackSearch(record);
        return;
    }
    if (moved) {
        if (TestEngineFlag(XBOARD))
            std::printf("move %s\n", MoveToCoordinates(gameHistory[historyTop].move));
        else
            std::printf("My move is: %s\n", gameHistory[historyTop].san);
        std::fflush(stdout);
    }
    AfterEngineMove();
}

void Prompt() {
    std::printf("%s (%d) : ", board.sideToMove == WHITE ? "White" : "Black",
                MoveNumberAt(historyTop + 1));
    std::fflush(stdout);
}

void ReportLongLine() {
    if (TestEngineFlag(XBOARD))
        std::printf("Error (line too long): more than %d characters\n", INPUT_SIZE - 1);
    else
        std::printf("Input line too long (more than %d characters): ignored\n", INPUT_SIZE - 1);
    std::fflush(stdout);
}

void Analyse() {
    analysisDue = false;
    interrupt = INTERRUPT_NONE;
    searchStart = std::chrono::steady_clock::now();
    searching = true;
    AnalysePosition();
    searching = false;
}

void RunLine(const char* line) {
    const char* word = SkipBlanks(line);
    // xboard's request for an analysis update.
    if (MatchWord(word, ".")) {
        if (TestEngineFlag(ANALYZE)) PrintAnalysisStatus();
        return;
    }
    if (!*word) return;
    std::snprintf(inputstr, sizeof inputstr, "%s", line);
    int before = historyTop;
    if (parse_input() == 0 && historyTop == before + 1) AfterPlayerMove();
    Think();
    // Whatever the line changed, analysis goes on from the position now.
    analysisDue = TestEngineFlag(ANALYZE);
    std::fflush(stdout);
}

}  // namespace

int ReadConsoleLine(char* out) { return ReadInputLine(out, INPUT_SIZE); }

int ConsolePoll() {
    ReadAvailableInput();
    return TestEngineFlag(ANALYZE) ? AnalysisPoll() : GamePoll();
}

int LooksLikeMove(const char* text) {
    static constexpr char moveLetters[] = "KQRBNPabcdefghqrbnx=+#12345678";
    char word[INPUT_SIZE];
    CopyWord(text, word, sizeof word);
    // Castling: O-O, 0-0 or o-o, queen side with a third letter.
    char castle[INPUT_SIZE];
    std::snprintf(castle, sizeof castle, "%s", word);
    for (char* p = castle; *p; ++p)
        if (*p == '0' || *p == 'o') *p = 'O';
    castle[std::strcspn(castle, "+#")] = 0;
    if (!std::strcmp(castle, "O-O") || !std::strcmp(castle, "O-O-O")) return 1;
    bool digit = false;
    for (const char* p = word; *p; ++p) {
        if (!std::strchr(moveLetters, *p)) return 0;
        if (*p >= '1' && *p <= '8') digit = true;
    }
    return digit;
}

void ConsoleMessage(const char* text) {
    int depth = 0, score = 0, seconds = 0;
    unsigned long nodes = 0;
    bool xboard = TestEngineFlag(XBOARD);
    if (ReadThinkingLine(text, &depth, &score, &seconds, &nodes)) {
        // The driver writes the principal variation and the newline after it.
        long centiseconds = searching ? CentisecondsSinceSearchStart() : seconds * 100L;
        if (xboard)
            std::printf("%d %d %ld %lu", depth, score, centiseconds, nodes);
        else
            std::printf("%s", text);
        return;
    }
    // The console announces moves and results itself.
    if (StartsWith(text, "My move is")) return;
    for (const char* end : {"Computer wins", "Computer loses", "Stalemate", "Draw"})
        if (std::strcmp(text, end) == 0) return;
    if (!xboard) {
        std::printf("%s\n", text);
    } else if (StartsWith(text, "Illegal move ")) {
        const char* what = text + std::strlen("Illegal move ");
        std::printf(LooksLikeMove(what) ? "Illegal move: %s\n" : "Error (unknown command): %s\n",
                    what);
    } else if (StartsWith(text, GAME_FULL_MESSAGE)) {
        std::printf("tellusererror %s\n", text);
    } else {
        int number = 0, consumed = 0;
        // The echo of a move the interface sent: it knows the move already.
        if (std::sscanf(text, "%d. %n", &number, &consumed) == 1 && consumed > 0) return;
        std::printf("# %s\n", text);
    }
    std::fflush(stdout);
}

int ChessRulesEnd() {
    int side = board.sideToMove;
    if (GenerateLegalMoves(1) == 0) {
        if (!InCheck(side)) return END_STALEMATE;
        return side == WHITE ? END_BLACK_MATES : END_WHITE_MATES;
    }
    if (InsufficientMaterial()) return END_MATERIAL;
    if (RepetitionCount() >= 2) return END_REPETITION;
    if (ReversibleHalfMoves() >= 100) return END_FIFTY_MOVES;
    return END_NONE;
}

const char* ResultText(int end) {
    switch (end) {
        case END_WHITE_MATES:
            return "1-0 {White mates}";
        case END_BLACK_MATES:
            return "0-1 {Black mates}";
        case END_STALEMATE:
            return "1/2-1/2 {Stalemate}";
        case END_REPETITION:
            return "1/2-1/2 {Draw by repetition}";
        case END_FIFTY_MOVES:
            return "1/2-1/2 {Draw by fifty move rule}";
        case END_MATERIAL:
            return "1/2-1/2 {Insufficient material}";
        default:
            return "";
    }
}

int RunConsole() {
    EngineStart();
    // Plain text until the interface announces itself with "xboard".
    ClearEngineFlag(XBOARD);
    lowerCasePromotion = false;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    messageHook = ConsoleMessage;
    pollHook = ConsolePoll;
    // Prompts only for a person at a terminal: an interface starting the
    // engine on a pipe reads every line it writes.
    bool interactive = isatty(consoleInput.fd);
    if (interactive)
        std::printf("%s %s: type moves (e2e4 or e4), \"go\", \"show board\" or \"quit\"\n",
                    PROGRAM_NAME, PROGRAM_VERSION);
    char line[INPUT_SIZE];
    bool first = true;
    while (!TestEngineFlag(QUIT)) {
        if (analysisDue && TestEngineFlag(ANALYZE)) {
            Analyse();
            continue;
        }
        if (interactive && !TestEngineFlag(XBOARD)) Prompt();
        int status = ReadConsoleLine(line);
        // A UCI interface announces itself with its first line.
        if (first && status == 1 && MatchWord(SkipBlanks(line), "uci")) {
            int code = RunUci();
            EngineShutdown();
            return code;
        }
        if (status == 1 && *SkipBlanks(line)) first = false;
        if (status == 0) break;
        if (status < 0) {
            ReportLongLine();
            continue;
        }
        RunLine(line);
    }
    if (interactive && !TestEngineFlag(XBOARD) && !TestEngineFlag(QUIT)) std::printf("\n");
    EngineShutdown();
    return 0;
}
