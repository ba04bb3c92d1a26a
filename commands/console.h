// The console: kestrel-engine's interactive mode on standard input.
//
// It reads one line at a time into inputstr, lets parse_input run it, and
// lets the engine move (Think, then PlayMove) when a move is requested and
// neither force mode nor the end of the game stops it. Two faces share the loop: a plain
// text interface (prompt, board after each move, the engine's move in SAN)
// and, after the "xboard" command, an xboard engine (protocol 2) whose
// standard output carries only what the interface understands: messages are
// translated by their kind (the engine's move, refused moves, a full game)
// and everything else is marked as a comment; the thinking lines arrive typed
// and are written in either face's form.
//
// Commands that arrive while the engine thinks are looked at without
// blocking every few thousand nodes, but wait their turn: only "?" (and
// Ctrl-C) makes the engine play the best move found so far, and, in xboard
// mode, the commands the protocol sends to end or change the game (force,
// new, quit, result, undo, remove, setboard, exit) stop the search and drop
// its move whole. A script piped in therefore plays as if typed slowly. In
// xboard's analysis mode the engine searches the current position until any
// line other than "." arrives, runs it and analyses on. Under xboard with
// "hard" the engine, after its move, plays the reply its line expects and
// searches on it: that reply arriving turns the search into the timed one,
// anything else but a clock report takes both moves back and runs as usual.
// When the first line is "uci" the UCI mode (uci.h) takes over.
//
// The game is over only where the rules of chess say so; a draw that only
// the engine's own rules see is offered and play goes on.
#pragma once

#include "commands/input_lines.h"
#include "position/position.h"
#include "position/rules.h"
#include "search/hooks.h"

constexpr int CONSOLE_BUFFER_SIZE = INPUT_BUFFER_SIZE;

int RunConsole();

// Blocks for the next line (without its newline) into out, which holds
// INPUT_SIZE bytes. 1: a line; 0: end of input; -1: the line was longer than
// 127 characters and has been dropped.
int ReadConsoleLine(char* out);
// The poll hook: takes in whatever input has arrived, without blocking, and
// answers "." in analysis. 1 when the running search must stop.
int ConsolePoll();
// The message-line hook: prints the text as the current mode wants it,
// chosen by its kind; a refused move is named by its subject.
void ConsoleMessage(const Message& message);
// The thinking hook: the line for a person, or for xboard, and to the log.
void ConsoleThinking(const ThinkingLine& line);
// "1-0 {White mates}" and the like; empty for END_NONE.
const char* ResultText(GameEnd end);
// True when text reads like a move rather than a command word.
bool LooksLikeMove(const char* text);
