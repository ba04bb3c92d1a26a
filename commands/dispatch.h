// Input dispatcher and the engine-side state shared by the commands.
//
// A line is either a command of the fixed table or a move. The host writes
// the line into inputstr and calls parse_input, which splits it into three
// overlapping tokens (each runs on to the end of the line), runs the first
// table row whose name matches the first word, and otherwise reads the line
// as a move against the legal move list. The front end also calls the
// handlers of new, go and undo directly. Handlers take no arguments: they
// read their operands from inputToken[1] and inputToken[2].
//
// The game history is shared with the search, which pushes its own line of
// moves above the game, so the game itself stops HISTORY_RESERVE entries
// short of the end of gameHistory.
#pragma once

#include <cstdio>

#include "position/position.h"
#include "records/pgn.h"
#include "records/words.h"
#include "search/hooks.h"

// A line may name a file anywhere on the system: 4,095 characters and the
// terminator.
constexpr int INPUT_SIZE = 4096;

// Room kept above the game for the deepest line the search can make.
constexpr int HISTORY_RESERVE = MAX_PLY + 1;
// Half-moves a game may hold.
constexpr int GAME_HALF_MOVE_LIMIT = HISTORY_SIZE - HISTORY_RESERVE;

struct CommandEntry {
    const char* name;
    void (*handler)();
};

constexpr int COMMAND_COUNT = 62;

// Defined in dispatch.cpp.
extern char inputstr[INPUT_SIZE];
extern char* inputToken[3];
// The message line's text for a refused move starts with this; the refused
// word follows.
constexpr const char ILLEGAL_MOVE_PREFIX[] = "Illegal move ";
// The command rows in lookup order, then an empty row.
extern const CommandEntry commandTable[COMMAND_COUNT + 1];

// 0: a command ran or a move was made; 1: neither (an illegal move, or a
// move refused because the game history is full).
int parse_input();
// True while the game history has room for another half-move and a search.
bool GameHasRoom();
void CmdNew();
void CmdGo();
void CmdUndo();
