// The PGN scanner: a hand-written longest-match tokenizer over a sliding
// input buffer. Unbounded runs (whitespace, comment and variation text, tag
// values, the rest of a line) are handled a buffer's worth at a time, so the
// buffer never has to hold a whole token and no input can make it grow; the
// few rules that need to look ahead do so by at most eight bytes.
#include <fcntl.h>
#include <sys/stat.h>
#include <strings.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "position/attacks.h"
#include "position/hooks.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "position/tables.h"
#include "records/book.h"
#include "records/bookbuild.h"
#include "records/epd.h"
#include "records/gamestate.h"
#include "records/move_report.h"
#include "records/new_game.h"
#include "records/pgn.h"
#include "search/hashtable.h"

int pgnMode = PGN_LOAD;
int pgnGameNumber = 0;
int pgnScanFault = PGN_FAULT_NONE;

namespace {

enum ScanState { MOVETEXT, TAG_NAME, TAG_SEPARATOR, TAG_VALUE, TAG_REST, BRACE_COMMENT, VARIATION };

enum TagKind {
    TAG_NONE,
    TAG_EVENT,
    TAG_SITE,
    TAG_DATE,
    TAG_ROUND,
    TAG_WHITE,
    TAG_BLACK,
    TAG_RESULT,
    TAG_WHITE_ELO,
    TAG_BLACK_ELO,
    TAG_WHITE_TITLE,
    TAG_BLACK_TITLE,
    TAG_FEN,
    TAG_VARIANT,
    TAG_OTHER
};

struct KnownTag {
    const char* name;
    TagKind kind;
};

}  // namespace

constexpr KnownTag knownTags[] = {
    {"Event", TAG_EVENT},
    {"Site", TAG_SITE},
    {"Date", TAG_DATE},
    {"Round", TAG_ROUND},
    {"White", TAG_WHITE},
    {"Black", TAG_BLACK},
    {"Result", TAG_RESULT},
    {"WhiteElo", TAG_WHITE_ELO},
    {"BlackElo", TAG_BLACK_ELO},
    {"WhiteTitle", TAG_WHITE_TITLE},
    {"BlackTitle", TAG_BLACK_TITLE},
    {"FEN", TAG_FEN},
    {"Variant", TAG_VARIANT},
};

constexpr size_t TAG_NAME_LIMIT = 78;
constexpr size_t FEN_LIMIT = 82;
// A move token with its check mark and annotations (bxc8=N+!?) is kept whole.
constexpr size_t MOVE_LIMIT = sizeof(HistoryEntry{}.san) - 1;
// Longest token text quoted back in a message.
constexpr int QUOTE_LIMIT = 100;

// The players whose moves make the book: the surnames that occur most often
// as White or Black in a large collection of master games.
constexpr const char* strongPlayers[] = {
    "Gligoric",   "Kortschnoj",  "Hort",          "Portisch",   "Tal",          "Smyslov",
    "Ivkov",      "Geller",      "Timman",        "Petrosian",  "Spassky",      "Larsen",
    "Uhlmann",    "Szabo",       "Andersson",     "Bronstein",  "Polugaevsky",  "Alekhine",
    "Miles",      "Keres",       "Karpov",        "Najdorf",    "Taimanov",     "Ljubojevic",
    "Pachman",    "Benko",       "Tartakower",    "Kholmov",    "Kavalek",      "Reshevsky",
    "Panno",      "Ribli",       "Browne",        "Vaganian",   "Huebner",      "Euwe",
    "Beliavsky",  "Nunn",        "Kasparov",      "Spielmann",  "Short",        "Marshall",
    "Byrne",      "Unzicker",    "Olafsson",      "Flohr",      "Gurevich",     "Lasker",
    "Bisguier",   "Bogoljubow",  "Stahlberg",     "Quinteros",  "Polgar",       "Speelman",
    "Botvinnik",  "Suetin",      "Pilnik",        "Shamkovich", "Gulko",        "Psakhis",
    "Seirawan",   "Averbakh",    "Fischer",       "Rubinstein", "Christiansen", "Ivanov",
    "Nikolic",    "Maroczy",     "Schlechter",    "Jussupow",   "Janowsky",     "Anand",
    "Blackburne", "Stein",       "Tarrasch",      "Chigorin",   "Evans",        "Anderssen",
    "Alburt",     "Lputian",     "De Firmian",    "Ivanchuk",   "Sokolov",      "Reti",
    "Fedorowicz", "Boleslavsky", "Lilienthal",    "Kotov",      "Capablanca",   "Gaprindashvili",
    "Benjamin",   "Steinitz",    "Chiburdanidze", "Adams",      "Kudrin",       "Saemisch",
    "Teichmann",  "Nimzowitsch", "Yudasin",       "Donner",     "Gheorghiu",    "Mikenas",
    "Ehlvest",
};
static_assert(sizeof strongPlayers / sizeof strongPlayers[0] == 103);

// Input: a buffer of BUFFER_SIZE bytes plus two end marks, filled by reads of
// at most READ_SIZE bytes.
constexpr size_t BUFFER_SIZE = 16384;
constexpr size_t READ_SIZE = 8192;
static char buffer[BUFFER_SIZE + 2];
static size_t bufferStart = 0;  // next unread byte
static size_t bufferEnd = 0;    // one past the last byte read
static int inputFd = -1;
static bool inputEnded = true;
static bool skipByteOrderMark = false;
static bool atLineStart = true;  // the last byte consumed was a newline
static ScanState scanState = MOVETEXT;
static bool lastGameHadMovetext = false;  // of the last call, for SkipToNextGame

// An error message of the scanner. A book build or a count goes on past a bad
// game, so there the message names the game and is always one whole line;
// a count (PGN_SKIP) says nothing.
static void Report(const char* format, ...) {
    if (pgnMode == PGN_SKIP) return;
    char text[QUOTE_LIMIT + 160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (pgnMode == PGN_BOOK && pgnGameNumber > 0) {
        size_t n = std::strlen(text);
        std::printf("Game %d: %s%s", pgnGameNumber, text, n && text[n - 1] == '\n' ? "" : "\n");
    } else {
        std::fputs(text, stdout);
    }
}

// A game's result as the book builder takes it.
constexpr int RESULT_WHITE_WON = 1;
constexpr int RESULT_BLACK_WON = 2;
constexpr int RESULT_DRAW = 3;
constexpr int RESULT_UNKNOWN = 4;

namespace {

struct GameScanState {
    bool tagSeen;
    bool movetextSeen;
    TagKind tagKind;
    int side;
    int variationDepth;
    int gameResult;  // a RESULT_ code
    bool whiteTrusted;
    bool blackTrusted;
    char tagName[TAG_NAME_LIMIT + 1];
    bool truncated;   // the history is full: further moves are skipped
    bool textCut;     // a comment or tag was cut at the text limit (reported once)
    bool afterGlyph;  // the last text appended was an annotation glyph
};

}  // namespace

// Tag value being read; a longer value is cut at the text limit.
static char valueText[PGN_TEXT_LIMIT + 1];
static size_t valueLength = 0;
static bool valueCut = false;

static bool Refill() {
    if (inputEnded) return false;
    if (bufferStart > 0) {
        std::memmove(buffer, buffer + bufferStart, bufferEnd - bufferStart);
        bufferEnd -= bufferStart;
        bufferStart = 0;
    }
    size_t room = BUFFER_SIZE - bufferEnd;
    if (room > READ_SIZE) room = READ_SIZE;
    if (room == 0) return true;
    ssize_t got;
    do got = read(inputFd, buffer + bufferEnd, room);
    while (got < 0 && errno == EINTR);
    if (got < 0) {
        std::printf("Error reading PGN input: %s\n", std::strerror(errno));
        inputEnded = true;
        return false;
    }
    if (got == 0) {
        inputEnded = true;
        return false;
    }
    bufferEnd += size_t(got);
    buffer[bufferEnd] = buffer[bufferEnd + 1] = 0;
    return true;
}

static void SkipByteOrderMark();

// The byte k places ahead (k < 16), or -1 past the end of the input.
static inline int Peek(size_t k) {
    if (skipByteOrderMark) SkipByteOrderMark();
    while (bufferStart + k >= bufferEnd)
        if (!Refill()) return -1;
    return static_cast<unsigned char>(buffer[bufferStart + k]);
}

// Text saved by some editors starts with the UTF-8 byte-order mark; it is not
// part of the game.
static void SkipByteOrderMark() {
    skipByteOrderMark = false;
    if (Peek(0) == 0xEF && Peek(1) == 0xBB && Peek(2) == 0xBF) bufferStart += 3;
}

static inline void Consume(size_t n) {
    bufferStart += n;
    atLineStart = buffer[bufferStart - 1] == '\n';
}

static inline bool IsWhitespace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}
static inline bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
static inline bool IsDigit(int c) { return c >= '0' && c <= '9'; }
static inline bool IsMoveChar(int c) {
    return IsLetter(c) || IsDigit(c) || (c && std::strchr("!#+,-=?", c));
}
static inline bool IsLineEnd(int c) { return c == '\n' || c == '\r'; }

static int LowerCase(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// Length of text ahead when it spells word (any letter case), else 0.
static size_t MatchAhead(const char* word) {
    size_t n = std::strlen(word);
    for (size_t i = 0; i < n; ++i)
        if (LowerCase(Peek(i)) != LowerCase(word[i])) return 0;
    return n;
}

static void NoteCut(GameScanState& g, int status) {
    if (status == 0 || g.textCut) return;
    g.textCut = true;
    std::printf("Text too long: kept its first %zu characters\n", PGN_TEXT_LIMIT);
}

static void Append(GameScanState& g, const char* text, size_t n) {
    if (g.truncated) return;
    // A glyph takes every character up to the next blank, so the text after
    // it gets a blank of its own: the comment then reads back the same.
    if (g.afterGlyph) {
        g.afterGlyph = false;
        NoteCut(g, AppendComment(" ", 1));
    }
    NoteCut(g, AppendComment(text, n));
}

// Appends the bytes ahead while they satisfy keep, a buffer's worth at a time.
template <typename Keep>
static void AppendRun(GameScanState& g, Keep keep) {
    for (;;) {
        if (Peek(0) < 0) return;
        size_t n = 0;
        while (bufferStart + n < bufferEnd &&
               keep(static_cast<unsigned char>(buffer[bufferStart + n])))
            ++n;
        if (n == 0) return;
        Append(g, buffer + bufferStart, n);
        Consume(n);
        if (bufferStart < bufferEnd) return;  // stopped at a byte that is not kept
    }
}

template <typename Keep>
static size_t SkipRun(Keep keep) {
    size_t total = 0;
    for (;;) {
        if (Peek(0) < 0) return total;
        size_t n = 0;
        while (bufferStart + n < bufferEnd &&
               keep(static_cast<unsigned char>(buffer[bufferStart + n])))
            ++n;
        if (n == 0) return total;
        Consume(n);
        total += n;
        if (bufferStart < bufferEnd) return total;
    }
}

static void SkipRestOfLine() {
    SkipRun([](int c) { return !IsLineEnd(c); });
}

// Reads a run of bytes satisfying keep into text (cut at limit bytes, always
// terminated); returns its full length.
template <typename Keep>
static size_t ReadWord(char* text, size_t limit, Keep keep) {
    size_t length = 0;
    for (int c; (c = Peek(0)) >= 0 && keep(c); Consume(1)) {
        if (length < limit) text[length] = char(c);
        ++length;
    }
    text[length < limit ? length : limit] = 0;
    return length;
}

// Length of the result token ahead, with the whitespace after it, or 0.
static size_t ResultAhead(bool* whitespaceAfter) {
    size_t n = 0;
    if (Peek(0) == '*')
        n = 1;
    else if (!(n = MatchAhead("1-0")) && !(n = MatchAhead("0-1")))
        n = MatchAhead("1/2-1/2");
    *whitespaceAfter = n && IsWhitespace(Peek(n));
    return n;
}

static void StoreLineTag(GameScanState& g, const char* name) {
    char head[TAG_NAME_LIMIT + 8];
    int n = std::snprintf(head, sizeof head, "[%s \"", name);
    int status = AppendExtraTags(head, size_t(n));
    if (status == 0) status = AppendExtraTags(valueText, valueLength);
    if (status == 0) status = AppendExtraTags("\"]\n", 3);
    NoteCut(g, status);
}

static bool IsTitled(const char* value) {
    return std::strcmp(value, "GM") == 0 || std::strcmp(value, "IM") == 0 ||
           std::strcmp(value, "FM") == 0;
}

static bool IsChess960(const char* variant) {
    return strcasestr(variant, "960") || strcasestr(variant, "fischer");
}

// Castling rights named by the rook's file (Shredder-FEN, X-FEN) belong to
// Chess960 games.
static bool FenNamesRookFiles(const char* fen) {
    const char* rights = std::strchr(fen, ' ');
    if (rights) rights = std::strchr(rights + 1, ' ');
    if (!rights) return false;
    for (const char* p = rights + 1; *p && *p != ' '; ++p)
        if (std::strchr("ABCDEFGHabcdefgh", *p)) return true;
    return false;
}

// A FEN tag must give a position the engine can play from; anything else
// leaves the initial position on the board. False on an error.
static bool SetUpFen(GameScanState& g) {
    static const char initialFen[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    if (FenNamesRookFiles(valueText)) {
        Report("Error: Chess960 is not supported (FEN %.*s)\n", QUOTE_LIMIT, valueText);
        return false;
    }
    bool good = SetupFromEpd(valueText) == 0 && CheckPosition();
    if (good) {
        constexpr Bitboard lastRanks = 0xFF000000000000FFull;  // ranks 1 and 8
        good = !((board.pieces[WHITE][PAWN] | board.pieces[BLACK][PAWN]) & lastRanks) &&
               std::popcount(board.occupiedBy[WHITE]) <= 16 &&
               std::popcount(board.occupiedBy[BLACK]) <= 16;
    }
    if (!good) {
        Report("Error: bad FEN: %.*s\n", QUOTE_LIMIT, valueText);
        SetupFromEpd(initialFen);
        return false;
    }
    // The move numbers and the fifty-move count go on from the FEN's.
    ClearGameHistory();
    StartGameAt(epdHalfMoveClock, epdMoveNumber);
    g.side = board.sideToMove;
    return true;
}

// Acts on a tag value. False on an error.
static bool StoreTagValue(GameScanState& g) {
    if (pgnMode == PGN_SKIP) return true;
    bool load = pgnMode == PGN_LOAD;
    const char* v = valueText;
    switch (g.tagKind) {
        case TAG_EVENT:
            if (load) SetPgnText(&pgnTags.event, v, valueLength);
            break;
        case TAG_SITE:
            if (load) SetPgnText(&pgnTags.site, v, valueLength);
            break;
        case TAG_DATE:
            if (load) SetPgnText(&pgnTags.date, v, valueLength);
            break;
        case TAG_ROUND:
            if (load) SetPgnText(&pgnTags.round, v, valueLength);
            break;
        case TAG_WHITE_ELO:
            if (load) SetPgnText(&pgnTags.whiteElo, v, valueLength);
            break;
        case TAG_BLACK_ELO:
            if (load) SetPgnText(&pgnTags.blackElo, v, valueLength);
            break;
        case TAG_WHITE:
            if (load)
                SetPgnText(&pgnTags.white, v, valueLength);
            else if (IsStrongPlayer(v))
                g.whiteTrusted = true;
            break;
        case TAG_BLACK:
            if (load)
                SetPgnText(&pgnTags.black, v, valueLength);
            else if (IsStrongPlayer(v))
                g.blackTrusted = true;
            break;
        case TAG_RESULT:
            if (load) SetPgnText(&pgnTags.result, v, valueLength);
            if (std::strcmp(v, "1-0") == 0)
                g.gameResult = RESULT_WHITE_WON;
            else if (std::strcmp(v, "0-1") == 0)
                g.gameResult = RESULT_BLACK_WON;
            else if (std::strcmp(v, "1/2-1/2") == 0)
                g.gameResult = RESULT_DRAW;
            break;
        case TAG_WHITE_TITLE:
            if (load)
                StoreLineTag(g, "WhiteTitle");
            else if (IsTitled(v))
                g.whiteTrusted = true;
            break;
        case TAG_BLACK_TITLE:
            if (load)
                StoreLineTag(g, "BlackTitle");
            else if (IsTitled(v))
                g.blackTrusted = true;
            break;
        case TAG_VARIANT:
            if (IsChess960(v)) {
                Report("Error: Chess960 is not supported (Variant \"%.*s\")\n", QUOTE_LIMIT, v);
                return false;
            }
            if (load) StoreLineTag(g, "Variant");
            break;
        case TAG_FEN:
            if (valueLength == 0) break;  // says nothing: the game starts as usual
            if (valueLength > FEN_LIMIT) {
                Report("Error: FEN too long: %.*s\n", QUOTE_LIMIT, v);
                return false;
            }
            if (!SetUpFen(g)) return false;
            if (load) StoreLineTag(g, "FEN");
            break;
        case TAG_OTHER:
            if (load) StoreLineTag(g, g.tagName);
            break;
        case TAG_NONE:
            break;
    }
    return true;
}

// The moves of real games are nearly all plain SAN. Such a text names its
// piece, destination and promotion, so only the few generated moves that fit
// it need the legality test, instead of every move of the position. Returns
// the move when exactly one legal move fits; 0 leaves the text to ParseMove,
// which gives the same answer for every text (and its messages for the bad
// ones).
Move MatchPlainSan(const char* text) {
    int piece = PAWN, fromFile = -1, fromRank = -1, to = -1, promotion = 0;
    size_t n = std::strlen(text);
    if (n && (text[n - 1] == '+' || text[n - 1] == '#')) --n;
    auto file = [](char c) { return c >= 'a' && c <= 'h' ? c - 'a' : -1; };
    auto rank = [](char c) { return c >= '1' && c <= '8' ? c - '1' : -1; };
    int side = board.sideToMove;
    if ((n == 3 && std::strncmp(text, "O-O", 3) == 0) ||
        (n == 5 && std::strncmp(text, "O-O-O", 5) == 0)) {
        piece = KING;
        fromFile = 4;
        to = (side == WHITE ? 0 : 56) + (n == 3 ? 6 : 2);
    } else {
        const char* p = text;
        const char* end = text + n;
        static constexpr char letters[] = " PNBRQK";
        if (p < end && *p >= 'B' && *p <= 'R' && *p != 'P' && std::strchr(letters, *p))
            piece = int(std::strchr(letters, *p++) - letters);
        if (piece == PAWN) {
            // e4, e8=Q, exd5, exd8=Q
            if (end - p >= 2 && file(p[0]) >= 0 && p[1] == 'x') {
                fromFile = file(p[0]);
                p += 2;
            }
            if (end - p < 2 || file(p[0]) < 0 || rank(p[1]) < 0) return 0;
            to = file(p[0]) + 8 * rank(p[1]);
            if (fromFile < 0) fromFile = file(p[0]);
            p += 2;
            if (p < end && *p == '=') ++p;
            if (p < end) {
                const char* letter = *p ? std::strchr("NBRQ", *p) : nullptr;
                if (!letter) return 0;
                promotion = int(letter - "NBRQ") + KNIGHT;
                ++p;
            }
            if (p != end) return 0;
        } else {
            // Nf3, Nxf3, Ngf3, N1f3, Ngxf3
            if (end - p < 2 || file(end[-2]) < 0 || rank(end[-1]) < 0) return 0;
            to = file(end[-2]) + 8 * rank(end[-1]);
            const char* q = end - 2;
            if (q > p && q[-1] == 'x') --q;
            if (q - p == 1) {
                if (file(*p) >= 0)
                    fromFile = file(*p);
                else if (rank(*p) >= 0)
                    fromRank = rank(*p);
                else
                    return 0;
            } else if (q != p) {
                return 0;
            }
        }
    }
    moveListStart[2] = moveListStart[1];
    GenerateAllMoves(1);
    Move found = 0;
    int legal = 0;
    for (MoveListEntry* e = moveListStart[1]; e < moveListStart[2]; ++e) {
        Move m = e->move;
        int from = MoveFrom(m);
        if (MoveTo(m) != to || pieceOn[from] != piece || MovePromotion(m) != promotion) continue;
        if ((fromFile >= 0 && FileOf(from) != fromFile) ||
            (fromRank >= 0 && RankOf(from) != fromRank))
            continue;
        DoMove(side, &m);
        bool ok = !IsSquareAttacked(board.kingSquare[side], side ^ 1);
        UndoMove(side ^ 1, &m);
        if (ok) {
            found = e->move;
            if (++legal > 1) return 0;
        }
    }
    return legal == 1 ? found : 0;
}

// Makes one move token. False on an error.
static bool PlayMoveToken(GameScanState& g, const char* token, size_t length) {
    if (length > MOVE_LIMIT) {
        if (pgnMode == PGN_LOAD && historyTop >= 0)
            Report("Error: move too long %d%s %.*s: the game is kept up to the move before\n",
                   MoveNumberAt(historyTop + 1), board.sideToMove == WHITE ? "." : "...",
                   QUOTE_LIMIT, token);
        else
            Report("Error: move too long: %.*s\n", QUOTE_LIMIT, token);
        return false;
    }
    if (g.truncated || pgnMode == PGN_SKIP) return true;
    if (historyTop + 1 >= PGN_MAX_HALF_MOVES) {
        g.truncated = true;
        if (pgnMode == PGN_LOAD)
            std::printf("Game too long: only its first %d half-moves are kept, up to %d%s %.*s\n",
                        PGN_MAX_HALF_MOVES, MoveNumberAt(historyTop),
                        board.sideToMove == WHITE ? "..." : ".", int(sizeof gameHistory[0].san),
                        gameHistory[historyTop].san);
        return true;
    }
    // Move assessments (! ?) stay in the record but are not part of the move.
    char text[MOVE_LIMIT + 1];
    std::memcpy(text, token, length + 1);
    size_t n = length;
    while (n > 0 && (text[n - 1] == '!' || text[n - 1] == '?')) text[--n] = 0;
    Move move = n ? MatchPlainSan(text) : 0;
    if (!move) {
        MoveListEntry* entry = n ? ParseMoveReporting(text) : nullptr;
        if (!entry) {
            int number = MoveNumberAt(historyTop + 1);
            if (pgnMode == PGN_LOAD && historyTop >= 0)
                Report("Illegal move %d%s %s: the game is kept up to the move before\n", number,
                       board.sideToMove == WHITE ? "." : "...", token);
            else
                Report("Illegal move: %s\n", token);
            return false;
        }
        move = entry->move;
    }
    // The engine's side to move makes the move, whatever the dots said.
    int side = board.sideToMove;
    DoMove(side, &move);
    if (pgnMode == PGN_BOOK && (side == WHITE ? g.whiteTrusted : g.blackTrusted) &&
        BookBuilderAdd(g.gameResult, side) == BOOK_FULL) {
        Report("Book full - Failed to add move %s\n", token);
        ShowBoard();
        pgnScanFault = PGN_FAULT_BOOK_FULL;
        return false;
    }
    // A move read from a record took none of this game's clock time.
    gameHistory[historyTop].elapsed = 0;
    char* san = gameHistory[historyTop].san;
    std::memset(san, 0, sizeof gameHistory[0].san);
    std::memcpy(san, token, length);
    g.side = side ^ 1;
    return true;
}

// Where a load that stops at something not a move keeps the game up to: the
// last move made ("." when the game has none yet, as before).
static const char* StoppedAfter(const char* noMove = ".") {
    static char text[96];
    if (pgnMode != PGN_LOAD || historyTop < 0) return noMove;
    const HistoryEntry& last = gameHistory[historyTop];
    std::snprintf(text, sizeof text, " after %d%s %.*s: the game is kept up to there",
                  MoveNumberAt(historyTop), board.sideToMove == WHITE ? "..." : ".",
                  int(sizeof last.san), last.san);
    return text;
}

// A byte that is not text is named by its code, so that the message stays
// one readable line.
static void IllegalCharacter(int c) {
    if (c > ' ' && c < 0x7F)
        Report("Illegal character %c in input stream%s\n", c, StoppedAfter());
    else
        Report("Illegal character 0x%02X in input stream%s\n", c, StoppedAfter());
}

bool IsStrongPlayer(const char* name) {
    for (const char* surname : strongPlayers)
        if (std::strstr(name, surname)) return true;
    return false;
}

void SetPgnInput(int fd) {
    inputFd = fd;
    inputEnded = fd < 0;
    bufferStart = bufferEnd = 0;
    buffer[0] = buffer[1] = 0;
    skipByteOrderMark = fd >= 0;
    atLineStart = true;
    scanState = MOVETEXT;
}

namespace {

// What one step of ScanGame found: go on, or the game's end.
enum ScanStatus {
    SCAN_ON = -1,          // the game goes on
    SCAN_GAME_END = 0,     // a game ended (a result token or the next game's tags)
    SCAN_ERROR = 1,        // an error, reported
    SCAN_NO_GAME = 2,      // the input ended with nothing read
    SCAN_INPUT_ENDED = 3,  // the input ended after a tag or movetext
};

}  // namespace

// Appends a comment met inside a variation: nothing in it opens or closes
// the variation. False when the input ends before a brace comment closes.
static bool AppendVariationComment(GameScanState& g, int opening) {
    if (opening == ';') {
        AppendRun(g, [](int b) { return !IsLineEnd(b); });
        return true;
    }
    AppendRun(g, [](int b) { return b != '}'; });
    if (Peek(0) != '}') return false;
    Consume(1);
    Append(g, "}", 1);
    return true;
}

// An unclosed variation ends where the next game's tags begin; the line
// breaks before them belong to no comment (else every save and load of the
// game would add one).
static void EndOpenVariation(GameScanState& g) {
    scanState = MOVETEXT;
    if (!g.truncated) TrimCommentEnd();
}

static ScanStatus EndOfInput(GameScanState& g) {
    if (scanState == BRACE_COMMENT) {
        scanState = MOVETEXT;
        Report("Error: comment not closed at the end of the input%s\n", StoppedAfter(""));
        return SCAN_ERROR;
    }
    if (scanState == VARIATION) {
        EndOpenVariation(g);
        Report("Error: variation not closed at the end of the input%s\n", StoppedAfter(""));
        return SCAN_ERROR;
    }
    return g.tagSeen || g.movetextSeen ? SCAN_INPUT_ENDED : SCAN_NO_GAME;
}

// A result token ends the game. "0-1" against a move token starting with 0:
// the longer wins, the result on a tie.
static bool ConsumeResult(int c) {
    bool whitespaceAfter = false;
    size_t result = ResultAhead(&whitespaceAfter);
    if (result && c == '0') {
        size_t move = 1;
        while (IsMoveChar(Peek(move)) && move <= result) ++move;
        if (move > result && !whitespaceAfter) result = 0;
    }
    if (!result) return false;
    // A game whose result is only its token keeps it.
    if (pgnMode == PGN_LOAD && !pgnTags.result)
        SetPgnText(&pgnTags.result, buffer + bufferStart, result);
    Consume(result);
    SkipRun(IsWhitespace);
    return true;
}

// The assessment marks written as tokens of their own after a move ("e4 !")
// and the glyph each stands for.
constexpr struct {
    const char* mark;
    const char* glyph;
} standAloneMarks[] = {{"!", "$1"},  {"?", "$2"},  {"!!", "$3"},
                       {"??", "$4"}, {"!?", "$5"}, {"?!", "$6"}};

// A stand-alone assessment is kept as its glyph on the move before.
static ScanStatus ScanAssessment(GameScanState& g) {
    char marks[QUOTE_LIMIT + 1];
    size_t length = ReadWord(marks, QUOTE_LIMIT, [](int b) { return b == '!' || b == '?'; });
    for (const auto& m : standAloneMarks)
        if (std::strcmp(marks, m.mark) == 0) {
            Append(g, m.glyph, std::strlen(m.glyph));
            g.afterGlyph = true;
            g.movetextSeen = true;
            return SCAN_ON;
        }
    Report("Illegal character %.*s in input stream%s\n", int(length < 8 ? length : 8), marks,
           StoppedAfter());
    return SCAN_ERROR;
}

// The en-passant mark some files put after the capture, alone ("e.p.",
// "ep") or against it ("exf6e.p.", "exf6ep"): not part of the move.
static bool SkipEnPassantMark(int c) {
    if (c != 'e') return false;
    size_t n = MatchAhead("e.p.");
    if (!n && MatchAhead("ep") && !IsMoveChar(Peek(2))) n = 2;
    if (n) Consume(n);
    return n > 0;
}

static void DropEnPassantMark(char* token, size_t* length) {
    size_t n = *length;
    if (n > 4 && std::strcmp(token + n - 2, "ep") == 0 && IsDigit(token[n - 3]))
        *length = n - 2;
    else if (n > 3 && token[n - 1] == 'e' && IsDigit(token[n - 2]) && MatchAhead(".p."))
        Consume(3), *length = n - 1;
    token[*length] = 0;
}

// A pawn reaching the last rank may name its piece as b8(Q) or b8/Q: read
// as b8=Q.
static void ReadPromotionPiece(char* token, size_t* length) {
    size_t n = *length;
    if (n < 2 || n + 2 > QUOTE_LIMIT || token[0] < 'a' || token[0] > 'h' ||
        (token[n - 1] != '8' && token[n - 1] != '1'))
        return;
    int open = Peek(0);
    int piece = Peek(1);
    if (piece < 0 || !std::strchr("QRBNqrbn", piece)) return;
    if (open == '(' && Peek(2) == ')')
        Consume(3);
    else if (open == '/')
        Consume(2);
    else
        return;
    token[n] = '=';
    token[n + 1] = char(piece >= 'a' ? piece - 32 : piece);
    n += 2;
    // A check mark or an assessment after the piece belongs to the move.
    n += ReadWord(token + n, QUOTE_LIMIT - n, [](int b) { return b && std::strchr("+#!?", b); });
    *length = n < QUOTE_LIMIT ? n : QUOTE_LIMIT;
    token[*length] = 0;
}

// A null move ("--", "Z0") passes the turn, which a game record of this
// engine cannot hold: the game ends before it, saying so.
static bool NullMoveToken(const char* token) {
    return std::strcmp(token, "--") == 0 || std::strcmp(token, "Z0") == 0;
}

// A result, a move number or a move.
static ScanStatus ScanMovetextWord(GameScanState& g, int c) {
    if (ConsumeResult(c)) return SCAN_GAME_END;
    if (c >= '1' && c <= '9') {
        SkipRun(IsDigit);
        if (Peek(0) == '.') Consume(1);
        g.movetextSeen = true;
        return SCAN_ON;
    }
    if (c == '!' || c == '?') return ScanAssessment(g);
    if (SkipEnPassantMark(c)) {
        g.movetextSeen = true;
        return SCAN_ON;
    }
    if (IsLetter(c) || c == '0' || (c == '-' && Peek(1) == '-')) {
        char token[QUOTE_LIMIT + 1];
        size_t length = ReadWord(token, QUOTE_LIMIT, IsMoveChar);
        if (length <= QUOTE_LIMIT) {
            DropEnPassantMark(token, &length);
            ReadPromotionPiece(token, &length);
        }
        if (NullMoveToken(token)) {
            if (pgnMode != PGN_SKIP && !g.truncated)
                Report("Null move %d%s %s: the game is kept up to the move before\n",
                       MoveNumberAt(historyTop + 1), board.sideToMove == WHITE ? "." : "...",
                       token);
            return SCAN_ERROR;
        }
        g.afterGlyph = false;
        if (!PlayMoveToken(g, token, length)) return SCAN_ERROR;
        g.movetextSeen = true;
        return SCAN_ON;
    }
    Consume(1);
    IllegalCharacter(c);
    return SCAN_ERROR;
}

static ScanStatus ScanMovetext(GameScanState& g, int c) {
    if (IsWhitespace(c)) {
        SkipRun(IsWhitespace);
    } else if (c == '%') {
        SkipRestOfLine();
    } else if (c == '[') {
        if (g.movetextSeen) return SCAN_GAME_END;  // the next game's tags
        Consume(1);
        SkipRun([](int b) { return b == ' ' || b == '\t'; });
        g.tagSeen = true;
        scanState = TAG_NAME;
    } else if (c == ';') {
        AppendRun(g, [](int b) { return !IsLineEnd(b); });
        Append(g, "\n", 1);
        g.movetextSeen = true;
    } else if (c == '{') {
        Consume(1);
        Append(g, "{", 1);
        g.movetextSeen = true;
        scanState = BRACE_COMMENT;
    } else if (c == '$') {
        AppendRun(g, [](int b) { return !IsWhitespace(b); });
        g.afterGlyph = true;
        g.movetextSeen = true;
    } else if (c == '(') {
        Consume(1);
        Append(g, "(", 1);
        g.variationDepth = 1;
        scanState = VARIATION;
    } else if (c == '.' && Peek(1) == '.') {
        SkipRun([](int b) { return b == '.'; });
        g.side = BLACK;
        g.movetextSeen = true;
    } else {
        return ScanMovetextWord(g, c);
    }
    return SCAN_ON;
}

// The tag's name: a known tag is acted on by kind, any other kept by name.
static ScanStatus ReadTagName(GameScanState& g) {
    auto nameChar = [](int b) { return IsLetter(b) || IsDigit(b) || b == '_'; };
    char name[TAG_NAME_LIMIT + 1];
    size_t length = ReadWord(name, TAG_NAME_LIMIT, nameChar);
    g.tagKind = TAG_OTHER;
    for (const KnownTag& tag : knownTags)
        if (length == std::strlen(tag.name) && std::strcmp(name, tag.name) == 0)
            g.tagKind = tag.kind;
    if (g.tagKind == TAG_OTHER) {
        if (length > TAG_NAME_LIMIT) {
            Report("Error, tagname too long: %s", name);
            return SCAN_ERROR;
        }
        std::memcpy(g.tagName, name, length + 1);
    }
    scanState = TAG_SEPARATOR;
    return SCAN_ON;
}

static ScanStatus ScanTagName(GameScanState& g, int c) {
    if (IsLetter(c) || IsDigit(c) || c == '_') return ReadTagName(g);
    if (c == ' ' || c == '\t' || c == ']') {
        size_t n = 0;
        while (Peek(n) == ' ' || Peek(n) == '\t') ++n;
        if (Peek(n) == ']') {
            Consume(n + 1);
            scanState = MOVETEXT;
            return SCAN_ON;
        }
    } else if (IsLineEnd(c)) {
        Consume(1);
        scanState = MOVETEXT;
        return SCAN_ON;
    }
    Consume(1);
    Report("Bad character as tag name: %c\n", c);
    return SCAN_ERROR;
}

static ScanStatus ScanTagSeparator(int c) {
    if (c == ' ' || c == '\t' || c == '"') {
        SkipRun([](int b) { return b == ' ' || b == '\t'; });
        if (Peek(0) == '"') Consume(1);
        scanState = TAG_VALUE;
    } else if (c == '\n') {
        Consume(1);
    } else {
        Consume(1);
        Report("Bad character as tag separator: %c\n", c);
        return SCAN_ERROR;
    }
    return SCAN_ON;
}

// Whether the quote ahead ends the value: it is followed by the bracket
// that closes the tag or by the line's end. Any other quote belongs to the
// value, as the export format's readers take it ("O"Neil", ""Socrates"").
static bool ClosingQuoteAhead() {
    size_t k = 1;
    while (k < 12 && (Peek(k) == ' ' || Peek(k) == '\t')) ++k;
    int next = Peek(k);
    return next == ']' || next < 0 || IsLineEnd(next);
}

static void KeepValueByte(int b) {
    if (valueLength < PGN_TEXT_LIMIT)
        valueText[valueLength++] = char(b);
    else
        valueCut = true;
}

// Reads the tag value up to its closing quote or the line's end into
// valueText, unescaped: the writer escapes every value it writes.
static void ReadTagValue(GameScanState& g) {
    valueLength = 0;
    valueCut = false;
    bool closed = false;
    for (int b; (b = Peek(0)) >= 0 && !IsLineEnd(b);) {
        if (b == '"' && ClosingQuoteAhead()) {
            closed = true;
            break;
        }
        int next = Peek(1);
        if (b == '\\' && (next == '"' || next == '\\')) {
            Consume(1);
            b = next;
        }
        KeepValueByte(b);
        Consume(1);
    }
    // A tag line without its closing quote: the bracket is not the value's.
    if (!closed) {
        while (valueLength > 0 && std::strchr(" \t", valueText[valueLength - 1])) --valueLength;
        if (valueLength > 0 && valueText[valueLength - 1] == ']') --valueLength;
    }
    valueText[valueLength] = 0;
    NoteCut(g, valueCut ? -1 : 0);
}

static ScanStatus ScanTagValue(GameScanState& g, int c) {
    if (IsLineEnd(c)) {
        Consume(1);
        scanState = MOVETEXT;
        return SCAN_ON;
    }
    ReadTagValue(g);
    scanState = TAG_REST;
    return StoreTagValue(g) ? SCAN_ON : SCAN_ERROR;
}

// After a value: its closing quote and bracket, then another tag on the same
// line, or the line's end. Anything else on the line is not read.
static void ScanTagRest(int c) {
    if (c == '"') Consume(1);
    SkipRun([](int b) { return b == ' ' || b == '\t'; });
    if (Peek(0) == ']') Consume(1);
    SkipRun([](int b) { return b == ' ' || b == '\t'; });
    int next = Peek(0);
    if (next >= 0 && next != '[' && !IsLineEnd(next)) SkipRestOfLine();
    scanState = MOVETEXT;
}

static void ScanBraceComment(GameScanState& g, int c) {
    if (c == '}') {
        Consume(1);
        Append(g, "}", 1);
        scanState = MOVETEXT;
    } else if (c == '\n' || c == '\r') {
        int next = Peek(1);
        Consume(next == (c == '\n' ? '\r' : '\n') ? 2 : 1);
        Append(g, "\n", 1);
    } else {
        AppendRun(g, [](int b) { return b != '}' && b != '\r'; });
    }
}

// A variation is kept as comment text, nested ones and their comments too.
static ScanStatus ScanVariation(GameScanState& g, int c) {
    if (c == '(') {
        Consume(1);
        ++g.variationDepth;
        Append(g, "(", 1);
    } else if (c == ')') {
        Consume(1);
        --g.variationDepth;
        Append(g, ")", 1);
        if (g.variationDepth <= 0) scanState = MOVETEXT;
    } else if (c == '{' || c == ';') {
        Consume(1);
        Append(g, c == '{' ? "{" : ";", 1);
        if (!AppendVariationComment(g, c)) {
            EndOpenVariation(g);
            Report("Error: comment not closed at the end of the input%s\n", StoppedAfter(""));
            return SCAN_ERROR;
        }
    } else if (c == '[') {
        // Only a tag line starts with "[" and a name: the next game's tags
        // end a variation left open.
        if (atLineStart && IsLetter(Peek(1))) {
            EndOpenVariation(g);
            return SCAN_GAME_END;
        }
        Consume(1);
        Append(g, "[", 1);
    } else {
        AppendRun(g,
                  [](int b) { return b != '(' && b != ')' && b != '[' && b != '{' && b != ';'; });
    }
    return SCAN_ON;
}

static ScanStatus ScanStep(GameScanState& g, int c) {
    switch (scanState) {
        case MOVETEXT:
            return ScanMovetext(g, c);
        case TAG_NAME:
            return ScanTagName(g, c);
        case TAG_SEPARATOR:
            return ScanTagSeparator(c);
        case TAG_VALUE:
            return ScanTagValue(g, c);
        case TAG_REST:
            ScanTagRest(c);
            return SCAN_ON;
        case BRACE_COMMENT:
            ScanBraceComment(g, c);
            return SCAN_ON;
        case VARIATION:
            return ScanVariation(g, c);
    }
    return SCAN_ON;
}

// Reads the game token by token, each acted on by the state it is read in.
static ScanStatus ScanGame(GameScanState& g) {
    for (;;) {
        const int c = Peek(0);
        if (c < 0) return EndOfInput(g);
        const ScanStatus status = ScanStep(g, c);
        if (status != SCAN_ON) return status;
    }
}

int ScanPgnGame() {
    GameScanState g = {};
    g.side = WHITE;
    g.gameResult = RESULT_UNKNOWN;
    pgnScanFault = PGN_FAULT_NONE;
    const ScanStatus status = ScanGame(g);
    lastGameHadMovetext = g.movetextSeen;
    // A game cut short never reached its result: it is saved unfinished.
    if (pgnMode == PGN_LOAD && historyTop >= 0 && (g.truncated || status == SCAN_ERROR))
        SetPgnText(&pgnTags.result, "*", 1);
    if (status == SCAN_INPUT_ENDED) return SCAN_ERROR;
    if (status == SCAN_ERROR && pgnScanFault == PGN_FAULT_NONE) pgnScanFault = PGN_FAULT_GAME;
    return status;
}

void SkipToNextGame() {
    // Line by line: the scan that failed may have lost track of comments and
    // variations, and a bad game must not take the good ones after it along.
    // A game starts at an Event tag line, or at any tag line after movetext.
    bool movetext = lastGameHadMovetext;
    if (!atLineStart) SkipRestOfLine();
    for (;;) {
        SkipRun([](int b) { return IsLineEnd(b); });
        int c = Peek(0);
        if (c < 0) break;
        if (c == '[' && (movetext || MatchAhead("[Event"))) break;
        size_t blanks = 0;
        while (Peek(blanks) == ' ' || Peek(blanks) == '\t') ++blanks;
        int first = Peek(blanks);
        if (first >= 0 && first != '[' && !IsLineEnd(first)) movetext = true;
        SkipRestOfLine();
    }
    scanState = MOVETEXT;
}

int ScanNextGame() {
    int status = ScanPgnGame();
    if (status == 2) return PGN_NO_GAME;
    if (status == 0 || pgnScanFault == PGN_FAULT_NONE) return PGN_GAME;
    if (pgnScanFault == PGN_FAULT_BOOK_FULL) return PGN_BOOK_FULL;
    SkipToNextGame();
    return PGN_GAME_SKIPPED;
}

// Whether anything but whitespace is left of the scanner's input.
static bool InputLeft() {
    if (scanState == MOVETEXT) SkipRun(IsWhitespace);
    return Peek(0) >= 0;
}

// Reads past count games of the scanner's input; returns how many were there.
static int SkipGames(int count) {
    pgnMode = PGN_SKIP;
    int found = 0;
    while (found < count && ScanNextGame() != PGN_NO_GAME) ++found;
    pgnMode = PGN_LOAD;
    return found;
}

// Opens the file for reading; -1 (said) when it can't be opened or is a
// folder.
static int OpenGameFile(const char* path) {
    int fd = open(path, O_RDONLY);
    if (fd < 0) {
        std::printf("Cannot open file %s\n", path);
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        std::printf("Cannot open file %s: it is a folder\n", path);
        close(fd);
        return -1;
    }
    return fd;
}

// Opens the file and reads its number-th game into a new game: the scanner's
// verdict; -1 when the file can't be opened; -2 when it holds fewer games
// (their count is left in *before).
static int ReadGame(const char* path, int number, int* before) {
    int fd = OpenGameFile(path);
    if (fd < 0) return -1;
    SetPgnInput(fd);
    *before = SkipGames(number - 1);
    // The plain form reads what there is, as it always did, even nothing.
    bool found = *before == number - 1 && (number == 1 || InputLeft());
    int scanned = -2;
    if (found) {
        StartNewGame();
        ResetPgnTags();
        pgnTags.fromRecord = true;
        pgnMode = PGN_LOAD;
        scanned = ScanPgnGame();
    }
    SetPgnInput(-1);
    close(fd);
    return scanned;
}

// What a load found, and whether the game read stands.
static int LoadVerdict(const char* path, int number, int scanned, int before) {
    if (scanned == -1) return -1;
    if (scanned == -2) {
        if (number == 1 || before == 0)
            std::printf("No game in file %s\n", path);
        else
            std::printf("No game %d in file %s: it holds only %d game%s\n", number, path, before,
                        before == 1 ? "" : "s");
        return -2;
    }
    if (scanned == 2) {
        std::printf("No game in file %s\n", path);
        return -2;
    }
    // An error before the first move leaves nothing worth keeping; the
    // scanner's message said why.
    if (scanned == 1 && pgnScanFault != PGN_FAULT_NONE && historyTop < 0) return -2;
    return 0;
}

int LoadPgn(const char* path, int number) {
    static GameState kept;  // large: kept out of the stack
    SaveGameState(kept);
    int before = 0;
    int scanned = ReadGame(path, number, &before);
    int verdict = LoadVerdict(path, number, scanned, before);
    std::fflush(stdout);
    if (verdict != 0) {
        RestoreGameState(kept);
        return verdict;
    }
    DropGameState(kept);
    ClearTransposition();
    return 0;
}

int LoadPgnGame(const char* path) {
    static GameState kept;  // large: kept out of the stack
    SaveGameState(kept);
    int before = 0;
    int scanned = ReadGame(path, 1, &before);
    std::fflush(stdout);
    // An error before any tag or move, or nothing at all: not a game.
    bool found = scanned == 0 || historyTop >= 0 || AnyPgnTagKept();
    if (scanned < 0 || !found) {
        RestoreGameState(kept);
        return scanned == -1 ? -1 : -2;
    }
    DropGameState(kept);
    ClearTransposition();
    return 0;
}

int CountPgnGames(const char* path, int limit) {
    int fd = open(path, O_RDONLY);
    struct stat st;
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        return -1;
    }
    if (fd < 0) return -1;
    SetPgnInput(fd);
    int count = SkipGames(limit);
    SetPgnInput(-1);
    close(fd);
    return count;
}
