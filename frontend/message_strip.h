// The message strip: the game's feedback (an illegal move, check, the
// result, a load, a save, a screenshot) in one line across the top edge of
// the board, so a player sees it without opening the status panel.
//
// It covers only the upper rim of the top rank (the lower rim of the bottom
// rank while a king in the top rank is in check, whose tint must show), and
// only for a moment: a
// message goes after STRIP_SHOWN_MS, and the result of a game stays until
// the player's next press or tap. A tap on the strip only puts it away, so
// the square under it is never chosen by a tap meant for the message.
#pragma once

#include <cstdint>

#include "search/hooks.h"

constexpr int STRIP_LEFT = 40, STRIP_TOP = 0, STRIP_WIDTH = 240, STRIP_HEIGHT = 13;
constexpr int STRIP_LOW_TOP = 240 - STRIP_HEIGHT;
constexpr uint32_t STRIP_SHOWN_MS = 3000;
constexpr int STRIP_COLUMNS = 39;

struct MessageStrip {
    char text[MESSAGE_SIZE];
    uint32_t shownAt;  // PlatformTicks
    int32_t visible;
    int32_t lasting;  // stays until a press or a tap
    int32_t top;      // where it was drawn last
    // The last message shown, for the status panel (it outlasts the strip).
    char lastText[MESSAGE_SIZE];
    uint32_t newsSerial;  // the game's news already shown
};
// Defined in message_strip.cpp.
extern MessageStrip strip;

// printf-style: shows a message of the game's own.
void ShowStripMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same, kept until the player's next press or tap.
void ShowLastingStripMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The engine's message line: shown unless it only reports a move, which the
// board already shows.
void StripMessageHook(const Message& message);
// True once, when a shown message's time has run out (the screen then needs
// drawing again).
bool StripExpired();
// A press or a tap: a lasting message goes.
void DismissStrip();
// A tap on the strip: any message goes.
void HideStrip();
// True when (x, y) lies on the strip while it shows.
bool StripHit(int x, int y);
// At the top edge, or at the bottom edge when `low`.
void DrawMessageStrip(bool low);
void ResetMessageStrip();
// Shows the game model's news when there is some new.
void TakeGameNews();
