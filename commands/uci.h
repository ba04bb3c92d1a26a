// The UCI protocol: kestrel-engine under the chess interfaces that speak it.
//
// The console hands over when its first line is "uci". From then on every
// line is a UCI command: the position comes with each "position" command
// (start position or FEN, then moves in coordinate notation), "go" searches
// it under the limits given (a clock fed to the engine's own time
// allocation, a fixed time, a depth, a node count, root moves to keep, or
// endlessly until "stop"; "go ponder" until "ponderhit" turns it into the
// timed search) and answers "bestmove" exactly once, with "ponder" when the
// line it found goes on. Values out of range are taken as the nearest in
// range. While a search runs, "isready" is answered at once, "stop" and
// "quit" end it with its best move, and every other line waits its turn.
// Anything the engine cannot use is answered with an "info string" line
// and changes nothing.
#pragma once

// Longest UCI line accepted: a position with a couple of thousand moves.
constexpr int UCI_LINE_SIZE = 16384;
// The table size, in megabytes, until the interface sets one.
constexpr int UCI_DEFAULT_HASH_MB = 16;
// The most the option "Move Overhead" takes, in milliseconds.
constexpr int MAX_MOVE_OVERHEAD_MS = 5000;

// Speaks UCI on standard input and output until "quit" or the end of input;
// the "uci" line has been read. Returns the exit status.
int RunUci();
// Runs one UCI line (for tests; a "go" searches before it returns).
void RunUciLine(const char* line);
// Puts the UCI mode in the state of a fresh "uci" command.
void StartUci();
