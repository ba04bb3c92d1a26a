// Book building: `book add FILE` reads PGN games and adds the positions that
// trusted players reached in their first 21 half-moves to book.dat.
//
// BookBuilderStart loads the existing book into a table of 2^20 slots (or
// creates an empty book), the PGN scanner calls BookBuilderAdd after every
// move of a trusted player, and BookBuilderClose writes the whole table to a
// temporary file beside book.dat and renames it over book.dat only when every
// byte was written, so a failed write never costs the old book.
#pragma once

// Slots of the table during a build.
constexpr int BOOK_BUILD_BITS = 20;

// Defined in bookbuild.cpp.
extern int newPositionCount;
extern int knownPositionCount;

// Status codes of book.h: 0, 1, 3, 4 or 7.
int BookBuilderStart();
// result: 1 White won, 2 Black won, 3 draw, 4 unknown; side: the colour that
// just moved. 0 added, 2 past the 21st half-move, 4 table full.
int BookBuilderAdd(int result, int side);
// 0 or 3. Frees the table; the next probe reads the new file.
int BookBuilderClose();
// The whole `book add` run, with its report on standard output.
void BuildBookFromPgn(const char* file);
