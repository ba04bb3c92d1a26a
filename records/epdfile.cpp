#include "records/epdfile.h"

#include <cstring>

#include "position/hooks.h"
#include "position/position.h"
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

static bool SquareHas(Bitboard set, int square) { return (set >> (63 - square)) & 1; }

int WriteEpdPosition(const char* operand) {
    char name[FILE_NAME_SIZE];
    if (FileNameOperand(operand, name, sizeof name) != 1) return -1;
    FILE* f = std::fopen(name, "a");
    if (!f) {
        std::printf("Cannot write to file %s\n", name);
        return -1;
    }
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            int square = rank * 8 + file;
            int piece = pieceOn[square];
            if (piece < 1 || piece > 6) {
                ++empty;
                continue;
            }
            if (empty) std::fprintf(f, "%1d", empty);
            empty = 0;
            bool black = SquareHas(board.occupiedBy[BLACK], square);
            std::fputc(black ? pieceLetterLower[piece] : pieceLetterUpper[piece], f);
        }
        if (empty) std::fprintf(f, "%1d", empty);
        if (rank > 0) std::fputc('/', f);
    }
    std::fputs(board.sideToMove == WHITE ? " w " : " b ", f);
    if (board.castleRights & CASTLE_WK) std::fputc('K', f);
    if (board.castleRights & CASTLE_WQ) std::fputc('Q', f);
    if (board.castleRights & CASTLE_BK) std::fputc('k', f);
    if (board.castleRights & CASTLE_BQ) std::fputc('q', f);
    if (!(board.castleRights & (CASTLE_WK | CASTLE_WQ | CASTLE_BK | CASTLE_BQ))) std::fputc('-', f);
    if (board.epSquare >= 0 && board.epSquare < 64)
        std::fprintf(f, " %s", squareName[board.epSquare]);
    else
        std::fputs(" -", f);
    std::fputs(" bm 1; id 1;\n", f);
    bool failed = std::ferror(f) != 0;
    if (std::fclose(f) != 0 || failed) {
        std::printf("Error writing to file %s\n", name);
        return -1;
    }
    return 0;
}

bool NextEpdPosition(const char* name, int mode) {
    if (!epdFile) {
        epdFile = std::fopen(name, "r");
        if (!epdFile) {
            std::printf("Error opening file %s\n", name);
            return false;
        }
    }
    if (mode == EPD_RESET) {
        CloseEpdFile();
        return false;
    }
    PositionSnapshot before;
    SavePosition(before);
    char line[EPD_LINE_LIMIT + 1];
    for (;;) {
        if (!std::fgets(line, sizeof line, epdFile)) {
            CloseEpdFile();
            RestorePosition(before);
            return false;
        }
        if (SetupFromEpd(line) == 0) break;
    }
    if (mode == EPD_SHOW) std::printf("\n%s : Best move = %s\n", epdId, epdBestMove);
    return true;
}

bool FetchEpdPosition(const char* operand) {
    char name[FILE_NAME_SIZE];
    int count = 1;
    if (FileNameAndNumber(operand, name, sizeof name, &count) < 0) return false;
    if (std::strcmp(name, "next") != 0) {
        NextEpdPosition(name, EPD_RESET);
        for (int i = 1; i < count; ++i)
            if (!NextEpdPosition(name, EPD_SILENT)) {
                std::printf("File position exceeded\n");
                return false;
            }
    }
    if (!NextEpdPosition(name, EPD_SHOW)) {
        std::printf("File position exceeded\n");
        return false;
    }
    ShowBoard();
    ClearGameState();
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

void EpdLoadCommand(const char* operand) {
    if (FetchEpdPosition(operand) && !CheckPosition()) {
        DeclareGameOver();
        std::printf("Board is wrong!\n");
    }
}

void EpdSaveCommand(const char* operand) {
    char name[FILE_NAME_SIZE];
    int status = FileNameOperand(operand, name, sizeof name);
    if (status == 1) WriteEpdPosition(name);
    if (status == 0) std::printf("Invalid filename.\n");
}
