// Input dispatcher and the engine-side state shared by the commands.
//
// A line is either a command of the fixed table or a move. The host writes
// the line into inputstr and calls parse_input, which splits it into three
// overlapping tokens (each runs on to the end of the line), runs the first
// table row whose name matches the first word, and otherwise reads the line
// as a move against the legal move list, which PlayMove plays. The front end
// also calls the handlers of new, go and undo directly. Handlers take no
// arguments: they read their operands from inputToken[1] and inputToken[2].
// Only the console writes the line.
#pragma once

#include <cstdio>

#include "position/position.h"
#include "records/game.h"
#include "records/pgn.h"
#include "records/words.h"
#include "search/hooks.h"

// A line may name a file anywhere on the system: 4,095 characters and the
// terminator.
constexpr int INPUT_SIZE = 4096;

struct CommandEntry {
    const char* name;
    void (*handler)();
};

constexpr int COMMAND_COUNT = 64;

// Defined in dispatch.cpp.
extern char inputstr[INPUT_SIZE];
extern char* inputToken[3];
// The command rows in lookup order, then an empty row.
extern const CommandEntry commandTable[COMMAND_COUNT + 1];

// 0: a command ran or a move was made; 1: neither (an illegal move, or a
// move refused because the game history is full).
int parse_input();
// Copies line into inputstr (cut at INPUT_SIZE - 1 characters) and runs it.
int RunCommandLine(const char* line);
void CmdNew();
void CmdGo();
void CmdUndo();
