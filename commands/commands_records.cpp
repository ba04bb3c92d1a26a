// Rows of the command table served by the book, PGN and EPD code.
#include <initializer_list>

#include "commands/commands.h"
#include "commands/dispatch.h"
#include "records/book.h"
#include "records/epdfile.h"
#include "records/pgn.h"
#include "search/flags.h"

// Thin handlers that pass the command's tokens to the book, EPD and PGN routines; load and save
// act as epdload and epdsave, and book records whether a mode was chosen.
void CmdBk() { BkCommand(); }
int bookModeChosen = 0;

void CmdBook() {
    BookCommand(inputToken[1], inputToken[2]);
    // Only a word naming a real mode counts; once set, xboard mode keeps the chosen book mode
    // instead of preferring the book.
    if (BookModeOfWord(inputToken[1]) != BOOK_MODE_COUNT) bookModeChosen = 1;
}
void CmdEpd() { EpdCommand(inputToken[1]); }
void CmdEpdLoad() { EpdLoadCommand(inputToken[1]); }
void CmdEpdSave() { EpdSaveCommand(inputToken[1]); }
void CmdLoad() { EpdLoadCommand(inputToken[1]); }
void CmdSave() { EpdSaveCommand(inputToken[1]); }
void CmdPgnLoad() { PgnLoadCommand(inputToken[1]); }
void CmdPgnSave() { PgnSaveCommand(inputToken[1]); }
void CmdRemove() { RemoveCommand(); }
