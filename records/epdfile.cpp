#include "records/epdfile.h"

#include <cstring>

#include "position/hooks.h"
#include "position/fen.h"
#include "position/notation.h"
#include "position/position.h"
#include "records/atomic_file.h"
#include "records/epd.h"
#include "records/filename.h"
#include "search/eval.h"
#include "search/flags.h"
#include "search/game_reset.h"

FILE* epdFile = nullptr;

static void CloseEpdFile() {
    if (epdFile) std::fclose(epdFile);
    epdFile = nullptr;
}

// Writes a list of moves (bm, am) as SAN where the text names a legal move.
static void WriteMoveList(FILE* f, const char* moves, size_t n) {
    char word[MAX_MOVE_TEXT + 1];
    for (size_t i = 0; i < n;) {
        while (i < n && moves[i] == ' ') ++i;
        size_t length = 0;
        while (i + length < n && moves[i + length] != ' ') ++length;
        if (length == 0) break;
        std::snprintf(word, sizeof word, "%.*s", int(length), moves + i);
        MoveListEntry* entry = length <= MAX_MOVE_TEXT ? ParseMove(word) : nullptr;
        if (entry)
            std::fprintf(f, " %s", MoveToSan(entry->move, 1));
        else
            std::fprintf(f, " %.*s", int(length), moves + i);
        i += length;
    }
}

// The operations the position was set up with, each as "opcode operands;";
// a quoted operand may hold a semicolon.
static void WriteOperations(FILE* f, const char* ops) {
    for (const char* p = ops; *p;) {
        while (*p == ' ' || *p == '\t') ++p;
        const char* end = p;
        bool quoted = false;
        for (; *end && (quoted || *end != ';'); ++end)
            if (*end == '"') quoted = !quoted;
        size_t n = size_t(end - p);
        while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\t')) --n;
        if (n > 0) {
            size_t opcode = std::strcspn(p, " \t;");
            if (opcode > n) opcode = n;
            std::fprintf(f, " %.*s", int(opcode), p);
            bool moves =
                opcode == 2 && (std::strncmp(p, "bm", 2) == 0 || std::strncmp(p, "am", 2) == 0);
            if (moves)
                WriteMoveList(f, p + opcode, n - opcode);
            else
                std::fprintf(f, "%.*s", int(n - opcode), p + opcode);
            std::fputc(';', f);
        }
        p = *end ? end + 1 : end;
    }
}

int WriteEpdPosition(const char* operand) {
    char name[FILE_NAME_SIZE];
    if (FileNameOperand(operand, name, sizeof name) != 1) return -1;
    AtomicFile out;
    if (!OpenAtomicFile(out, name, WriteMode::APPEND)) {
        std::printf("Cannot write to file %s: %s\n", name, out.reason);
        return -1;
    }
    FILE* f = out.file;
    // A last line left without its line end is finished first: the new
    // position must not run into it.
    long size = std::ftell(f);
    if (size > 0 && std::fseek(f, -1, SEEK_END) == 0) {
        int last = std::fgetc(f);
        std::fseek(f, 0, SEEK_END);
        if (last != '\n') std::fputc('\n', f);
    }
    char fen[FEN_BOARD_SIZE];
    FenOfBoard(fen);
    std::fputs(fen, f);
    // Operations belong to the position they came with, not to one played
    // from it.
    if (epdOperationsKey == hashKey) WriteOperations(f, epdOperations);
    std::fputc('\n', f);
    if (!CommitAtomicFile(out)) {
        std::printf("Error writing to file %s: %s\n", name, out.reason);
        return -1;
    }
    return 0;
}

// Line limit and count of the file being walked.
constexpr int EPD_LINE_SIZE = EPD_LINE_LIMIT + 2;
static int epdLineNumber = 0;
static int epdPositionLines = 0;  // lines that are not blank, read so far
static char epdFileName[FILE_NAME_SIZE];

static bool OpenEpdFile(const char* name) {
    if (epdFile) return true;
    epdFile = std::fopen(name, "r");
    if (!epdFile) {
        std::printf("Error opening file %s\n", name);
        return false;
    }
    std::snprintf(epdFileName, sizeof epdFileName, "%s", name);
    epdLineNumber = 0;
    epdPositionLines = 0;
    return true;
}

// Reads the next line that is not blank, without its line end. False at the
// end of the file; *tooLong when the line was longer than the limit (its
// rest is skipped).
static bool NextPositionLine(char* line, bool* tooLong) {
    for (;;) {
        if (!std::fgets(line, EPD_LINE_SIZE, epdFile)) return false;
        ++epdLineNumber;
        size_t n = std::strlen(line);
        *tooLong = n > size_t(EPD_LINE_LIMIT) && line[n - 1] != '\n';
        if (*tooLong) {
            int c;
            while ((c = std::fgetc(epdFile)) != EOF && c != '\n') {
            }
            ++epdPositionLines;
            return true;
        }
        line[std::strcspn(line, "\r\n")] = 0;
        if (line[std::strspn(line, " \t")]) {
            ++epdPositionLines;
            return true;
        }
    }
}

// Sets up the line's position when it is one that can be played from;
// otherwise says why, with the line's number, and keeps the position.
static bool SetUpLine(const char* line, bool tooLong) {
    const char* problem = nullptr;
    PositionSnapshot before;
    SavePosition(before);
    if (tooLong)
        problem = "line too long";
    else if (SetupFromEpd(line) != 0)
        problem = "malformed FEN or EPD text";
    else if (!CheckPosition())
        problem = "kings, check, en passant or castling rights are impossible";
    if (!problem) return true;
    RestorePosition(before);
    std::printf("Illegal position on line %d of %s: %s: position refused\n", epdLineNumber,
                epdFileName, problem);
    return false;
}

bool NextEpdPosition(const char* name, int mode) {
    if (mode == EPD_RESET) {
        CloseEpdFile();
        return false;
    }
    if (!OpenEpdFile(name)) return false;
    char line[EPD_LINE_SIZE];
    bool tooLong = false;
    // A walk through a file reports a bad line and goes on to the next.
    for (;;) {
        if (!NextPositionLine(line, &tooLong)) {
            CloseEpdFile();
            return false;
        }
        if (SetUpLine(line, tooLong)) break;
    }
    if (mode == EPD_SHOW) std::printf("\n%s : Best move = %s\n", epdId, epdBestMove);
    return true;
}

bool FetchEpdPosition(const char* operand) {
    char name[FILE_NAME_SIZE];
    int count = 1;
    if (FileNameAndNumber(operand, name, sizeof name, &count) < 0) return false;
    if (std::strcmp(name, "next") != 0 || !epdFile) {
        CloseEpdFile();
        if (!OpenEpdFile(name)) return false;
    }
    // The count is of the file's position lines, good or bad.
    char line[EPD_LINE_SIZE];
    bool tooLong = false;
    for (int i = 0; i < count; ++i)
        if (!NextPositionLine(line, &tooLong)) {
            CloseEpdFile();
            std::printf("File position exceeded: %s has only %d position line%s\n", epdFileName,
                        epdPositionLines, epdPositionLines == 1 ? "" : "s");
            return false;
        }
    if (!SetUpLine(line, tooLong)) return false;
    std::printf("\n%s : Best move = %s\n", epdId, epdBestMove);
    ShowBoard();
    ClearGameState();
    StartGameAt(epdHalfMoveClock, epdMoveNumber);
    return true;
}

void EpdCommand(const char* operand) {
    PositionSnapshot before;
    SavePosition(before);
    if (SetupFromEpd(operand) != 0 || !CheckPosition()) {
        // Searching a half-built board is unsafe: keep the position as it was.
        RestorePosition(before);
        std::printf("Bad EPD position: %s\n", operand);
        return;
    }
    ClearGameState();
    ShowBoard();
    std::printf("\n%s : Best move = %s\n", epdId, epdBestMove);
}

void EpdLoadCommand(const char* operand) { FetchEpdPosition(operand); }

void EpdSaveCommand(const char* operand) {
    char name[FILE_NAME_SIZE];
    int status = FileNameOperand(operand, name, sizeof name);
    if (status == 1) WriteEpdPosition(name);
    if (status == 0) std::printf("Invalid filename.\n");
}
