// EPD files: appending the current position to a file, and walking a file
// position by position for the epdload command and the test utilities.
//
// epdFile stays open between reads until its end is reached or a reset comes,
// so `epdload next` continues where the last read stopped. A read that finds
// no usable line leaves the engine's position exactly as it was.
#pragma once

#include <cstdio>

constexpr int EPD_SHOW = 0;
constexpr int EPD_RESET = 1;
constexpr int EPD_SILENT = 2;

// Longest line read; a longer one is reported and skipped whole.
constexpr int EPD_LINE_LIMIT = 1200;

// Defined in epdfile.cpp: the file being walked, or null.
extern FILE* epdFile;

// Appends the current position as one EPD line to the file named by the first
// word of operand. 0, or -1 when it can't be written.
int WriteEpdPosition(const char* operand);
// Reads the next position of the file (opening name when none is open); a
// line that is not a playable position is reported with its number and
// passed. True when a position was set up; false: none (end of file, or
// EPD_RESET).
bool NextEpdPosition(const char* name, int mode);
// "NAME [N]": sets up the N-th position line of NAME; "next": the next one
// of the open file. A line that is not a playable position is refused with
// its number, the game kept. True when a position was set up (and shown).
bool FetchEpdPosition(const char* operand);

// Command handlers: the operand text as typed after the command word.
void EpdCommand(const char* operand);      // epd LINE
void EpdLoadCommand(const char* operand);  // epdload / load NAME [N] | next
void EpdSaveCommand(const char* operand);  // epdsave / save NAME
