/*
 * Keeps one global strip record that formats a message, times it and draws it along the board's
 * edge. Messages arrive three ways: direct calls, the engine's message hook, and TakeGameNews,
 * which compares the game's news serial with the last one it took. A lasting message stays until
 * DismissStrip or HideStrip; a plain one is dropped by StripExpired once STRIP_SHOWN_MS has passed
 * since shownAt. DrawMessageStrip stores the top it drew at, and StripHit tests against that
 * stored top.
 */
#include "frontend/message_strip.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "frontend/draw.h"
#include "frontend/model/game.h"
#include "frontend/screens.h"
#include "frontend/skin_images.h"
#include "platform/platform.h"

MessageStrip strip = {};

static void Show(bool lasting, const char* format, va_list args) {
    // vsnprintf cuts an over-long message to the buffer and terminates it.
    std::vsnprintf(strip.text, sizeof strip.text, format, args);
    strip.shownAt = PlatformTicks();
    // An empty result leaves the strip hidden, and lastText keeps the message before it.
    strip.visible = strip.text[0] != 0;
    strip.lasting = lasting;
    if (strip.visible) std::memcpy(strip.lastText, strip.text, sizeof strip.lastText);
    RequestRedraw();
}

void ShowStripMessage(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Show(false, format, args);
    va_end(args);
}

void ShowLastingStripMessage(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Show(true, format, args);
    va_end(args);
}

void StripMessageHook(const Message& message) {
    if (message.kind == MessageKind::MOVE_PLAYED || message.kind == MessageKind::MOVE_ECHO) return;
    // A result on the strip outlasts what the engine says after it.
    if (strip.visible && strip.lasting) return;
    ShowStripMessage("%s", message.text);
}

bool StripExpired() {
    if (!strip.visible || strip.lasting) return false;
    // Unsigned subtraction keeps the age right across a wrap of the tick counter: shownAt
    // 4294967000 and now 500 give an age of 796.
    if (PlatformTicks() - strip.shownAt < STRIP_SHOWN_MS) return false;
    // Reports true only this once; later calls see visible 0 and return false.
    strip.visible = 0;
    return true;
}

void DismissStrip() {
    // Only a lasting message goes here; a plain one runs out by itself.
    if (!strip.visible || !strip.lasting) return;
    strip.visible = 0;
    RequestRedraw();
}

void HideStrip() {
    if (!strip.visible) return;
    strip.visible = 0;
    RequestRedraw();
}

bool StripHit(int x, int y) {
    return strip.visible && x >= STRIP_LEFT && x < STRIP_LEFT + STRIP_WIDTH && y >= strip.top &&
           y < strip.top + STRIP_HEIGHT;
}

void DrawMessageStrip(bool low) {
    if (!strip.visible) return;
    strip.top = low ? STRIP_LOW_TOP : STRIP_TOP;
    FillRect(STRIP_LEFT, strip.top, STRIP_WIDTH - 1, STRIP_HEIGHT - 1, 0);
    DrawFrame(STRIP_LEFT, strip.top, STRIP_WIDTH - 1, STRIP_HEIGHT - 1, uint32_t(skin.selectColor));
    char line[STRIP_COLUMNS + 1];
    // At most STRIP_COLUMNS characters are drawn; longer text is cut there.
    const size_t shown = strnlen(strip.text, STRIP_COLUMNS);
    std::memcpy(line, strip.text, shown);
    line[shown] = 0;
    // Counted at 6 pixels a character: a full 39-character line is 234 wide and starts at 40 +
    // (240 - 234) / 2 = 43.
    const int width = 6 * int(std::strlen(line));
    DrawText(STRIP_LEFT + (STRIP_WIDTH - width) / 2, strip.top + 2, line, MapColor(255, 255, 255));
}

void ResetMessageStrip() {
    strip = {};
    // Taking the current serial keeps news posted before the reset from showing afterwards.
    strip.newsSerial = game.news.serial;
}

void TakeGameNews() {
    if (strip.newsSerial == game.news.serial) return;
    strip.newsSerial = game.news.serial;
    // Empty news is what a new game and a take-back post.
    if (!game.news.text[0]) {
        // A new game or a take-back: the panel's last message goes too.
        strip.visible = 0;
        strip.lastText[0] = 0;
        RequestRedraw();
        return;
    }
    // A result on the strip gives way only to another lasting message.
    if (strip.visible && strip.lasting && !game.news.lasting) return;
    if (game.news.lasting)
        ShowLastingStripMessage("%s", game.news.text);
    else
        ShowStripMessage("%s", game.news.text);
}
