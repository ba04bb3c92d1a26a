// PGN games: the tags and comments kept from a loaded game, the scanner that
// reads games token by token, and the writer.
//
// The scanner acts on every token as soon as it is read: moves are made on
// the engine's board, tags and comments are kept (load mode) or the moves of
// trusted players are fed to the book builder (book mode). Its input buffer
// and state survive between calls on one file, so a book build reads game
// after game. All texts the reader keeps are heap copies owned here:
// PgnTags' fields, and one comment buffer per history slot that
// HistoryEntry.comment points into. Every text is capped (PGN_TEXT_LIMIT), so
// no file can make the reader grow without bound.
#pragma once

#include <cstddef>

#include "position/position.h"
#include "records/atomic_file.h"

constexpr int PGN_LOAD = 1;
constexpr int PGN_BOOK = 2;
// Reads games without making their moves or keeping anything: finding the
// N-th game of a file and counting games.
constexpr int PGN_SKIP = 3;

// Longest kept text (a comment, the extra tag lines, a tag value).
constexpr size_t PGN_TEXT_LIMIT = 256 * 1024;
// The reader keeps at most this many half-moves of one game, leaving the
// rest of the history to the search line.
constexpr int PGN_MAX_HALF_MOVES = HISTORY_SIZE - MAX_PLY - 2;

// Tag texts of the last loaded game; null means absent.
struct PgnTags {
    char* event;
    char* site;
    char* date;
    char* round;
    char* white;
    char* black;
    char* whiteElo;
    char* blackElo;
    char* result;
    char* extraTags;       // whole tag lines, each ending in a newline
    char* initialComment;  // comment text before the first move
    bool fromRecord;       // the game was loaded: the writer invents no tag value
};

constexpr int PLAYER_NAME_SIZE = 50;

// Defined in pgntags.cpp.
extern PgnTags pgnTags;
// The opponent's name and the two ratings the writer puts in the tags (the
// name, rating and new commands set them).
extern char playerName[PLAYER_NAME_SIZE];
extern int myRating;
extern int opponentRating;
// Defined in pgnscan.cpp: PGN_LOAD, PGN_BOOK or PGN_SKIP, set before scanning.
extern int pgnMode;
// The number of the game being read in a book build (0: none), named by the
// scanner's error messages there.
extern int pgnGameNumber;
// Why the last ScanPgnGame returned 1: nothing (the input ended after a
// game), an error in the game, or a full book table.
constexpr int PGN_FAULT_NONE = 0;
constexpr int PGN_FAULT_GAME = 1;
constexpr int PGN_FAULT_BOOK_FULL = 2;
extern int pgnScanFault;

// Sets every tag value, the extra tags and the initial comment to absent.
void ResetPgnTags();
// Replaces a tag text with a copy of value (n bytes).
void SetPgnText(char** slot, const char* value, size_t n);
// Appends n bytes to extraTags; 0, or -1 when the cap cut it.
int AppendExtraTags(const char* text, size_t n);
// Load mode only: appends to the comment of the last half-move, or to the
// initial comment before the first move. 0, or -1 when the cap cut it.
int AppendComment(const char* text, size_t n);
// Load mode only: drops the whitespace at the end of the comment that
// AppendComment would extend.
void TrimCommentEnd();
// Forgets every comment of the history (the buffers are kept for reuse).
void ClearComments();

// Makes fd the scanner's input and starts afresh (empty buffer, movetext
// state). fd -1 detaches it. The caller keeps ownership of fd.
void SetPgnInput(int fd);
// Reads one game. 0: a game ended; 1: an error, or end of input after a tag
// or movetext; 2: end of input with nothing read.
int ScanPgnGame();
// What ScanNextGame found.
constexpr int PGN_GAME = 0;          // a game was read (it may end at the end of input)
constexpr int PGN_GAME_SKIPPED = 1;  // an error: the rest of the game was skipped
constexpr int PGN_NO_GAME = 2;       // the input ended
constexpr int PGN_BOOK_FULL = 3;     // the book table is full
// Reads one game; after an error in it (message printed) skips to the line
// where the next game starts, so that one bad game costs only itself.
int ScanNextGame();
// After ScanPgnGame returned 1 for an error: skips the rest of that game up
// to the next tag line that starts a game.
void SkipToNextGame();
// Loads the number-th game (from 1) of a file: 0; -1 when the file can't be
// opened; -2 when it holds fewer games (the game in memory is kept).
int LoadPgn(const char* path, int number = 1);
// Counts the games of a file, stopping at limit: the count, or -1 when the
// file can't be opened.
int CountPgnGames(const char* path, int limit);
// The scanner's quick reader of plain SAN (Nf3, Ngxf3, exd8=Q, O-O): the
// legal move the text names when exactly one fits, else 0, and the scanner
// asks ParseMove instead. Wherever both answer, they must agree.
Move MatchPlainSan(const char* text);
// Whether a surname of the strong-player list occurs in name.
bool IsStrongPlayer(const char* name);

// Writes the game in memory (append 1: at the end of the file; 0: replacing
// it), whole or not at all (records/atomic_file.h). resultText may be null.
// 0; or -1 when the file can't be written, the earlier file kept, the line
// saying why printed and, when reason is given (WRITE_REASON_SIZE bytes), the
// system's reason copied there for a host's own message.
int WritePgn(const char* path, const char* resultText, int append, char* reason = nullptr);
// Set by a host that keeps more about each half-move than the history: the
// text of a comment written after history entry i's move (without braces),
// or null for none. Null: no such comments.
extern const char* (*moveCommentHook)(int i);

// Command handlers: the operand text as typed after the command word.
void PgnLoadCommand(const char* operand);  // pgnload FILE
void PgnSaveCommand(const char* operand);  // pgnsave FILE: appends the game
void RemoveCommand();                      // remove: takes back two half-moves

// Loads the first game of a file like LoadPgn, but only when the file holds
// a game (a tag, a move or a result token): otherwise the game in memory,
// its tags and comments stay exactly as they were. 0 loaded; -1 the file
// can't be opened; -2 no game in it.
int LoadPgnGame(const char* path);
