// Input dispatcher and the engine-side state shared by the commands.
//
// A line is either a command of the fixed table or a move. The host writes
// the line into inputstr and calls parse_input; the front end also calls the
// handlers of new, go and undo directly.
#pragma once

#include <cstdio>

constexpr int INPUT_SIZE = 128;  // 127 characters and the terminator

// Defined in dispatch.cpp.
extern char inputstr[INPUT_SIZE];
extern char* inputToken[3];
// The engine's text stream: standard output unless a log file is open.
extern FILE* engineOutput;
extern char playerName[50];
extern int myRating;
extern int opponentRating;

// 0: a command ran or a move was made; 1: neither (an illegal move).
int parse_input();
int MatchWord(const char* a, const char* b);
void CmdNew();
void CmdGo();
void CmdUndo();
