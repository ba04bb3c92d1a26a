#include "commands/uci.h"

#include <strings.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "commands/commands.h"
#include "commands/dispatch.h"
#include "commands/input_lines.h"
#include "commands/thinking.h"
#include "position/board_edits.h"
#include "position/fen.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "records/version.h"
#include "records/book.h"
#include "records/epd.h"
#include "search/driver.h"
#include "search/flags.h"
#include "search/game_limits.h"
#include "search/game_reset.h"
#include "search/hashtable.h"
#include "search/hooks.h"
#include "search/search.h"
#include "search/threads.h"
#include "search/strength.h"
#include "search/timecontrol.h"
#include "records/words.h"
#include "search/search_state.h"

static constexpr const char* START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
static constexpr int WORD_SIZE = 64;

// Settings the interface chose.
static bool positionSet = false;
static int hashMegabytes = UCI_DEFAULT_HASH_MB;
static bool hashPending = true;
static bool ownBook = true;
static int bookChoice = BOOK_MODE_PREFER;
static bool analyseMode = false;        // UCI_AnalyseMode: every answer searched, never the book
static bool limitStrength = false;      // UCI_LimitStrength
static int uciElo = FULL_STRENGTH_ELO;  // UCI_Elo, in force with limitStrength

// The running search.
static bool stopRequested = false;
static bool quitRequested = false;
static bool searching = false;        // inside the search (not waiting for "stop")
static bool endless = false;          // bestmove only after "stop" (or "ponderhit")
static bool endlessAfterHit = false;  // what endless becomes on "ponderhit"
static SearchLimits searchLimits;     // what the running search was given
static Move lastPv[MAX_PLY + 1];
static int lastPvLength = 0;
static int lastScore = 0;  // the main line's last score, for the line before bestmove
static bool lastScoreKnown = false;

// The game as it was before a refused "position".
static GameSnapshot saved;  // the game a refused position leaves in place

static void Send(const char* format, ...) __attribute__((format(printf, 1, 2)));
static void Send(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::printf("\n");
    std::fflush(stdout);
}

static const char* SkipBlanks(const char* p) {
    while (IsWhiteSpace(*p)) ++p;
    return p;
}

// The next word of *p into out (cut to size - 1 characters); *p moves past
// it. False when no word is left.
static bool NextWord(const char** p, char* out, int size) {
    const char* s = SkipBlanks(*p);
    if (!*s) return false;
    int n = 0;
    while (*s && !IsWhiteSpace(*s)) {
        if (n < size - 1) out[n++] = *s;
        ++s;
    }
    out[n] = 0;
    *p = s;
    return true;
}

static bool Is(const char* word, const char* name) { return strcasecmp(word, name) == 0; }

// A whole decimal number in [low, high].
static bool ReadValue(const char* word, long long low, long long high, long long* out) {
    char* end = nullptr;
    long long v = std::strtoll(word, &end, 10);
    if (end == word || *end || v < low || v > high) return false;
    *out = v;
    return true;
}

static void ApplyHash() {
    if (!hashPending) return;
    hashPending = false;
    SetHashMegabytes(hashMegabytes);
}

static void SendIdentity() {
    Send("id name %s %s", PROGRAM_NAME, PROGRAM_VERSION);
    Send("id author the %s developers", PROGRAM_NAME);
    Send("option name Hash type spin default %d min 1 max %d", UCI_DEFAULT_HASH_MB,
         MAX_HASH_MEGABYTES);
    Send("option name OwnBook type check default true");
    Send("option name BookMode type combo default prefer var prefer var best var worst var random");
    Send("option name Threads type spin default 1 min 1 max %d", MAX_SEARCH_THREADS);
    Send("option name Ponder type check default false");
    Send("option name MultiPV type spin default 1 min 1 max %d", MAX_MULTI_PV);
    Send("option name UCI_AnalyseMode type check default false");
    Send("option name Move Overhead type spin default %d min 0 max %d", INTERFACE_MOVE_OVERHEAD_MS,
         MAX_MOVE_OVERHEAD_MS);
    Send("option name UCI_LimitStrength type check default false");
    Send("option name UCI_Elo type spin default %d min %d max %d", FULL_STRENGTH_ELO, WEAKEST_ELO,
         FULL_STRENGTH_ELO);
    Send("option name Seed type spin default 0 min 0 max %lld", StrengthSeedLimit());
    Send("uciok");
}

// ---- position

// A new game history that starts at the position on the board. The tables
// are kept: the interface sends the same game again and again, a move longer.
static void StartHistoryHere() { ClearGameHistory(); }

// Before a move is added: when the history is full, forget the moves before
// the last capture, pawn move or castling, which no later position can
// repeat. False when even that leaves no room.
static bool MakeRoomInHistory() {
    if (historyTop + 1 < GAME_HALF_MOVE_LIMIT - 1) return true;
    return ForgetHistoryBeforeLastIrreversible();
}

// The legal move written in coordinates as word (e2e4, e7e8q), or 0.
static Move FindCoordinateMove(const char* word) {
    char wanted[8];
    int n = 0;
    for (; word[n] && n < 7; ++n)
        wanted[n] = char(std::tolower(static_cast<unsigned char>(word[n])));
    if (word[n]) return 0;
    wanted[n] = 0;
    int count = GenerateLegalMoves(1);
    for (int i = 0; i < count; ++i) {
        Move m = moveListStart[1][i].move;
        if (std::strcmp(MoveToCoordinates(m), wanted) == 0) return m;
    }
    return 0;
}

// A claim the position cannot have is dropped and said in an info line.
static void ReportDroppedRights(const FenExtras& x) {
    if (x.droppedCastling[0])
        Send("info string dropped castling rights %s: not possible here", x.droppedCastling);
    if (x.droppedEpSquare >= 0)
        Send("info string dropped en-passant square %s: not possible here",
             squareName[x.droppedEpSquare]);
}

// Sets up the position and plays the moves; false (with the reason sent)
// when the position itself is refused. A move that cannot be played ends
// the list: the moves before it stand, as they do in the common engines,
// so that the next "go" searches a position the interface has shown.
static bool SetUpPosition(const char* args) {
    char word[WORD_SIZE];
    const char* p = args;
    FenExtras extras{};
    if (!NextWord(&p, word, sizeof word)) {
        Send("info string position refused: startpos or fen expected");
        return false;
    }
    if (Is(word, "startpos")) {
        SetUpFromFen(START_FEN, extras);
    } else if (Is(word, "fen")) {
        // The FEN runs up to "moves" or the end of the line.
        char fen[256] = "";
        const char* q = p;
        int length = 0;
        while (NextWord(&q, word, sizeof word) && !Is(word, "moves")) {
            int n = std::snprintf(fen + length, sizeof fen - size_t(length), "%s%s",
                                  length ? " " : "", word);
            if (n < 0 || length + n >= int(sizeof fen)) {
                Send("info string position refused: FEN too long");
                return false;
            }
            length += n;
            p = q;
        }
        if (!SetUpFromFen(fen, extras) || !CheckPosition()) {
            Send("info string position refused: illegal FEN %s", fen);
            return false;
        }
        ReportDroppedRights(extras);
    } else {
        Send("info string position refused: startpos or fen expected, not %s", word);
        return false;
    }
    StartHistoryHere();
    // The FEN's half-move clock counts toward the fifty-move rule.
    StartGameAt(extras.halfMoveClock, extras.moveNumber);
    if (!NextWord(&p, word, sizeof word)) return true;
    if (!Is(word, "moves")) {
        Send("info string position refused: moves expected, not %s", word);
        return false;
    }
    Move last = 0;
    for (int number = 1; NextWord(&p, word, sizeof word); ++number) {
        Move move = FindCoordinateMove(word);
        if (!move) {
            Send("info string move %d, %s, is not legal: kept the position after move %d", number,
                 word, number - 1);
            return true;
        }
        if (!MakeRoomInHistory()) {
            Send(
                "info string move %d: more than %d half-moves without a capture or pawn move: "
                "kept the position after move %d",
                number, GAME_HALF_MOVE_LIMIT - 2, number - 1);
            return true;
        }
        DoMove(board.sideToMove, &move);
        last = move;
    }
    if (last && !MakeRoomInHistory()) {
        // The search needs room for one more move: the position before the
        // last move stands.
        UndoMove(board.sideToMove, &last);
        Send("info string the game is too long: kept the position before its last move");
    }
    return true;
}

static void UciPosition(const char* args) {
    SaveGameSnapshot(saved);
    if (!SetUpPosition(args)) {
        RestoreGameSnapshot(saved);
        return;
    }
    ReopenGame();
    positionSet = true;
}

// ---- search

// "ponderhit": the move pondered on was played. A running search goes on
// as the timed search the "go" asked for, counting from now; one that has
// already ended answers at once.
static void TakePonderHit() {
    if (searching && TestEngineFlag(PONDERING)) {
        PonderHit(searchLimits);
        endless = endlessAfterHit;
    } else {
        stopRequested = true;
    }
}

// The lines queued while a search runs: "isready" anywhere is answered at
// once, "stop", "ponderhit" and "quit" anywhere act at once; everything
// else waits its turn.
static void TakeQueuedCommands() {
    char line[UCI_LINE_SIZE];
    QueuedLine where;
    int cursor = 0;
    bool atHead = true;
    while (NextQueuedLine(&cursor, line, sizeof line, &where)) {
        char word[WORD_SIZE] = "";
        const char* p = line;
        NextWord(&p, word, sizeof word);
        bool handled = true;
        if (Is(word, "stop")) {
            stopRequested = true;
        } else if (Is(word, "ponderhit")) {
            TakePonderHit();
        } else if (Is(word, "quit")) {
            quitRequested = true;
        } else if (Is(word, "isready")) {
            Send("readyok");
        } else if (atHead && !*word) {
        } else {
            handled = false;
            atHead = false;
        }
        if (handled) {
            DropQueuedLine(where);
            cursor = 0;
            atHead = true;
        }
    }
}

static int UciPoll() {
    ReadAvailableInput();
    TakeQueuedCommands();
    // Nobody is left to send "stop".
    if (endless && consoleInput.endOfInput && consoleInput.length == 0) stopRequested = true;
    return stopRequested || quitRequested;
}

// An endless search that ended by itself (a mate found) still answers only
// when told to stop.
static void WaitForStop() {
    while (!stopRequested && !quitRequested) {
        TakeQueuedCommands();
        if (stopRequested || quitRequested) break;
        if (!WaitForInput()) break;
    }
}

static void SendScore(char* out, size_t size, int score) {
    if (score > MATE_BOUND)
        std::snprintf(out, size, "mate %d", MateMoves(score));
    else if (score < -MATE_BOUND)
        std::snprintf(out, size, "mate %d", -MateMoves(score));
    else
        std::snprintf(out, size, "cp %d", score);
}

static unsigned long SearchNodes() { return static_cast<unsigned long>(SearchedNodes()); }

static void SendCounts() {
    long ms = long(elapsedTime * 1000);
    unsigned long nodes = SearchNodes();
    std::printf(" nodes %lu nps %lu time %ld", nodes,
                ms > 0 ? static_cast<unsigned long>(double(nodes) * 1000.0 / double(ms)) : 0UL, ms);
}

static void UciThinking(const ThinkingLine& line) {
    char text[32];
    SendScore(text, sizeof text, line.score);
    int sel = searchState.selectiveDepth > line.depth ? searchState.selectiveDepth : line.depth;
    std::printf("info depth %d seldepth %d", line.depth, sel);
    if (multiPv > 1) std::printf(" multipv %d", line.multiPv);
    std::printf(" score %s", text);
    if (line.kind == ThinkingKind::FAIL_HIGH) std::printf(" lowerbound");
    if (line.kind == ThinkingKind::FAIL_LOW) std::printf(" upperbound");
    SendCounts();
    // A bound's line names no variation.
    bool exact = line.kind == ThinkingKind::ITERATION || line.kind == ThinkingKind::NEW_BEST;
    if (exact && line.pvLength > 0) {
        std::printf(" pv");
        for (int i = 0; i < line.pvLength; ++i) std::printf(" %s", MoveToCoordinates(line.pv[i]));
        if (line.multiPv <= 1) {
            std::memcpy(lastPv, line.pv, sizeof(Move) * size_t(line.pvLength));
            lastPvLength = line.pvLength;
        }
    }
    if (exact && line.multiPv <= 1) {
        lastScore = line.score;
        lastScoreKnown = true;
    }
    Send("%s", "");
}

static void UciMessage(const Message& message) {
    // The move is the interface's to announce.
    if (message.kind == MessageKind::MOVE_PLAYED) return;
    Send("info string %s", message.text);
}

struct GoLimits {
    long long time[2] = {0, 0};
    bool clock[2] = {false, false};
    long long increment[2] = {0, 0};
    long long movesToGo = 0, moveTime = 0, depth = 0, nodes = 0, mate = 0;
    bool infinite = false, ponder = false;
    int searchMoveCount = 0;
    Move searchMoves[MAX_ROOT_MOVES];
};

namespace {
// One numeric field of "go": a value outside [low, high] is taken as the
// nearest bound, so that every "go" searches.
struct GoField {
    const char* name;
    long long* value;
    long long low, high;
    bool* given;
};
}  // namespace

static void ReadGoField(const GoField& field, const char* value) {
    char* end = nullptr;
    long long v = std::strtoll(value, &end, 10);
    if (end == value || *end) {
        Send("info string go: %s needs a number, not \"%s\": ignored", field.name, value);
        return;
    }
    if (v < field.low) v = field.low;
    if (v > field.high) v = field.high;
    *field.value = v;
    if (field.given) *field.given = true;
}

// The moves after "searchmoves", up to the first word that is not a legal
// move (which is read as the next field).
static const char* ReadSearchMoves(const char* p, GoLimits& limits) {
    char word[WORD_SIZE];
    const char* q = p;
    while (NextWord(&q, word, sizeof word)) {
        Move move = FindCoordinateMove(word);
        if (!move) break;
        if (limits.searchMoveCount < MAX_ROOT_MOVES)
            limits.searchMoves[limits.searchMoveCount++] = move;
        p = q;
    }
    return p;
}

static void ReadGo(const char* args, GoLimits& limits) {
    const GoField fields[] = {
        {"wtime", &limits.time[WHITE], -1000000000LL, 1000000000000LL, &limits.clock[WHITE]},
        {"btime", &limits.time[BLACK], -1000000000LL, 1000000000000LL, &limits.clock[BLACK]},
        {"winc", &limits.increment[WHITE], 0, 1000000000LL, nullptr},
        {"binc", &limits.increment[BLACK], 0, 1000000000LL, nullptr},
        {"movestogo", &limits.movesToGo, 0, 10000, nullptr},
        {"movetime", &limits.moveTime, 1, 1000000000000LL, nullptr},
        {"depth", &limits.depth, 1, MAX_SEARCH_DEPTH, nullptr},
        {"nodes", &limits.nodes, 1, 4000000000LL, nullptr},
        {"mate", &limits.mate, 1, MAX_SEARCH_DEPTH / 2, nullptr},
    };
    char word[WORD_SIZE];
    const char* p = args;
    while (NextWord(&p, word, sizeof word)) {
        if (Is(word, "infinite")) {
            limits.infinite = true;
            continue;
        }
        if (Is(word, "ponder")) {
            limits.ponder = true;
            continue;
        }
        if (Is(word, "searchmoves")) {
            p = ReadSearchMoves(p, limits);
            continue;
        }
        const GoField* field = nullptr;
        for (const GoField& f : fields)
            if (Is(word, f.name)) field = &f;
        if (!field) {
            Send("info string go: %s ignored", word);
            continue;
        }
        char value[WORD_SIZE] = "";
        NextWord(&p, value, sizeof value);
        ReadGoField(*field, value);
    }
}

// True when the "go" limits its search by time, depth or a mate count.
static bool Timed(const GoLimits& limits) {
    return limits.moveTime || limits.clock[board.sideToMove] || limits.depth || limits.mate;
}

// The book answers only a game's search: a "go" with the clocks or with
// no limit at all. A fixed time, depth or node count, a mate search, an
// endless one, a restricted root, pondering and UCI_AnalyseMode are what an
// analysis asks, and an analysis wants lines, so those are searched.
static bool BookAnswers(const GoLimits& go) {
    const bool fixed = go.moveTime || go.depth || go.nodes || go.mate;
    return ownBook && !analyseMode && !go.infinite && !go.ponder && go.searchMoveCount == 0 &&
           !fixed && searchesSinceBook <= BOOK_SEARCH_LIMIT;
}

// The search a "go" asks for: a clock is planned as the engine's own games
// are, with the moves to go, when given, as the count to the control; a
// "movetime", less the interface's lag, is never passed (the first
// iteration always finishes: every answer has been searched).
static SearchLimits LimitsOf(const GoLimits& go) {
    const int side = board.sideToMove;
    SearchLimits limits;
    long long depth = go.depth ? go.depth : 2 * go.mate;
    limits.depth = int(depth > MAX_SEARCH_DEPTH ? MAX_SEARCH_DEPTH : depth);
    limits.depthCap = depthLimit;
    if (go.moveTime) {
        // The interface's own lag comes off the time it gave.
        double seconds = double(go.moveTime) / 1000.0;
        double planned = seconds - double(moveOverhead);
        if (planned < seconds / 2) planned = seconds / 2;
        limits.moveTime = float(planned);
        limits.moveTimeIsHard = true;
    } else if (go.clock[side]) {
        limits.clock = true;
        limits.time[side] = float(double(go.time[side]) / 1000.0);
        limits.increment[side] = float(double(go.increment[side]) / 1000.0);
        limits.movesToGo = int(go.movesToGo);
    }
    limits.moveOverhead = moveOverhead;
    limits.nodes = static_cast<unsigned long>(go.nodes);
    limits.rootMoveCount = go.searchMoveCount;
    std::memcpy(limits.rootMoves, go.searchMoves, sizeof(Move) * size_t(go.searchMoveCount));
    limits.ponder = go.ponder;
    limits.multiPv = multiPv;
    limits.book = BookAnswers(go);
    limits.searchesSinceBook = searchesSinceBook;
    limits.threads = searchThreads;
    limits.post = true;
    // An analysis is at full strength whatever the game's level.
    if (limitStrength && !analyseMode && !go.infinite) limits.strength = uciElo;
    limits.seed = GameStrengthSeed();
    return limits;
}

static void SendBestMove(Move move) {
    std::printf("info");
    if (searchState.iterationDepth > 0) std::printf(" depth %d", int(searchState.iterationDepth));
    if (lastScoreKnown) {
        char text[32];
        SendScore(text, sizeof text, lastScore);
        std::printf(" score %s", text);
    }
    SendCounts();
    // The line that led to the move, so that a GUI showing only the last
    // report still shows a variation.
    if (move) {
        std::printf(" pv");
        if (lastPvLength > 0 && lastPv[0] == move)
            for (int i = 0; i < lastPvLength; ++i) std::printf(" %s", MoveToCoordinates(lastPv[i]));
        else
            std::printf(" %s", MoveToCoordinates(move));
    }
    Send("%s", "");
    if (!move) {
        Send("bestmove 0000");
        return;
    }
    char best[8];
    std::snprintf(best, sizeof best, "%s", MoveToCoordinates(move));
    if (lastPvLength >= 2 && lastPv[0] == move)
        Send("bestmove %s ponder %s", best, MoveToCoordinates(lastPv[1]));
    else
        Send("bestmove %s", best);
}

// Runs the search the "go" asked for and returns its move; the game stays
// as it was.
static Move RunSearch(const GoLimits& go) {
    searchLimits = LimitsOf(go);
    searching = true;
    const SearchResult result = Think(searchLimits);
    searching = false;
    // The book's count of searches goes on as in a game.
    CountGameSearch(result);
    if (endless) WaitForStop();
    return result.best;
}

static void UciGo(const char* args) {
    if (!positionSet) {
        Send("info string go: no position yet, searching the start position");
        UciPosition("startpos");
        if (!positionSet) return;
    }
    GoLimits limits;
    ReadGo(args, limits);
    ApplyHash();
    stopRequested = quitRequested = false;
    lastPvLength = 0;
    lastScoreKnown = false;
    searchState.iterationDepth = 0;
    elapsedTime = 0;
    ClearSearchStatistics();
    if (GenerateLegalMoves(1) == 0) {
        Send("info string no legal move: the game is over");
        SendBestMove(0);
        return;
    }
    bool timed = Timed(limits);
    endlessAfterHit = limits.infinite || (!timed && !limits.nodes);
    endless = endlessAfterHit || limits.ponder;
    Move move = RunSearch(limits);
    endless = false;
    SendBestMove(move);
}

// ---- options

// The book's own setting follows the options: the mode chosen, or off.
static void UseBookChoice() { bookMode = int16_t(ownBook ? bookChoice : int(BOOK_MODE_OFF)); }

static void UciSetOption(const char* args) {
    // setoption name <id> [value <x>]; the id may hold blanks.
    char name[WORD_SIZE * 2] = "", value[WORD_SIZE] = "", word[WORD_SIZE];
    const char* p = args;
    if (!NextWord(&p, word, sizeof word) || !Is(word, "name")) {
        Send("info string setoption refused: name expected");
        return;
    }
    bool inValue = false;
    while (NextWord(&p, word, sizeof word)) {
        if (!inValue && Is(word, "value")) {
            inValue = true;
            continue;
        }
        char* target = inValue ? value : name;
        size_t size = inValue ? sizeof value : sizeof name;
        size_t used = std::strlen(target);
        std::snprintf(target + used, size - used, "%s%s", used ? " " : "", word);
    }
    if (Is(name, "Hash")) {
        long long mb = 0;
        if (!ReadValue(value, 1, MAX_HASH_MEGABYTES, &mb)) {
            Send("info string Hash must be 1 to %d (megabytes), not \"%s\"", MAX_HASH_MEGABYTES,
                 value);
            return;
        }
        hashMegabytes = int(mb);
        hashPending = true;
    } else if (Is(name, "OwnBook")) {
        if (!Is(value, "true") && !Is(value, "false")) {
            Send("info string OwnBook must be true or false, not \"%s\"", value);
            return;
        }
        ownBook = Is(value, "true");
        UseBookChoice();
    } else if (Is(name, "UCI_LimitStrength")) {
        if (!Is(value, "true") && !Is(value, "false")) {
            Send("info string UCI_LimitStrength must be true or false, not \"%s\"", value);
            return;
        }
        limitStrength = Is(value, "true");
    } else if (Is(name, "UCI_Elo")) {
        long long elo = 0;
        if (!ReadValue(value, WEAKEST_ELO, FULL_STRENGTH_ELO, &elo)) {
            Send("info string UCI_Elo must be %d to %d, not \"%s\"", WEAKEST_ELO, FULL_STRENGTH_ELO,
                 value);
            return;
        }
        uciElo = int(elo);
    } else if (Is(name, "Seed")) {
        long long seed = 0;
        if (!ReadValue(value, 0, StrengthSeedLimit(), &seed)) {
            Send("info string Seed must be 0 (a new one each game) to %lld, not \"%s\"",
                 StrengthSeedLimit(), value);
            return;
        }
        SetStrengthSeed(seed);
    } else if (Is(name, "Ponder") || Is(name, "UCI_AnalyseMode")) {
        if (!Is(value, "true") && !Is(value, "false")) {
            Send("info string %s must be true or false, not \"%s\"", name, value);
            return;
        }
        // Pondering needs nothing set: the interface sends "go ponder".
        if (Is(name, "UCI_AnalyseMode")) analyseMode = Is(value, "true");
    } else if (Is(name, "Threads")) {
        long long threads = 0;
        if (!ReadValue(value, 1, MAX_SEARCH_THREADS, &threads)) {
            Send("info string Threads must be 1 to %d, not \"%s\"", MAX_SEARCH_THREADS, value);
            return;
        }
        SetSearchThreads(int(threads));
    } else if (Is(name, "MultiPV")) {
        long long lines = 0;
        if (!ReadValue(value, 1, MAX_MULTI_PV, &lines)) {
            Send("info string MultiPV must be 1 to %d, not \"%s\"", MAX_MULTI_PV, value);
            return;
        }
        multiPv = int(lines);
    } else if (Is(name, "Move Overhead")) {
        long long ms = 0;
        if (!ReadValue(value, 0, MAX_MOVE_OVERHEAD_MS, &ms)) {
            Send("info string Move Overhead must be 0 to %d (milliseconds), not \"%s\"",
                 MAX_MOVE_OVERHEAD_MS, value);
            return;
        }
        moveOverhead = float(ms) / 1000.0f;
    } else if (Is(name, "BookMode")) {
        for (int m = BOOK_MODE_RANDOM; m < BOOK_MODE_COUNT; ++m)
            if (Is(value, bookModeName[m])) {
                bookChoice = m;
                UseBookChoice();
                return;
            }
        Send("info string BookMode must be prefer, best, worst or random, not \"%s\"", value);
    } else {
        Send("info string no option named \"%s\"", name);
    }
}

static bool RunCommand(const char* word, const char* rest) {
    if (Is(word, "uci")) {
        SendIdentity();
    } else if (Is(word, "isready")) {
        ApplyHash();
        PrepareBook();
        Send("readyok");
    } else if (Is(word, "debug") || Is(word, "register")) {
        // Nothing to show or to register.
    } else if (Is(word, "setoption")) {
        UciSetOption(rest);
    } else if (Is(word, "ucinewgame")) {
        ApplyHash();
        ClearGameState();
    } else if (Is(word, "position")) {
        UciPosition(rest);
    } else if (Is(word, "go")) {
        UciGo(rest);
    } else if (Is(word, "stop") || Is(word, "ponderhit")) {
        Send("info string %s: no search is running", word);
    } else if (Is(word, "quit")) {
        quitRequested = true;
    } else {
        return false;
    }
    return true;
}

void StartUci() {
    SetEngineFlag(XBOARD);  // a program reads standard output
    lowerCasePromotion = true;
    SetEngineFlag(POST);
    ClearEngineFlag(ANALYZE);
    ClearEngineFlag(MANUAL);
    positionSet = false;
    hashMegabytes = UCI_DEFAULT_HASH_MB;
    hashPending = true;
    // The book is on unless a "book" command before "uci" chose otherwise.
    ownBook = !bookModeChosen || bookMode != BOOK_MODE_OFF;
    bookChoice =
        bookModeChosen && bookMode != BOOK_MODE_OFF ? int(bookMode) : int(BOOK_MODE_PREFER);
    UseBookChoice();
    stopRequested = quitRequested = false;
    analyseMode = false;
    limitStrength = false;
    uciElo = FULL_STRENGTH_ELO;
    moveOverhead = float(INTERFACE_MOVE_OVERHEAD_MS) / 1000.0f;
    multiPv = 1;
    messageHook = UciMessage;
    pollHook = UciPoll;
    thinkingHook = UciThinking;
}

void RunUciLine(const char* line) {
    // Unknown words before a command are skipped, as the protocol asks.
    char word[WORD_SIZE];
    const char* p = line;
    const char* first = SkipBlanks(line);
    while (NextWord(&p, word, sizeof word)) {
        if (RunCommand(word, p)) {
            if (first != SkipBlanks(p - std::strlen(word)) && *first)
                Send("info string ignored before %s: %.*s", word,
                     int(SkipBlanks(p - std::strlen(word)) - first), first);
            return;
        }
    }
    if (*first) Send("info string unknown command: %.100s", first);
}

int RunUci() {
    StartUci();
    SendIdentity();
    // Before the interface's next line: its first "go" finds the book read.
    PrepareBook();
    static char line[UCI_LINE_SIZE];
    while (!quitRequested) {
        int status = ReadInputLine(line, sizeof line);
        if (status == 0) break;
        if (status < 0) {
            Send("info string line too long (more than %d characters): ignored", UCI_LINE_SIZE - 1);
            continue;
        }
        RunUciLine(line);
    }
    thinkingHook = nullptr;
    return 0;
}
