// The handlers of the command table and the state they own.
//
// Every handler reads its operands from inputToken[1] (the rest of the line
// after the command) and inputToken[2] (the rest after the operand). Numbers
// that steer the search (depths, sizes, clocks) are read strictly: a value
// that is missing, not a number or out of range is refused with a message and
// changes nothing.
#pragma once

#include <cstdint>

#include "position/position.h"
#include "records/game.h"

// The deepest fixed search depth the per-ply tables allow.
constexpr int MAX_SEARCH_DEPTH = MAX_PLY - 1;

// Defined in commands_play.cpp: the flags saved by analyze for exit.
extern uint32_t savedFlags;
// Set by "analyze", cleared by "new" and "go": the engine serves as an
// analyser, also between an "exit" and the next "analyze" (PyChess sets
// each new position up there).
extern bool analyserSession;
// Defined in commands_settings.cpp: the last clock sent with "time", in
// seconds, and 1 until a search has taken it for its own side.
extern float reportedClock;
extern int reportedClockPending;

// Defined in commands_protocol.cpp: xboard thinking lines give their moves
// in coordinates (e2e4) rather than SAN, for interfaces that read only
// those; the option that sets it.
extern bool coordinateLines;
constexpr const char* COORDINATE_LINES_OPTION = "Coordinate moves in lines";

// Defined in commands_records.cpp: 1 once a "book" command chose a mode;
// until then an interface ("xboard", "uci") gets the book on.
extern int bookModeChosen;
// The most memory, in megabytes, xboard's "memory" or the UCI Hash option
// may give the transposition tables.
constexpr int MAX_HASH_MEGABYTES = 1024;
// Both clocks back at the start of the control "level" set (nothing
// without one): what "level" does and what a new game does.
void RestartClocks();
// The move overhead an interface's engine starts with, in milliseconds (the
// options "Move Overhead" of both protocols): the time a chess interface
// was seen to charge the engine's clock outside the engine's own answer,
// at least 0.3 s a move in PyChess (0.3 to 0.7 s), 0.4 to 0.6 s in GNOME
// Chess, little in xboard. A person at the console and the game keep
// DEFAULT_MOVE_OVERHEAD.
constexpr int INTERFACE_MOVE_OVERHEAD_MS = 300;
// Sizes both transposition tables together to at most mb megabytes.
void SetHashMegabytes(int mb);

// Reads the first word of text as a whole decimal number in [low, high].
// True when it is one; false (and *out untouched) otherwise.
bool ReadNumber(const char* text, long long low, long long high, long long* out);
// The same for a decimal number such as 1.5 in [low, high].
bool ReadDecimal(const char* text, double low, double high, double* out);
// The first word of text, cut to size characters, into out.
void CopyWord(const char* text, char* out, int size);

// The engine's strength for its games (commands_strength.cpp): a rating
// from WEAKEST_ELO to FULL_STRENGTH_ELO (strength.h), the nearest level's
// taken, or FULL_STRENGTH; false, and nothing changed, for any other.
bool SetPlayingStrength(long long elo);
// The seed of a level's choices: 1 and up repeat them, 0 draws a new one
// each game; false, and nothing changed, outside 0..StrengthSeedLimit().
bool SetStrengthSeed(long long seed);
long long StrengthSeedLimit();

// Handlers (commands_*.cpp).
void CmdIgnore();
void CmdActivate();
void CmdAnalyze();
void CmdBlack();
void CmdWhite();
void CmdSwitch();
void CmdExit();
void CmdQuit();
void CmdManual();
void CmdEasy();
void CmdHard();
void CmdPost();
void CmdNoPost();
void CmdHint();
void CmdDepth();
void CmdSd();
void CmdHash();
void CmdHashSize();
void CmdNull();
void CmdLevel();
void CmdSt();
void CmdTime();
void CmdRating();
void CmdXboard();
void CmdMemory();
void CmdCores();
void CmdStrength();
void CmdEdit();
void CmdPing();
void CmdProtover();
void CmdOption();
void CmdVersion();
void CmdSetboard();
// What the last set-up (setboard, the end of edit mode) came to, once:
// NONE when there was none since the last call.
enum class SetupOutcome { NONE, ACCEPTED, REFUSED };
SetupOutcome TakeSetupOutcome();
// xboard's edit mode: after "edit", the lines "#", "c", "Pa4", "xa4" and
// "." set the board up square by square.
bool EditingBoard();
// A line while editing: true when it was an edit line (used up); false
// when no edit is going on or the line ends it unfinished and runs as usual.
bool EditBoardLine(const char* word);
void CmdShow();
// The per-term evaluation breakdown of show eval and show score.
void ShowEvaluation();
// The opening book, game and position files, help and the test suites.
void CmdBk();
void CmdBook();
void CmdEpd();
void CmdEpdLoad();
void CmdEpdSave();
void CmdHelp();
void CmdList();
void CmdLoad();
void CmdName();
void CmdPgnLoad();
void CmdPgnSave();
void CmdRemove();
void CmdResult();
void CmdSave();
void CmdSolve();
void CmdSolveEpd();
void CmdTest();
