// Move notation: SAN, coordinate text, the handheld's display text, and the
// one parser that turns any accepted text into a move of the legal list.
#pragma once

#include "position/position.h"

// Coordinate moves carry their promotion letter in lower case (e7e8q), as
// the machine protocols want; false: upper case (e7e8Q). The protocol
// commands set it.
extern bool lowerCasePromotion;

// Writes the SAN of move into a static buffer and returns it. ply's list must
// hold the filtered legal moves; ply + 1's list is used as scratch.
const char* MoveToSan(Move move, int ply);
const char* MoveToCoordinates(Move move);
const char* MoveToDisplayText(Move move);
// Longest text worth reading as a move; anything longer matches nothing.
constexpr int MAX_MOVE_TEXT = 64;
// Piece-takes-piece texts (QxN) try every pair of such pieces; with at most
// sixteen men a side no position has more pairs than this.
constexpr int MAX_TRIED_CAPTURES = 256;

// What reading a move text found, for the caller to act on and report.
struct MoveReading {
    MoveListEntry* entry;             // the legal move named; null when none or several fit
    bool ambiguous;                   // several legal moves fit the text
    char cleaned[MAX_MOVE_TEXT + 1];  // the text without marks and blanks
    // The pairs a piece-takes-piece text tried, in order, and which were legal.
    int triedCount;
    Move tried[MAX_TRIED_CAPTURES];
    bool triedLegal[MAX_TRIED_CAPTURES];
};

// Reads a move text against ply 1's legal list (regenerated here).
void ReadMove(const char* text, MoveReading& reading);
// The matching entry of ply 1's legal list, or null.
MoveListEntry* ParseMove(const char* text);
MoveListEntry* FindMoveInList(int ply, int from, int to, char promotionChar);
