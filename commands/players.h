// The players list: the engine's results against named opponents.
//
// players.dat holds one "NAME WINS LOSSES DRAWS" line per opponent, the
// counts seen from the engine's side. The whole file is read into playerTable
// for every operation and written back after a result, through a temporary
// file that replaces it only once it has been written completely. The table
// has PLAYER_LIMIT slots; records past that are not loaded, but a save keeps
// them in the file, so a long list never loses results.
#pragma once

constexpr int PLAYER_LIMIT = 500;
constexpr int PLAYER_NAME_LIMIT = 49;
constexpr const char* PLAYERS_FILE = "players.dat";
// The list pauses after this many records.
constexpr int PLAYERS_PER_PAGE = 10;

struct PlayerRecord {
    char name[PLAYER_NAME_LIMIT + 1];
    int wins;
    int losses;
    int draws;
};

// Defined in players.cpp.
extern PlayerRecord playerTable[PLAYER_LIMIT];
extern int playerCount;

// Reads players.dat (a missing file is an empty list). Lines that are not a
// name and three numbers are skipped.
void LoadPlayers();
// Sorts by key "reverse" and replaces players.dat. 0, or -1 when the file
// could not be written (the old file is then left as it was).
int SavePlayers();
// "score", "name" or "reverse"; any other key keeps the order.
void SortPlayers(const char* key);
// Index of the first record whose name is a prefix of name, or -1.
int FindPlayer(const char* name);
// Counts resultText ("1-0", "0-1", anything else a draw) for the player
// called name, from the side rootSide the engine last searched for.
void RecordResult(const char* name, const char* resultText);
// Prints the list in the key's order, pausing after every page for a line of
// input (end of input ends the pauses).
void ListPlayers(const char* key);
// The list command: the key is inputToken[1].
void CmdList();
