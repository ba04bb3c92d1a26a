#include "commands/console.h"

#include <poll.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "commands/commands.h"
#include "commands/dispatch.h"
#include "commands/display.h"
#include "position/attacks.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "position/tables.h"
#include "search/driver.h"
#include "search/flags.h"
#include "search/hooks.h"

ConsoleInput consoleInput = {0, {}, 0, false, false};

namespace {

// Set by ConsolePoll while a search runs, read when it returns.
bool moveNow = false;
bool abandonMove = false;
bool searching = false;
std::chrono::steady_clock::time_point searchStart;
// Half-move at which the engine last offered a draw.
int lastDrawOffer = -1000;
// A draw offer is repeated at most this often (half-moves).
constexpr int DRAW_OFFER_INTERVAL = 20;

// Commands that end or change the game: arriving during a search, they
// stop it and its move is taken back.
constexpr const char* ABANDONING_COMMANDS[] = {
    "quit",   "exit",     "force", "manual", "new",   "result",  "undo",
    "remove", "setboard", "edit",  "white",  "black", "analyze",
};

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Takes in input: blocking, or only what has already arrived. False when
// nothing more could be read.
bool FillInput(bool block) {
    ConsoleInput& in = consoleInput;
    if (in.endOfInput || in.length == CONSOLE_BUFFER_SIZE) return false;
    if (!block) {
        pollfd p = {in.fd, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0) return false;
    }
    ssize_t n = read(in.fd, in.buffer + in.length, size_t(CONSOLE_BUFFER_SIZE - in.length));
    if (n < 0 && errno == EINTR) return true;
    if (n <= 0) {
        in.endOfInput = true;
        return false;
    }
    in.length += int(n);
    return true;
}

void DropInput(int count) {
    ConsoleInput& in = consoleInput;
    std::memmove(in.buffer, in.buffer + count, size_t(in.length - count));
    in.length -= count;
}

// 1: a line into out; -1: an over-long line was dropped; 0: no whole line yet.
int ExtractLine(char* out) {
    ConsoleInput& in = consoleInput;
    const char* newline = static_cast<const char*>(std::memchr(in.buffer, '\n', size_t(in.length)));
    if (in.discarding) {
        if (!newline) {
            in.length = 0;
            return 0;
        }
        DropInput(int(newline - in.buffer) + 1);
        in.discarding = false;
        newline = static_cast<const char*>(std::memchr(in.buffer, '\n', size_t(in.length)));
    }
    int end = 0, consumed = 0;
    if (newline) {
        end = int(newline - in.buffer);
        consumed = end + 1;
    } else if (in.length > INPUT_SIZE) {
        // Too long already, even allowing for a carriage return.
        in.length = 0;
        in.discarding = true;
        return -1;
    } else if (in.endOfInput && in.length > 0) {
        end = consumed = in.length;  // the last line may lack its newline
    } else {
        return 0;
    }
    int length = end;
    if (length > 0 && in.buffer[length - 1] == '\r') --length;
    int status = -1;
    if (length <= INPUT_SIZE - 1) {
        std::memcpy(out, in.buffer, size_t(length));
        out[length] = 0;
        status = 1;
    }
    DropInput(consumed);
    return status;
}

bool IsAbandoningCommand(const char* line) {
    for (const char* name : ABANDONING_COMMANDS)
        if (MatchWord(line, name)) return true;
    return false;
}

// Looks at the whole lines waiting in the input for "?" and for commands
// that abandon the search.
void ScanQueuedLines() {
    const ConsoleInput& in = consoleInput;
    moveNow = abandonMove = false;
    int start = 0;
    if (in.discarding) {
        const char* nl = static_cast<const char*>(std::memchr(in.buffer, '\n', size_t(in.length)));
        if (!nl) return;
        start = int(nl - in.buffer) + 1;
    }
    while (start < in.length) {
        const char* nl = static_cast<const char*>(
            std::memchr(in.buffer + start, '\n', size_t(in.length - start)));
        if (!nl) break;
        int end = int(nl - in.buffer);
        if (end - start <= INPUT_SIZE) {
            char line[INPUT_SIZE + 1];
            std::memcpy(line, in.buffer + start, size_t(end - start));
            line[end - start] = 0;
            const char* word = line;
            while (IsBlank(*word)) ++word;
            if (MatchWord(word, "?")) moveNow = true;
            if (IsAbandoningCommand(word)) abandonMove = true;
        }
        start = end + 1;
    }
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
    moveNow = abandonMove = false;
    int before = historyTop;
    searchStart = std::chrono::steady_clock::now();
    searching = true;
    Iterate();
    searching = false;
    ClearEngineFlag(MOVE_REQUESTED);
    bool moved = historyTop == before + 1;
    if (abandonMove) {
        if (moved) {
            CmdUndo();
            ClearEngineFlag(GAME_OVER);
        }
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

void RunLine(const char* line) {
    const char* word = line;
    while (IsBlank(*word)) ++word;
    // xboard's request for an analysis update: there is no background
    // analysis to report on.
    if (MatchWord(word, ".") || !*word) return;
    std::snprintf(inputstr, sizeof inputstr, "%s", line);
    int before = historyTop;
    if (parse_input() == 0 && historyTop == before + 1) AfterPlayerMove();
    Think();
    std::fflush(stdout);
}

}  // namespace

int ReadConsoleLine(char* out) {
    for (;;) {
        int status = ExtractLine(out);
        if (status != 0) return status;
        if (consoleInput.endOfInput) return 0;
        FillInput(true);
    }
}

int ConsolePoll() {
    while (FillInput(false)) {
    }
    ScanQueuedLines();
    return moveNow || abandonMove;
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
        long centiseconds = seconds * 100L;
        if (searching)
            centiseconds = long(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - searchStart)
                                    .count() /
                                10);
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
    while (!TestEngineFlag(QUIT)) {
        if (interactive && !TestEngineFlag(XBOARD)) Prompt();
        int status = ReadConsoleLine(line);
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
