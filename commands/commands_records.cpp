// Rows of the command table served by the book, PGN and EPD code, plus the
// rows whose utilities are not here yet (each says so and changes nothing).
#include <cstdio>

#include "commands/commands.h"
#include "commands/dispatch.h"
#include "records/book.h"
#include "records/epdfile.h"
#include "records/pgn.h"

static void NotAvailable(const char* name) { std::printf("%s: not available yet\n", name); }

void CmdBk() { BkCommand(); }
void CmdBook() { BookCommand(inputToken[1], inputToken[2]); }
void CmdEpd() { EpdCommand(inputToken[1]); }
void CmdEpdLoad() { EpdLoadCommand(inputToken[1]); }
void CmdEpdSave() { EpdSaveCommand(inputToken[1]); }
void CmdLoad() { EpdLoadCommand(inputToken[1]); }
void CmdSave() { EpdSaveCommand(inputToken[1]); }
void CmdPgnLoad() { PgnLoadCommand(inputToken[1]); }
void CmdPgnSave() { PgnSaveCommand(inputToken[1]); }
void CmdRemove() { RemoveCommand(); }

void CmdHelp() { NotAvailable("help"); }
void CmdList() { NotAvailable("list"); }
void CmdName() { NotAvailable("name"); }
void CmdResult() { NotAvailable("result"); }
void CmdSolve() { NotAvailable("solve"); }
void CmdSolveEpd() { NotAvailable("solveepd"); }
void CmdTest() { NotAvailable("test"); }
