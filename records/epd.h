// EPD and FEN positions.
#pragma once

// Defined in epd.cpp.
extern char epdBestMove[64];
extern char epdId[32];

// Sets up the position from an EPD/FEN text. 0: done; 1: malformed (the board
// holds whatever was placed before the error; never search it).
int SetupFromEpd(const char* text);
// 1 when the current position is legal enough to play from.
int CheckPosition();
