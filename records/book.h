// Opening book: the book.dat file, its in-memory table and the probe.
//
// book.dat is big-endian: the 5 magic bytes, a 32-bit record count, then
// 14-byte records (wins, losses, draws as 16-bit counts, the 64-bit key of
// the position after the move). The whole file is held in an open-addressed
// table of 2^bookHashBits slots; the walk from a key's home slot uses an odd
// step, so it visits every slot, and it gives up after one full round, so a
// full table can never make it loop. The probe tries every legal move, looks
// up the position it leads to, lists what it finds and picks a move by
// bookMode. The book builder (bookbuild.h) fills the same table.
#pragma once

#include <cstdint>
#include <cstdio>

#include "position/position.h"

constexpr unsigned char BOOK_MAGIC[5] = {0x42, 0x23, 0x08, 0x15, 0x03};
constexpr int BOOK_RECORD_SIZE = 14;
constexpr int BOOK_HEADER_SIZE = 9;
constexpr const char* BOOK_FILE_NAME = "book.dat";

// Status codes of the book operations.
constexpr int BOOK_OK = 0;
constexpr int BOOK_BAD_FORMAT = 1;
constexpr int BOOK_TOO_LATE = 2;
constexpr int BOOK_FILE_ERROR = 3;
constexpr int BOOK_FULL = 4;
constexpr int BOOK_NONE = 5;
constexpr int BOOK_NO_MOVE = 6;
constexpr int BOOK_NO_MEMORY = 7;

// How the probe picks among the book's moves (the value of bookMode, in
// search/flags.h); off: the book is never asked. Config files store the number.
enum BookMode : int16_t {
    BOOK_MODE_OFF = 0,
    BOOK_MODE_RANDOM = 1,
    BOOK_MODE_BEST = 2,
    BOOK_MODE_WORST = 3,
    BOOK_MODE_PREFER = 4,
};
constexpr int BOOK_MODE_COUNT = 5;
// The word for each mode, as commands, options and menus spell it.
constexpr const char* bookModeName[BOOK_MODE_COUNT] = {"off", "random", "best", "worst", "prefer"};
struct BookEntry {
    uint16_t wins;
    uint16_t losses;
    uint16_t draws;
    uint64_t key;
};

// Defined in booktable.cpp.
extern BookEntry* bookTable;
extern int bookHashBits;
extern int bookPositions;
extern int bookCollisions;
extern int bookTableAllocated;
extern int bookLoadTried;

// Defined in book.cpp.
extern int16_t bookPreferCount;  // moves "prefer" picks among: 2 (the rating command sets 2 too)

inline bool BookSlotEmpty(const BookEntry& e) {
    return e.key == 0 && e.wins == 0 && e.losses == 0 && e.draws == 0;
}
// The slot holding key, or the empty slot where it belongs; null when the
// table is full and key is not in it. countSteps: add the walk's steps to
// bookCollisions.
BookEntry* FindBookSlot(uint64_t key, bool countSteps);
// Reads the header of a book file opened at its start: true when the magic
// bytes are right, with the record count the header claims (0 when cut
// short). The file is left after the header.
bool ReadBookHeader(FILE* file, uint32_t& count);
// Reads the records of an open book file (positioned after the count) into a
// new zeroed table of 2^bookHashBits slots. 0; 7 out of memory; 4 when the
// table filled up (the records after that are ignored).
int ReadBookTable(FILE* file);
void FreeBookTable();
// Number of slots in use.
int CountBookSlots();

// The book is looked for as ./book.dat, then as <folder>/book.dat once a
// program has named the folder its files were installed in (before the
// first probe; at most 255 characters, a longer name is ignored; ""
// forgets it).
void SetBookFolder(const char* folder);

// Reads the book now, once, when it is on and not yet read: an interface's
// engine does it as it starts, so that its first search is as quick as the
// others. Says nothing; a missing or bad book shows at the first probe.
void PrepareBook();

// Asks the book for a move in the current position (listAll 1: the user asked
// for the list). 0: a move was chosen and stored in rootBestMove (search.h).
// Regenerates the legal moves of ply 1.
int BookProbe(int listAll);

// The mode the book command's word names ("on" is prefer); BOOK_MODE_COUNT
// when none.
int BookModeOfWord(const char* word);

// Command handlers: the operand texts as typed after the command word.
void BkCommand();                                             // bk
void BookCommand(const char* operand, const char* operand2);  // book on|off|best|...|add FILE
