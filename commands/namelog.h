// The name and result commands: one game against a named opponent.
//
// name takes the opponent's name and opens the first free log.NNN (000 to
// 999) as engineOutput, so the search's reports of the game go there, and
// fixes the matching game.NNN. result writes the result to the log, closes it
// (engineOutput is standard output again), appends the game to game.NNN and
// counts the result in the players list.
#pragma once

constexpr int LOG_SLOTS = 1000;
constexpr int LOG_NAME_SIZE = 128;

// Defined in namelog.cpp: the files of the current (or last) named game.
extern char logFileName[LOG_NAME_SIZE];
extern char gameFileName[LOG_NAME_SIZE];

// Sets playerName and opens the next log file. 0, or -1 when the name is too
// long (nothing changes) or no log file could be opened (engineOutput is
// then standard output, or stays as it was when every slot is taken).
int NameGame(const char* name);
// Ends the named game with resultText. Nothing when no log file is open.
void EndNamedGame(const char* resultText);
// The name command: the name is inputToken[1].
void CmdName();
// The result command: the result text is inputToken[1].
void CmdResult();
