// The search's calls out to whoever hosts it, and to the layers above.
//
// The engine library never includes host code: the message line and the
// input poll reach the host through hooks it installs. The game installs the
// handheld's message line and button poll; the console installs its own.
// The opening book sits above the search, so the driver asks it through a
// hook too, and the thinking output goes to a stream the command layer
// chooses.
#pragma once

#include <cstdio>
#include "position/position.h"

constexpr int MESSAGE_SIZE = 128;

// Defined in hooks.cpp. The text of the message line, always terminated.
extern char messageText[MESSAGE_SIZE];
// Called after every SetMessage with the new text; may be null.
extern void (*messageHook)(const char* text);
// Between search iterations and every few thousand nodes inside them:
// non-zero when the host wants the search stopped.
extern int (*pollHook)();
// Called from the interrupt-signal handler after it has stopped the search;
// may be null. It runs inside a signal handler: it may only set a flag.
extern void (*interruptHook)();
// When installed, the thinking lines go to the host instead of standard
// output: marker as ShowLine's, the score from the side to move's view and
// the principal variation (empty for fail-high and fail-low lines). Depth,
// nodes and time are in the search's globals.
extern void (*thinkingHook)(char marker, int score, const Move* pv, int length);

// The engine's text stream: standard output unless a log file is installed.
extern FILE* engineOutput;
// Asks the opening book for a move (listAll 1: list the choices); 0 when it
// chose one and left it in rootBestMove. Null: there is no book.
extern int (*bookProbeHook)(int listAll);

// printf-style: writes the message line (truncated to 127 characters).
void SetMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
int EnginePollHook();
