// The PGN writer. Whatever the game's source spelled, it writes the export
// form other programs read back: the seven roster tags in order, the other
// tags after them, standard SAN with move numbers from the game's start,
// lines of at most eighty characters, and a termination marker that agrees
// with the Result tag.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <vector>

#include "position/fen.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "position/rules.h"
#include "position/snapshot.h"
#include "records/atomic_file.h"
#include "records/pgn.h"
#include "records/version.h"
#include "search/flags.h"

constexpr size_t LINE_WIDTH = 80;
// The longest host note on a move that is written whole.
constexpr size_t MOVE_NOTE_LIMIT = 64;
constexpr const char* UNKNOWN = "?";
constexpr const char* UNKNOWN_DATE = "????.??.??";
constexpr const char* UNFINISHED = "*";
constexpr const char* INITIAL_BOARD = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
// The assessment marks a move token may carry, and the glyph each stands for.
constexpr struct {
    const char* mark;
    const char* glyph;
} assessments[] = {{"!!", "$3"}, {"??", "$4"}, {"!?", "$5"},
                   {"?!", "$6"}, {"!", "$1"},  {"?", "$2"}};

// The evaluation signs a variation may carry, and the glyph each stands for.
constexpr struct {
    const char* sign;
    const char* glyph;
} evaluationSigns[] = {{"=", "$10"},   {"+=", "$14"}, {"=+", "$15"}, {"+/-", "$16"},
                       {"-/+", "$17"}, {"+-", "$18"}, {"-+", "$19"}};

const char* (*moveCommentHook)(int i) = nullptr;

namespace {

// Movetext is gathered word by word and broken at blanks.
struct LineWriter {
    FILE* file;
    char line[LINE_WIDTH + 1];
    size_t length;
};

}  // namespace

static void FlushLine(LineWriter& w) {
    if (w.length == 0) return;
    std::fwrite(w.line, 1, w.length, w.file);
    std::fputc('\n', w.file);
    w.length = 0;
}

// A word longer than a line is written on a line of its own.
static void PutWord(LineWriter& w, const char* word, size_t n) {
    if (n == 0) return;
    if (w.length > 0 && w.length + 1 + n > LINE_WIDTH) FlushLine(w);
    if (n > LINE_WIDTH) {
        std::fwrite(word, 1, n, w.file);
        std::fputc('\n', w.file);
        return;
    }
    if (w.length > 0) w.line[w.length++] = ' ';
    std::memcpy(w.line + w.length, word, n);
    w.length += n;
}

static void PutText(LineWriter& w, const char* word) { PutWord(w, word, std::strlen(word)); }

namespace {

// Variations deeper than this are not replayed: they are written as
// comments.
constexpr int MAX_REPLAYED_DEPTH = 64;

// A variation being replayed: the moves it has made on the board, and the
// move of the line around it that it replaces (taken back while it is open).
struct VariationLine {
    int firstPly;     // historyTop when the line opened
    Move replaced;    // 0: nothing was taken back
    bool readable;    // false once a token could not be read as a move
    bool needNumber;  // the next move is numbered even if it is Black's
    int index;        // which variation of the comment it is, in order
    int moves;        // moves it has made
};

// Where the comment text being written stands: inside a brace comment, a
// rest-of-line comment, and how many variations deep.
struct CommentScan {
    bool writing;  // false: the first pass, which only finds the playable variations
    bool inBraces;
    bool inCommand;  // inside a "[%...]" command of a brace comment
    bool toLineEnd;
    int depth;
    char word[LINE_WIDTH + 1];
    size_t length;
    // The move token being gathered inside a variation, at the end of word.
    size_t tokenLength;
    int opened;         // variations met so far
    int commentNested;  // >= 0: inside a variation written as a comment, this deep in it
    // The line each open variation was opened from; lines[0] is the game.
    VariationLine lines[MAX_REPLAYED_DEPTH + 1];
};

}  // namespace

// Whether each variation of the comment being written can be played, found
// by the first pass.
static std::vector<char> playable;

static VariationLine& CurrentLine(CommentScan& c) {
    return c.lines[c.depth < MAX_REPLAYED_DEPTH ? c.depth : MAX_REPLAYED_DEPTH];
}

// Whether a token is a move number ("12." or "12...") alone; one written
// against its move ("12.e4") is split at its last dot.
static const char* AfterMoveNumber(const char* text) {
    const char* p = text;
    while (*p >= '0' && *p <= '9') ++p;
    if (p == text || *p != '.') return text;
    while (*p == '.') ++p;
    return p;
}

// Rewrites the move token at the end of the word as SAN, numbered from the
// position the variation branches from, and makes it on the board. A token
// that is not a move makes the variation unplayable.
static void ReplayToken(CommentScan& c) {
    size_t n = c.tokenLength;
    c.tokenLength = 0;
    VariationLine& line = CurrentLine(c);
    if (n == 0 || c.depth == 0 || c.depth > MAX_REPLAYED_DEPTH || !line.readable) return;
    char token[LINE_WIDTH + 1];
    std::memcpy(token, c.word + c.length - n, n);
    token[n] = 0;
    const char* move = AfterMoveNumber(token);
    if (*move == '$') return;  // a glyph
    if (*move == 0) {
        c.length -= n;  // the source's number: the writer numbers the moves itself
        return;
    }
    // An evaluation sign is written as its glyph, which readers take.
    for (const auto& e : evaluationSigns)
        if (std::strcmp(move, e.sign) == 0) {
            size_t glyphLength = std::strlen(e.glyph);
            std::memcpy(c.word + c.length - n, e.glyph, glyphLength);
            c.length = c.length - n + glyphLength;
            return;
        }
    size_t moveLength = std::strlen(move);
    size_t marks = 0;
    while (marks < moveLength && std::strchr("!?", move[moveLength - 1 - marks])) ++marks;
    char text[LINE_WIDTH + 1];
    std::snprintf(text, sizeof text, "%.*s", int(moveLength - marks), move);
    MoveListEntry* entry =
        historyTop + 1 < HISTORY_SIZE && text[0] && std::strlen(text) <= MAX_MOVE_TEXT
            ? ParseMove(text)
            : nullptr;
    if (!entry) {
        line.readable = false;
        return;
    }
    Move played = entry->move;
    char number[24] = "";
    if (board.sideToMove == WHITE)
        std::snprintf(number, sizeof number, "%d. ", MoveNumberAt(historyTop + 1));
    else if (line.needNumber)
        std::snprintf(number, sizeof number, "%d... ", MoveNumberAt(historyTop + 1));
    char san[LINE_WIDTH + 1];
    std::snprintf(san, sizeof san, "%s%s%s", number, MoveToSan(played, 1),
                  move + moveLength - marks);
    size_t sanLength = std::strlen(san);
    if (c.length - n + sanLength > LINE_WIDTH - 2) {
        line.readable = false;
        return;
    }
    std::memcpy(c.word + c.length - n, san, sanLength);
    c.length = c.length - n + sanLength;
    DoMove(board.sideToMove, &played);
    line.needNumber = false;
    ++line.moves;
}

// Takes back what a line made and puts back the move it replaced.
static void UnwindLine(VariationLine& line) {
    while (historyTop > line.firstPly) {
        Move move = gameHistory[historyTop].move;
        UndoMove(board.sideToMove, &move);
    }
    if (line.replaced) DoMove(board.sideToMove, &line.replaced);
}

// A variation replaces the last move of the line around it: that move is
// taken back while it is open.
static void OpenVariation(CommentScan& c) {
    VariationLine& outer = CurrentLine(c);
    ++c.depth;
    ++c.opened;
    if (c.depth > MAX_REPLAYED_DEPTH) return;
    VariationLine& line = c.lines[c.depth];
    line.replaced = 0;
    line.readable = outer.readable && historyTop > outer.firstPly;
    line.needNumber = true;
    line.index = c.opened - 1;
    line.moves = 0;
    if (line.readable) {
        line.replaced = gameHistory[historyTop].move;
        UndoMove(board.sideToMove, &line.replaced);
    }
    line.firstPly = historyTop;
}

static void CloseVariation(CommentScan& c) {
    if (c.depth <= MAX_REPLAYED_DEPTH) {
        VariationLine& line = c.lines[c.depth];
        if (!c.writing && size_t(line.index) < playable.size())
            playable[size_t(line.index)] = line.readable && line.moves > 0;
        UnwindLine(line);
    }
    --c.depth;
    CurrentLine(c).needNumber = true;
}

// A variation's opening parentheses wait for its first move: its source
// number, which stood between them, is gone.
static bool OnlyOpeners(const CommentScan& c) {
    for (size_t i = 0; i < c.length; ++i)
        if (c.word[i] != '(') return false;
    return c.length > 0 && c.length < LINE_WIDTH / 2;
}

static void EndWord(LineWriter& w, CommentScan& c, bool last = false) {
    ReplayToken(c);
    if (!last && c.depth > 0 && OnlyOpeners(c)) return;
    if (c.writing) PutWord(w, c.word, c.length);
    c.length = 0;
}

static void AddChar(LineWriter& w, CommentScan& c, char ch) {
    // A word too long for a line is broken: inside a comment only a blank
    // is added to its text.
    if (c.length == LINE_WIDTH - 2) {
        if (c.tokenLength > 0) CurrentLine(c).readable = false;  // not a move
        c.tokenLength = 0;
        EndWord(w, c);
    }
    c.word[c.length++] = ch;
}

// A character of the movetext inside a comment: a variation's move tokens
// are gathered to be replayed.
static void AddMoveChar(LineWriter& w, CommentScan& c, char ch) {
    AddChar(w, c, ch);
    if (c.depth > 0) ++c.tokenLength;
}

static bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f';
}

// The note for a variation that cannot be played: where it branches.
static void SayUnplayable() {
    if (historyTop >= 0)
        std::printf("Variation on %d%s cannot be played: kept as a comment\n",
                    MoveNumberAt(historyTop), board.sideToMove == WHITE ? "..." : ".");
    else
        std::printf("Variation before the first move cannot be played: kept as a comment\n");
}

// Inside a variation written as a comment: its text is kept whole in one
// brace comment (the braces of its own comments dropped), and only its
// nesting is followed, to find where it ends.
static void UnplayableChar(LineWriter& w, CommentScan& c, char ch) {
    if (c.toLineEnd) {
        if (ch == '\n' || ch == '\r') {
            c.toLineEnd = false;
            EndWord(w, c);
        } else if (IsBlank(ch)) {
            EndWord(w, c);
        } else if (ch != '}') {
            AddChar(w, c, ch);
        }
        return;
    }
    if (IsBlank(ch)) {
        EndWord(w, c);
    } else if (c.inBraces) {
        if (ch == '}')
            c.inBraces = false;
        else
            AddChar(w, c, ch);
    } else if (ch == '{') {
        c.inBraces = true;
    } else if (ch == '}') {
        // closes nothing here
    } else if (ch == ';') {
        c.toLineEnd = true;
        AddChar(w, c, ch);
    } else if (ch == '(') {
        ++c.opened;
        ++c.commentNested;
        AddChar(w, c, ch);
    } else if (ch == ')') {
        AddChar(w, c, ch);
        if (c.commentNested-- == 0) {
            AddChar(w, c, '}');
            EndWord(w, c);
            CurrentLine(c).needNumber = true;
        }
    } else {
        AddChar(w, c, ch);
    }
}

// A rest-of-line comment becomes a brace comment, so that the text can be
// wrapped; a closing brace in it would end it early and is dropped.
static void CommentChar(LineWriter& w, CommentScan& c, char ch) {
    if (c.commentNested >= 0) {
        UnplayableChar(w, c, ch);
        return;
    }
    if (c.toLineEnd) {
        if (ch == '\n' || ch == '\r') {
            AddChar(w, c, '}');
            EndWord(w, c);
            c.toLineEnd = false;
            CurrentLine(c).needNumber = true;
        } else if (IsBlank(ch)) {
            EndWord(w, c);
        } else if (ch != '}') {
            AddChar(w, c, ch);
        }
        return;
    }
    // A command such as "[%eval 0.35]" stays on one line: readers look
    // for it with its blank.
    if (c.inCommand && ch != '}') {
        c.inCommand = ch != ']';
        AddChar(w, c, IsBlank(ch) ? ' ' : ch);
        return;
    }
    if (IsBlank(ch)) {
        EndWord(w, c);
        return;
    }
    if (c.inBraces) {
        c.inCommand = ch == '%' && c.length > 0 && c.word[c.length - 1] == '[';
        c.inBraces = ch != '}';
        if (!c.inBraces) {
            AddChar(w, c, ch);
            EndWord(w, c);  // what follows a comment is a word of its own
            CurrentLine(c).needNumber = true;
            return;
        }
    } else if (ch == '{') {
        EndWord(w, c);
        c.inBraces = true;
    } else if (ch == ';') {
        EndWord(w, c);
        c.toLineEnd = true;
        ch = '{';
    } else if (ch == '(') {
        EndWord(w, c);
        if (c.writing && size_t(c.opened) < playable.size() && !playable[size_t(c.opened)]) {
            SayUnplayable();
            ++c.opened;
            c.commentNested = 0;
            AddChar(w, c, '{');
            AddChar(w, c, '(');
            return;
        }
        OpenVariation(c);
    } else if (ch == ')') {
        if (c.depth == 0) return;  // closes nothing
        ReplayToken(c);
        CloseVariation(c);
    } else {
        AddMoveChar(w, c, ch);
        return;
    }
    AddChar(w, c, ch);
}

// One pass over a kept comment; the board is left as it was found.
static void ScanComment(LineWriter& w, CommentScan& c, const char* text, bool afterMove) {
    c.lines[0].firstPly = afterMove ? historyTop - 1 : historyTop;
    c.lines[0].readable = afterMove;
    c.commentNested = -1;
    for (const char* p = text; *p; ++p) CommentChar(w, c, *p);
    if (c.commentNested >= 0) {
        // the reader's length limit cut it inside: closed here
        while (c.commentNested-- >= 0) AddChar(w, c, ')');
        AddChar(w, c, '}');
        c.inBraces = c.toLineEnd = false;
    }
    if (c.inBraces || c.toLineEnd) AddChar(w, c, '}');
    EndWord(w, c, true);
    for (; c.depth > 0;) {
        CloseVariation(c);
        if (c.writing) PutText(w, ")");
    }
}

// Writes a kept comment (brace and rest-of-line comments, variations,
// glyphs) reflowed to the line width, and closes whatever the reader's
// length limit left open. afterMove: the comment follows the last move of the
// history, which its variations replace; false, they have nothing to replace.
// A first pass replays the variations to find those that cannot be played,
// which the second writes as comments, so that no text is lost.
static void WriteComment(LineWriter& w, const char* text, bool afterMove) {
    static CommentScan c;  // large: kept out of the stack
    playable.clear();
    if (std::strchr(text, '(')) {
        c = CommentScan{};
        for (const char* p = text; *p; ++p)
            if (*p == '(') playable.push_back(1);
        ScanComment(w, c, text, afterMove);
    }
    c = CommentScan{};
    c.writing = true;
    ScanComment(w, c, text, afterMove);
}

// Result tokens

static bool IsResult(const char* text) {
    for (const char* r : {"1-0", "0-1", "1/2-1/2", "*"})
        if (std::strcmp(text, r) == 0) return true;
    return false;
}

// The game's result: what the caller knows, else the rules' verdict on the
// final position, else the result the game was loaded or ended with.
static const char* GameResult(const char* resultText) {
    static char given[8];
    if (resultText) {
        size_t n = std::strcspn(resultText, " {");
        if (n < sizeof given) {
            std::memcpy(given, resultText, n);
            given[n] = 0;
            if (IsResult(given)) return given;
        }
    }
    switch (ChessRulesEnd()) {
        case END_WHITE_MATES:
            return "1-0";
        case END_BLACK_MATES:
            return "0-1";
        case END_STALEMATE:
        case END_MATERIAL:
            return "1/2-1/2";
        case END_REPETITION:
        case END_FIFTY_MOVES:
            if (TestEngineFlag(GAME_OVER)) return "1/2-1/2";
            break;
        case END_NONE:
            break;
    }
    if (pgnTags.result && IsResult(pgnTags.result)) return pgnTags.result;
    return UNFINISHED;
}

// Tags

// Values are kept as they read (the reader takes the escapes away): the
// quotes and backslashes in them are escaped again.
static void WriteKeptTag(FILE* f, const char* name, const char* value, size_t n) {
    std::fprintf(f, "[%s \"", name);
    for (const char* p = value; p < value + n; ++p) {
        if (*p == '"' || *p == '\\') std::fputc('\\', f);
        std::fputc(*p, f);
    }
    std::fputs("\"]\n", f);
}

static void WriteTypedTag(FILE* f, const char* name, const char* value) {
    WriteKeptTag(f, name, value, std::strlen(value));
}

// A value the file gave is written back as it was, even empty.
static void WriteTag(FILE* f, const char* name, const char* kept, const char* unknown) {
    WriteTypedTag(f, name, kept ? kept : unknown);
}

static void WriteDate(FILE* f) {
    if (pgnTags.date || pgnTags.fromRecord) {
        WriteTag(f, "Date", pgnTags.date, UNKNOWN_DATE);
        return;
    }
    char today[16];
    std::time_t now = std::time(nullptr);
    std::strftime(today, sizeof today, "%Y.%m.%d", std::localtime(&now));
    WriteTypedTag(f, "Date", today);
}

// A game played here names the engine and its opponent; a loaded game keeps
// what its file said, and nothing else.
static void WritePlayer(FILE* f, const char* tag, const char* kept, int colour) {
    if (kept || pgnTags.fromRecord) {
        WriteTag(f, tag, kept, UNKNOWN);
    } else if (computerSide == colour) {
        char name[64];
        std::snprintf(name, sizeof name, "%s %s", PROGRAM_NAME, PROGRAM_VERSION);
        WriteTypedTag(f, tag, name);
    } else {
        WriteTypedTag(f, tag, playerName[0] ? playerName : UNKNOWN);
    }
}

static void WriteRating(FILE* f, const char* tag, const char* kept, int colour) {
    if (kept) {
        WriteTag(f, tag, kept, UNKNOWN);
        return;
    }
    int rating = computerSide == colour ? myRating : opponentRating;
    if (pgnTags.fromRecord || rating <= 0) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", rating);
    WriteTypedTag(f, tag, text);
}

// Whether a kept tag line is one the writer writes itself from the game.
static bool WrittenFromGame(const char* name, size_t n) {
    for (const char* own : {"SetUp", "FEN"})
        if (n == std::strlen(own) && std::strncmp(name, own, n) == 0) return true;
    return false;
}

// The kept tag lines, each rewritten whole: the last one may have been cut
// at the reader's limit.
static void WriteExtraTags(FILE* f) {
    for (const char* line = pgnTags.extraTags; line && *line;) {
        const char* end = std::strchr(line, '\n');
        size_t n = end ? size_t(end - line) : std::strlen(line);
        const char* name = line + 1;
        size_t nameLength = std::strcspn(name, " \"\n");
        const char* value = name + nameLength;
        if (*value == ' ') ++value;
        if (*value == '"') ++value;
        size_t valueLength = value < line + n ? size_t(line + n - value) : 0;
        // A value holds no bare quote: one at the end closed it.
        if (valueLength >= 2 && std::strncmp(value + valueLength - 2, "\"]", 2) == 0)
            valueLength -= 2;
        else if (valueLength >= 1 && value[valueLength - 1] == '"')
            valueLength -= 1;
        if (line[0] == '[' && nameLength > 0 && !WrittenFromGame(name, nameLength)) {
            char tagName[96];
            std::snprintf(tagName, sizeof tagName, "%.*s", int(nameLength), name);
            WriteKeptTag(f, tagName, value, valueLength);
        }
        line = end ? end + 1 : line + n;
    }
}

// The game replayed from its start

namespace {

struct StartPosition {
    bool setUp;  // not the initial position at move 1
    char fen[FEN_BOARD_SIZE + 24];
};

}  // namespace

static StartPosition TakeBackToStart() {
    while (historyTop >= 0) {
        Move move = gameHistory[historyTop].move;
        UndoMove(board.sideToMove, &move);
    }
    StartPosition s;
    char placement[FEN_BOARD_SIZE];
    FenOfBoard(placement);
    int clock = historyTop - lastIrreversible;
    if (clock < 0) clock = 0;
    std::snprintf(s.fen, sizeof s.fen, "%s %d %d", placement, clock, gameStartPly / 2 + 1);
    s.setUp = gameStartPly > 1 || std::strcmp(placement, INITIAL_BOARD) != 0;
    return s;
}

// The glyph for the assessment a move token was read with, or null.
static const char* AssessmentGlyph(const char* token) {
    size_t n = std::strlen(token);
    for (const auto& a : assessments) {
        size_t m = std::strlen(a.mark);
        if (n > m && std::strcmp(token + n - m, a.mark) == 0 &&
            (n == m + 1 || (token[n - m - 1] != '!' && token[n - m - 1] != '?')))
            return a.glyph;
    }
    return nullptr;
}

// The legal move of the position that the history's move names, or 0.
static Move LegalMove(Move kept) {
    GenerateLegalMoves(1);
    for (MoveListEntry* e = moveListStart[1]; e < moveListStart[2]; ++e)
        if (MoveFrom(e->move) == MoveFrom(kept) && MoveTo(e->move) == MoveTo(kept) &&
            MovePromotion(e->move) == MovePromotion(kept))
            return e->move;
    return 0;
}

static void WriteMove(LineWriter& w, const HistoryEntry& kept, Move move, int i, bool numberBlack) {
    char word[24];
    int number = MoveNumberAt(i);
    if (board.sideToMove == WHITE) {
        std::snprintf(word, sizeof word, "%d.", number);
        PutText(w, word);
    } else if (numberBlack) {
        std::snprintf(word, sizeof word, "%d...", number);
        PutText(w, word);
    }
    PutText(w, MoveToSan(move, 1));
    char san[sizeof kept.san + 1];
    std::snprintf(san, sizeof san, "%.*s", int(sizeof kept.san), kept.san);
    if (const char* glyph = AssessmentGlyph(san)) PutText(w, glyph);
}

// Writes the movetext from the start position; the history is left as the
// replay made it, for the caller to restore.
static void WriteMovetext(LineWriter& w, const BoardHistorySnapshot& game) {
    if (pgnTags.initialComment) WriteComment(w, pgnTags.initialComment, false);
    bool numberBlack = true;
    for (int i = 0; i <= game.historyTop; ++i) {
        const HistoryEntry& kept = game.history[i];
        Move move = LegalMove(kept.move);
        if (!move) break;  // never met: the history holds the moves made
        WriteMove(w, kept, move, i, numberBlack);
        DoMove(board.sideToMove, &move);
        // The host's note on the move (a clock reading) comes first.
        const char* note = moveCommentHook ? moveCommentHook(i) : nullptr;
        const bool noted = note && note[0];
        if (noted) {
            char text[MOVE_NOTE_LIMIT + 3];
            std::snprintf(text, sizeof text, "{%s}", note);
            WriteComment(w, text, false);
        }
        // Glyphs alone do not part a move from its number.
        numberBlack = noted || (kept.comment && std::strpbrk(kept.comment, "{;("));
        if (kept.comment) WriteComment(w, kept.comment, true);
    }
}

static void WriteGame(FILE* f, const char* resultText) {
    static BoardHistorySnapshot game;  // large: kept out of the stack
    SaveBoardHistory(game);
    const char* result = GameResult(resultText);
    StartPosition start = TakeBackToStart();

    WriteTag(f, "Event", pgnTags.event, UNKNOWN);
    WriteTag(f, "Site", pgnTags.site, UNKNOWN);
    WriteDate(f);
    WriteTag(f, "Round", pgnTags.round, UNKNOWN);
    WritePlayer(f, "White", pgnTags.white, WHITE);
    WritePlayer(f, "Black", pgnTags.black, BLACK);
    WriteTypedTag(f, "Result", result);
    WriteRating(f, "WhiteElo", pgnTags.whiteElo, WHITE);
    WriteRating(f, "BlackElo", pgnTags.blackElo, BLACK);
    WriteExtraTags(f);
    if (start.setUp) {
        WriteTypedTag(f, "SetUp", "1");
        WriteTypedTag(f, "FEN", start.fen);
    }
    std::fputc('\n', f);

    LineWriter w = {f, {}, 0};
    WriteMovetext(w, game);
    RestoreBoardHistory(game);
    // The result text's own comment (how the game ended) goes before the
    // marker.
    if (resultText) {
        const char* comment = std::strchr(resultText, '{');
        if (comment) WriteComment(w, comment, false);
    }
    PutText(w, result);
    FlushLine(w);
    std::fputc('\n', f);
}

int WritePgn(const char* path, const char* resultText, int append, char* reason) {
    AtomicFile out;
    if (!OpenAtomicFile(out, path, append ? WriteMode::APPEND : WriteMode::REPLACE)) {
        std::printf("Cannot write to file %s: %s\n", path, out.reason);
        if (reason) std::memcpy(reason, out.reason, WRITE_REASON_SIZE);
        return -1;
    }
    FILE* f = out.file;
    // A game appended to a file starts after a blank line, even where the
    // file's last line is unfinished.
    long size = std::ftell(f);
    if (size > 0) {
        std::fseek(f, size >= 2 ? -2 : -1, SEEK_END);
        int beforeLast = size >= 2 ? std::fgetc(f) : '\n';
        int last = std::fgetc(f);
        std::fseek(f, 0, SEEK_END);
        if (last != '\n')
            std::fputs("\n\n", f);
        else if (beforeLast != '\n')
            std::fputc('\n', f);
    }
    std::fseek(f, 0, SEEK_END);
    WriteGame(f, resultText);
    if (!CommitAtomicFile(out)) {
        std::printf("Error writing to file %s: %s\n", path, out.reason);
        if (reason) std::memcpy(reason, out.reason, WRITE_REASON_SIZE);
        return -1;
    }
    return 0;
}
