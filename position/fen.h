// Setting up the board from a FEN text, and the test that a set-up position
// can be played from.
#pragma once

// What a FEN text says beyond the board.
struct FenExtras {
    int halfMoveClock;  // 0 when the text has none (EPD)
    int moveNumber;     // 1 when the text has none
    // Claims the position cannot have, dropped rather than the whole text
    // refused: castling letters ("" none) and the en-passant square (-1 none).
    char droppedCastling[5];
    int droppedEpSquare;
    const char* rest;  // the text after the en-passant field (EPD operations)
};

// Sets up the board, side to move, rights and hash keys from text. True:
// done. False: malformed; the board holds whatever was placed before the
// error, consistent enough to display but never to search.
bool SetUpFromFen(const char* text, FenExtras& extras);
// True when the current position is legal enough to play from.
bool CheckPosition();

// Longest text FenOfBoard writes, with its terminator.
constexpr int FEN_BOARD_SIZE = 96;
// Writes the board, side to move, castling rights and en-passant square of
// the current position (the four fields before the counters).
void FenOfBoard(char out[FEN_BOARD_SIZE]);
