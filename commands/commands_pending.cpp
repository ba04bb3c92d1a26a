// Rows whose files, book and utilities come with their own subsystems. Until
// then each one says so and changes nothing.
#include <cstdio>

#include "commands/commands.h"

static void NotAvailable(const char* name) { std::printf("%s: not available yet\n", name); }

void CmdBk() { NotAvailable("bk"); }
void CmdBook() { NotAvailable("book"); }
void CmdEpd() { NotAvailable("epd"); }
void CmdEpdLoad() { NotAvailable("epdload"); }
void CmdEpdSave() { NotAvailable("epdsave"); }
void CmdHelp() { NotAvailable("help"); }
void CmdList() { NotAvailable("list"); }
void CmdLoad() { NotAvailable("load"); }
void CmdName() { NotAvailable("name"); }
void CmdPgnLoad() { NotAvailable("pgnload"); }
void CmdPgnSave() { NotAvailable("pgnsave"); }
void CmdRemove() { NotAvailable("remove"); }
void CmdResult() { NotAvailable("result"); }
void CmdSave() { NotAvailable("save"); }
void CmdSolve() { NotAvailable("solve"); }
void CmdSolveEpd() { NotAvailable("solveepd"); }
void CmdTest() { NotAvailable("test"); }
