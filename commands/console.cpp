#include "commands/console.h"

#include <unistd.h>

#include <cctype>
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
#include "position/rules.h"
#include "position/tables.h"
#include "search/driver.h"
#include "search/flags.h"
#include "search/game_limits.h"
#include "search/hooks.h"
#include "search/search.h"
#include "search/search_state.h"
#include "search/timecontrol.h"
#include "records/version.h"
#include "records/words.h"

// What the input asked of the running search; kept until the next search.
enum Interrupt { INTERRUPT_NONE, INTERRUPT_MOVE_NOW, INTERRUPT_ABANDON };
static Interrupt interrupt = INTERRUPT_NONE;
static bool searching = false;
// Thinking on the opponent's time over the reply the last line expected.
static bool pondering = false;
// Text forms of that reply: coordinates and SAN, marks stripped.
static char ponderCoordinates[8];
static char ponderSan[16];
// The side the engine ponders for, the limits its search takes on when the
// expected move comes, and whether it came while the search still ran.
static int ponderSide = WHITE;
static SearchLimits ponderLimits;
static bool hitWhileSearching = false;
// The first two moves of the last thinking line shown: when a search
// stopped inside an iteration leaves no reply in its tables, the line
// still says which reply it expected after its move.
static Move lineMove = 0;
static Move lineReply = 0;
// Analysis is to (re)start from the current position.
static bool analysisDue = false;
// The last position sent was refused: nothing to analyse until another.
static bool analysisParked = false;
// Half-move at which the engine last offered a draw.
static int lastDrawOffer = -1000;
// A draw offer is repeated at most this often (half-moves).
static constexpr int DRAW_OFFER_INTERVAL = 20;

// The commands xboard sends to a thinking engine to end or change the game:
// they stop the search and its move is dropped. Every other line waits until
// the move is made.
static constexpr const char* INTERRUPTING_COMMANDS[] = {
    "force", "new", "quit", "result", "undo", "remove", "setboard", "exit",
};

static const char* SkipBlanks(const char* text) {
    while (IsWhiteSpace(*text)) ++text;
    return text;
}

static bool IsInterruptingCommand(const char* word) {
    for (const char* name : INTERRUPTING_COMMANDS)
        if (MatchWord(word, name)) return true;
    return false;
}

static long CentisecondsSinceSearchStart() { return long(ElapsedSeconds(searchStartTime) * 100); }

// Thinking scores in xboard's units: mates as 100000 + moves.
static int XboardScore(int score) {
    if (score > MATE_BOUND) return 100000 + MateMoves(score);
    if (score < -MATE_BOUND) return -100000 - MateMoves(score);
    return score;
}

void ConsoleThinking(const ThinkingLine& line) {
    if (line.multiPv <= 1 && line.pvLength >= 2) {
        lineMove = line.pv[0];
        lineReply = line.pv[1];
    }
    bool xboard = TestEngineFlag(XBOARD);
    FILE* log = engineOutput != nullptr && engineOutput != stdout ? engineOutput : nullptr;
    if (xboard) {
        long centiseconds = searching ? long(line.seconds * 100) : long(int(line.seconds)) * 100L;
        std::printf("%d %d %ld %lu", line.depth, XboardScore(line.score), centiseconds, line.nodes);
    } else {
        std::printf("\r");
        WriteThinkingHeader(stdout, line);
    }
    if (log) WriteThinkingHeader(log, line);
    // An interface reads one line per thinking line: wrap only for people.
    WriteThinkingVariation(stdout, line, !xboard, xboard && coordinateLines);
    if (log) WriteThinkingVariation(log, line, !xboard);
    std::fflush(stdout);
    if (log) std::fflush(log);
}

// The status line of xboard's "." in analysis: time, nodes, depth, root
// moves left and in all, and the root move being searched.
static void PrintAnalysisStatus() {
    // A later line of several searches the root moves the earlier lines
    // left: those count as searched.
    const int aside = searching ? searchState.rootMovesSetAside : 0;
    const int total = int(moveListStart[2] - moveListStart[1]) + aside;
    const int index = aside + searchState.rootMoveIndex;
    int left = total - index - 1;
    if (left < 0) left = 0;
    std::printf("stat01: %ld %lu %d %d %d", searching ? CentisecondsSinceSearchStart() : 0L,
                static_cast<unsigned long>(SearchedNodes()), int(searchState.iterationDepth), left,
                total);
    if (searching && index < total)
        std::printf(" %s", MoveToCoordinates(moveListStart[1][searchState.rootMoveIndex].move));
    std::printf("\n");
    std::fflush(stdout);
}

// Analysis goes on until a line other than "." arrives or the input ends.
static bool AnalysisPoll() {
    char line[INPUT_SIZE];
    QueuedLine where;
    int cursor = 0;
    while (NextQueuedLine(&cursor, line, sizeof line, &where)) {
        if (!MatchWord(SkipBlanks(line), ".")) return true;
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
static bool GamePoll() {
    char line[INPUT_SIZE];
    QueuedLine where;
    int cursor = 0;
    while (NextQueuedLine(&cursor, line, sizeof line, &where)) {
        const char* word = SkipBlanks(line);
        if (MatchWord(word, "?")) {
            if (interrupt == INTERRUPT_NONE) interrupt = INTERRUPT_MOVE_NOW;
            DropQueuedLine(where);
            return true;
        }
        if (TestEngineFlag(XBOARD) && IsInterruptingCommand(word)) {
            if (interrupt == INTERRUPT_NONE) interrupt = INTERRUPT_ABANDON;
            return true;
        }
    }
    return false;
}

// Lines that leave the game as it is and may wait behind a ponder search.
static bool LeavesPonderAlone(const char* word) {
    return !*word || MatchWord(word, ".") || MatchWord(word, "otim") || MatchWord(word, "post") ||
           MatchWord(word, "nopost");
}

// xboard reports the engine's clock just before the opponent's move, which
// comes while the engine ponders: the clock is kept for the search that
// answers that move (taken at the hit, or by Think after another move).
// True when the line was such a report and is used up; a malformed one
// is left to run as any other line.
static bool TakeClockReport(const char* word) {
    if (!MatchWord(word, "time")) return false;
    long long centiseconds = 0;
    const char* operand = SkipBlanks(word + std::strcspn(word, " \t"));
    if (!ReadNumber(operand, -1000000000LL, 1000000000LL, &centiseconds)) return false;
    reportedClock = float(centiseconds) / 100.0f;
    reportedClockPending = 1;
    return true;
}

// The expected move came: the clock the interface sent while pondering is
// the engine's from now on. A search still running is timed from it as a
// search started now would be; a search that had ended already made its
// move at once, so the clock only gains the increment.
static void TakePonderHit() {
    pondering = false;
    hitWhileSearching = searching;
    if (reportedClockPending) {
        reportedClockPending = 0;
        timeLeft[ponderSide] = reportedClock;
        if (searching && TestEngineFlag(TIME_CONTROL)) {
            ponderLimits = GameLimits(ponderSide);
            ponderLimits.ponder = true;
        }
    }
    PonderHit(ponderLimits);
}

// The move text without check marks equals the reply being pondered on.
static bool IsPonderedMove(const char* word) {
    char text[sizeof ponderSan];
    CopyWord(word, text, sizeof text);
    text[std::strcspn(text, "+#!?")] = 0;
    return !std::strcmp(text, ponderCoordinates) || !std::strcmp(text, ponderSan);
}

// While pondering: the expected move turns the search into the timed one
// (the move line is used up); any other line but a clock report stops it,
// and the line then runs as it would have without pondering.
static bool PonderPoll() {
    char line[INPUT_SIZE];
    QueuedLine where;
    int cursor = 0;
    while (NextQueuedLine(&cursor, line, sizeof line, &where)) {
        const char* word = SkipBlanks(line);
        if (TakeClockReport(word)) {
            DropQueuedLine(where);
            cursor = 0;
            continue;
        }
        if (LeavesPonderAlone(word)) continue;
        if (IsPonderedMove(word)) {
            DropQueuedLine(where);
            TakePonderHit();
            return GamePoll();
        }
        if (interrupt == INTERRUPT_NONE) interrupt = INTERRUPT_ABANDON;
        return true;
    }
    if (consoleInput.endOfInput && consoleInput.length == 0) {
        if (interrupt == INTERRUPT_NONE) interrupt = INTERRUPT_ABANDON;
        return true;
    }
    return false;
}

static void ReportResult(GameEnd end) {
    std::printf("%s\n", ResultText(end));
    std::fflush(stdout);
    DeclareGameOver();
    ClearEngineFlag(MOVE_REQUESTED);
}

static void OfferDraw() {
    if (historyTop >= lastDrawOffer && historyTop < lastDrawOffer + DRAW_OFFER_INTERVAL) return;
    lastDrawOffer = historyTop;
    std::printf(TestEngineFlag(XBOARD) ? "offer draw\n" : "%s offers a draw.\n", PROGRAM_NAME);
    std::fflush(stdout);
}

// The one place the console ends a game: when the rules end it here.
static bool DecideGameEnd() {
    const GameEnd end = ChessRulesEnd();
    if (end != END_NONE) ReportResult(end);
    return end != END_NONE;
}

static void AfterPlayerMove() {
    // In force mode the interface plays both sides and knows the rules itself.
    if (TestEngineFlag(XBOARD) && TestEngineFlag(MANUAL)) return;
    bool engineAnswers = !TestEngineFlag(MANUAL) && !TestEngineFlag(GAME_OVER);
    if (!TestEngineFlag(XBOARD) && (!engineAnswers || ChessRulesEnd() != END_NONE)) DisplayBoard();
    DecideGameEnd();
}

// After the engine's move (or its search that found none): the rules'
// end, or, where the engine itself scores the position a draw, an offer.
static void AfterEngineMove(bool moved) {
    if (DecideGameEnd()) return;
    if (moved && (ScoredAsDraw() || RepetitionCount() >= 2)) OfferDraw();
}

static void AnnounceEngineMove() {
    if (TestEngineFlag(XBOARD))
        std::printf("move %s\n", MoveToCoordinates(gameHistory[historyTop].move));
    else
        std::printf("My move is: %s\n", gameHistory[historyTop].san);
    std::fflush(stdout);
}

// A ponder search that ended by itself (a mate, a forced move, its time)
// keeps its move until the opponent's move or another line decides.
static void WaitForPonderDecision() {
    while (pondering && interrupt == INTERRUPT_NONE) {
        ReadAvailableInput();
        if (PonderPoll()) break;
        if (pondering && interrupt == INTERRUPT_NONE && !WaitForInput()) {
            interrupt = INTERRUPT_ABANDON;
            break;
        }
    }
}

// The reply the last thinking line expected after the move just played,
// when it is a legal move of the position now; else 0.
static Move ReplyOfLastLine() {
    if (!lineReply || historyTop < 0 ||
        (gameHistory[historyTop].move & MOVE_KEY_MASK) != (lineMove & MOVE_KEY_MASK))
        return 0;
    return FindLegalMove(lineReply);
}

// After the engine's move under "hard": plays the reply its line expects and
// searches on it. True when that reply came and the engine answered it.
static bool PonderOnExpectedReply() {
    if (!TestEngineFlag(HARD) || !TestEngineFlag(XBOARD) || TestEngineFlag(ANALYZE) ||
        TestEngineFlag(MANUAL) || TestEngineFlag(GAME_OVER) || TestEngineFlag(QUIT) ||
        !GameHasRoom())
        return false;
    Move expected = ExpectedReply();
    if (!expected) expected = ReplyOfLastLine();
    if (!expected) return false;
    std::snprintf(ponderCoordinates, sizeof ponderCoordinates, "%s", MoveToCoordinates(expected));
    std::snprintf(ponderSan, sizeof ponderSan, "%s", MoveToSan(expected, 1));
    ponderSan[std::strcspn(ponderSan, "+#")] = 0;
    const int before = historyTop;
    const PlayedMove reply =
        PlayMove(expected, TurnSeconds(), MoveAuthor::PLAYER, ponderCoordinates);
    if (!reply.played) return false;
    if (reply.result != END_NONE) {
        CmdUndo();
        return false;
    }
    interrupt = INTERRUPT_NONE;
    ponderSide = board.sideToMove;
    lineMove = lineReply = 0;
    ponderLimits = GameLimits(ponderSide);
    ponderLimits.ponder = true;
    pondering = true;
    hitWhileSearching = false;
    searching = true;
    SearchResult result = Think(ponderLimits);
    searching = false;
    WaitForPonderDecision();
    // The expected move came exactly when pondering was dropped.
    const bool hit = !pondering;
    pondering = false;
    if (hit && interrupt != INTERRUPT_ABANDON && result.best) {
        // A search that had ended before the move came answers at once.
        if (!hitWhileSearching) result.seconds = 0;
        CountGameSearch(result);
        if (PlayEngineMove(result).played) return true;
    }
    // The search's move is dropped; the opponent's move stays only if it came.
    if (!hit && historyTop == before + 1) CmdUndo();
    return false;
}

// The engine's move when the game asks for one: the search under the
// game's limits, the move played and announced, the game's end decided,
// and then, under "hard", pondering on the expected reply.
static void EngineMove() {
    if (!TestEngineFlag(MOVE_REQUESTED) || TestEngineFlag(MANUAL) || TestEngineFlag(GAME_OVER) ||
        TestEngineFlag(QUIT))
        return;
    if (!GameHasRoom()) {
        PostMessage(MessageKind::GAME_FULL, nullptr, "%s: %d half-moves, the engine cannot move",
                    GAME_FULL_MESSAGE, GAME_HALF_MOVE_LIMIT);
        ClearEngineFlag(MOVE_REQUESTED);
        return;
    }
    if (reportedClockPending) {
        timeLeft[board.sideToMove] = reportedClock;
        reportedClockPending = 0;
    }
    interrupt = INTERRUPT_NONE;
    lineMove = lineReply = 0;
    searching = true;
    const SearchResult result = Think(GameLimits(board.sideToMove));
    searching = false;
    ClearEngineFlag(MOVE_REQUESTED);
    // The interface ended or changed the game: the move is never made.
    if (interrupt == INTERRUPT_ABANDON) return;
    CountGameSearch(result);
    const bool moved = result.best && PlayEngineMove(result).played;
    if (moved) AnnounceEngineMove();
    AfterEngineMove(moved);
    while (moved && PonderOnExpectedReply()) {
        AnnounceEngineMove();
        AfterEngineMove(true);
    }
}
static void Prompt() {
    std::printf("%s (%d) : ", board.sideToMove == WHITE ? "White" : "Black",
                MoveNumberAt(historyTop + 1));
    std::fflush(stdout);
}

static void ReportLongLine() {
    if (TestEngineFlag(XBOARD))
        std::printf("Error (line too long): more than %d characters\n", INPUT_SIZE - 1);
    else
        std::printf("Input line too long (more than %d characters): ignored\n", INPUT_SIZE - 1);
    std::fflush(stdout);
}

static void Analyse() {
    analysisDue = false;
    interrupt = INTERRUPT_NONE;
    searching = true;
    AnalysePosition();
    searching = false;
}

static void RunLine(const char* line) {
    const char* word = SkipBlanks(line);
    // xboard's request for an analysis update (unless it ends a set-up).
    if (MatchWord(word, ".") && !EditingBoard()) {
        if (TestEngineFlag(ANALYZE)) PrintAnalysisStatus();
        return;
    }
    if (!*word) return;
    int before = historyTop;
    uint64_t positionBefore = hashKey;
    // A load can leave a game one half-move longer: only a move made from
    // this position is the player's.
    if (RunCommandLine(line) == 0 && historyTop == before + 1 &&
        gameHistory[historyTop].hashKey == positionBefore)
        AfterPlayerMove();
    EngineMove();
    // Whatever the line changed, analysis goes on from the position now;
    // not while a board is being set up, nor after a refused one: the
    // interface wants that position analysed, not the one before it, so
    // analysis waits for the next position.
    const SetupOutcome setup = TakeSetupOutcome();
    if (setup == SetupOutcome::REFUSED)
        analysisParked = true;
    else if (setup == SetupOutcome::ACCEPTED || historyTop != before || hashKey != positionBefore)
        analysisParked = false;
    analysisDue = TestEngineFlag(ANALYZE) && !EditingBoard() && !analysisParked;
    std::fflush(stdout);
}

int ReadConsoleLine(char* out) { return ReadInputLine(out, INPUT_SIZE); }

int ConsolePoll() {
    ReadAvailableInput();
    if (TestEngineFlag(ANALYZE)) return AnalysisPoll();
    return pondering ? PonderPoll() : GamePoll();
}

bool LooksLikeMove(const char* text) {
    static constexpr char moveLetters[] = "KQRBNPabcdefghqrbnx=+#12345678";
    char word[INPUT_SIZE];
    CopyWord(text, word, sizeof word);
    // Castling: O-O, 0-0 or o-o, queen side with a third letter.
    char castle[INPUT_SIZE];
    std::snprintf(castle, sizeof castle, "%s", word);
    for (char* p = castle; *p; ++p)
        if (*p == '0' || *p == 'o') *p = 'O';
    castle[std::strcspn(castle, "+#")] = 0;
    if (!std::strcmp(castle, "O-O") || !std::strcmp(castle, "O-O-O")) return true;
    bool digit = false;
    for (const char* p = word; *p; ++p) {
        if (!std::strchr(moveLetters, *p)) return false;
        if (*p >= '1' && *p <= '8') digit = true;
    }
    return digit;
}

void ConsoleMessage(const Message& message) {
    // The console announces moves itself, and the interface knows the moves
    // it sent.
    if (message.kind == MessageKind::MOVE_PLAYED) return;
    if (!TestEngineFlag(XBOARD)) {
        std::printf("%s\n", message.text);
    } else if (message.kind == MessageKind::ILLEGAL_MOVE) {
        std::printf(
            LooksLikeMove(message.subject) ? "Illegal move: %s\n" : "Error (unknown command): %s\n",
            message.subject);
    } else if (message.kind == MessageKind::GAME_FULL) {
        std::printf("tellusererror %s\n", message.text);
    } else if (message.kind != MessageKind::MOVE_ECHO) {
        std::printf("# %s\n", message.text);
    }
    std::fflush(stdout);
}

const char* ResultText(GameEnd end) {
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
        case END_NONE:
            break;
    }
    return "";
}

int RunConsole() {
    EngineStart();
    // Plain text until the interface announces itself with "xboard".
    ClearEngineFlag(XBOARD);
    lowerCasePromotion = false;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    messageHook = ConsoleMessage;
    pollHook = ConsolePoll;
    thinkingHook = ConsoleThinking;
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
