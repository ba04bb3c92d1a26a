// The engine's two calls out to whoever hosts it.
//
// The engine library never includes host code: the message line and the
// input poll reach the host through hooks it installs. The game installs the
// handheld's message line and button poll; the console installs its own.
#pragma once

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

// printf-style: writes the message line (truncated to 127 characters).
void SetMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
int EnginePollHook();
