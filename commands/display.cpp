#include "commands/display.h"

#include <cstdio>

#include "commands/dispatch.h"

void DisplayBoard() {
    FILE* out = engineOutput;
    std::fputs("\n", out);
    std::fputs(board.sideToMove == WHITE ? "white  " : "black  ", out);
    static const char castleLetters[] = "KQkq";
    for (int i = 0; i < 4; ++i)
        if (board.castleRights & (1 << i)) std::fputc(castleLetters[i], out);
    if (board.epSquare > -1) std::fprintf(out, "  %s", squareName[board.epSquare]);
    std::fputs("\n", out);
    for (int rank = 7; rank >= 0; --rank) {
        for (int file = 0; file < 8; ++file) {
            int sq = rank * 8 + file;
            int piece = pieceOn[sq];
            char c = '.';
            if (piece) {
                bool black = (board.occupiedBy[BLACK] >> (63 - sq)) & 1;
                c = black ? pieceLetterLower[piece] : pieceLetterUpper[piece];
            }
            std::fprintf(out, "%c ", c);
        }
        std::fputs("\n", out);
    }
    std::fputs("\n", out);
}

void PrintBitboard(Bitboard set) {
    std::fputs("\n", stdout);
    for (int rank = 7; rank >= 0; --rank) {
        for (int file = 0; file < 8; ++file)
            std::fputs((set >> (63 - (rank * 8 + file))) & 1 ? "1 " : ". ", stdout);
        std::fputs("\n", stdout);
    }
    std::fputs("\n", stdout);
}
