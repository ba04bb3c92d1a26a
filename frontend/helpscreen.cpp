/*
 * Shows help.txt as scrolling lines. LoadHelpText copies each line to the heap, DrawHelp paints
 * HELP_ROWS of them from helpTop, and the scroll functions keep helpTop inside the text. HelpInput
 * maps pad buttons, swipes and a stylus held at the top or bottom edge onto those moves.
 * helpLineCount is -1 until a load; OpenHelp loads whenever no line is held, and FreeHelpText sets
 * it back to -1.
 */
#include "frontend/helpscreen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frontend/draw.h"
#include "frontend/game_folders.h"
#include "frontend/input.h"
#include "frontend/screens.h"
#include "frontend/skin_images.h"

char* helpLines[HELP_MAX_LINES] = {};
int helpLineCount = -1;
int helpTop = 0;

static constexpr int STYLUS_SCROLL_TOP = 20;
static constexpr int STYLUS_SCROLL_BOTTOM = 220;

// The stylus held at the top or bottom edge scrolls a readable ten lines a
// second, and four times faster once it has been held for a second.
static constexpr uint32_t EDGE_SCROLL_INTERVAL = 100000;  // event time units
constexpr uint32_t EDGE_SCROLL_FAST_INTERVAL = 25000;
static constexpr uint32_t EDGE_SCROLL_FAST_AFTER = 1000000;

namespace {

struct EdgeHold {
    int held;
    uint32_t start, last;
};

}  // namespace

// 1 when the stylus, held at an edge, is due to scroll another line.
static int EdgeScrollDue(const InputEvent& ev, EdgeHold* h) {
    bool edge =
        (ev.stylus & STYLUS_DOWN) && (ev.y > STYLUS_SCROLL_BOTTOM || ev.y < STYLUS_SCROLL_TOP);
    if (!edge) {
        h->held = 0;
        return 0;
    }
    if (!h->held) {
        *h = {1, ev.time, ev.time};
        return 1;
    }
    // Counted from the first touch at an edge, with polls at each of these times, it scrolls at 0,
    // 100000, 200000 and so on, and from 1000000 every 25000; unsigned differences stay right
    // across the time wrap.
    uint32_t interval = ev.time - h->start >= EDGE_SCROLL_FAST_AFTER ? EDGE_SCROLL_FAST_INTERVAL
                                                                     : EDGE_SCROLL_INTERVAL;
    if (ev.time - h->last < interval) return 0;
    h->last = ev.time;
    return 1;
}

static void AddLine(const char* text) {
    char* copy = strdup(text);
    // A failed copy drops the line without counting it; the callers keep helpLineCount below
    // HELP_MAX_LINES.
    if (copy) helpLines[helpLineCount++] = copy;
}

void FreeHelpText() {
    for (int i = 0; i < helpLineCount; ++i) std::free(helpLines[i]);
    helpLineCount = -1;
}

void LoadHelpText() {
    FreeHelpText();
    helpLineCount = 0;
    helpTop = 0;
    char path[FOLDER_PATH_SIZE + 16];
    AssetPath(path, sizeof path, "help.txt");
    std::FILE* file = std::fopen(path, "r");
    if (!file) {
        AddLine("no help file found !");
        return;
    }
    char line[HELP_LINE_BUFFER];
    while (helpLineCount < HELP_MAX_LINES && std::fgets(line, sizeof line, file)) {
        line[std::strcspn(line, "\n")] = 0;
        // Cutting at the line feed first, then at the carriage return, turns "abc\r\n" into "abc".
        line[std::strcspn(line, "\r")] = 0;
        AddLine(line);
    }
    std::fclose(file);
}

void DrawHelp() {
    DrawHelpBackground();
    const uint32_t cyan = MapColor(0, 255, 255);
    for (int i = 0; i < HELP_ROWS; ++i) {
        char text[HELP_COLUMNS + 1] = "";
        int n = helpTop + i;
        // Rows past the text draw as padded empty lines; snprintf keeps at most 53 bytes of a
        // longer line.
        if (n >= 0 && n < helpLineCount) std::snprintf(text, sizeof text, "%s", helpLines[n]);
        PadText(text, HELP_COLUMNS);
        DrawTextOnPanel(0, 10 * i, text, cyan);
    }
}

void HelpLineDown() {
    if (helpTop + 1 < helpLineCount) ++helpTop;
}
void HelpLineUp() {
    if (helpTop > 0) --helpTop;
}
void HelpPageUp() { helpTop = helpTop > HELP_ROWS ? helpTop - HELP_ROWS : 0; }
void HelpPageDown() {
    // The top moves a whole page only while a line stays below the new top: with 30 lines a top of
    // 0 goes to 24, then stays.
    if (helpTop + HELP_ROWS + 1 < helpLineCount) helpTop += HELP_ROWS;
}

static ButtonRepeat helpRepeat = {};
static EdgeHold edge = {};

static void HelpInput(const InputEvent& ev) {
    const bool due = EdgeScrollDue(ev, &edge);
    const bool lifted = (ev.stylus & STYLUS_RELEASED) != 0;  // a tap or a swipe
    // Only polls with a due edge scroll, a lift or a repeating button go on, and RepeatAct is fed
    // only the polls that have neither of the first two.
    if (!due && !lifted && !RepeatAct(&helpRepeat, ev.buttons, ev.time, MENU_REPEAT)) return;
    RequestRedraw();
    const bool held = (ev.stylus & STYLUS_DOWN) != 0;
    const bool middle = ev.y >= STYLUS_SCROLL_TOP && ev.y <= STYLUS_SCROLL_BOTTOM;
    if (held && ev.y > STYLUS_SCROLL_BOTTOM) {
        HelpLineDown();
    } else if (held && ev.y < STYLUS_SCROLL_TOP) {
        HelpLineUp();
    } else if (middle && (ev.stylus & (SWIPE_UP | SWIPE_LEFT))) {
        HelpPageDown();
    } else if (middle && (ev.stylus & (SWIPE_DOWN | SWIPE_RIGHT))) {
        HelpPageUp();
    } else if (ev.stylus) {
        return;
    } else if (ev.buttons & BTN_MENU) {
        CloseScreen();
    } else if (ev.buttons & BTN_UP) {
        HelpLineUp();
    } else if (ev.buttons & BTN_DOWN) {
        HelpLineDown();
    } else if (ev.buttons & BTN_LEFT) {
        HelpPageUp();
    } else if (ev.buttons & BTN_RIGHT) {
        HelpPageDown();
    }
}

static const Screen helpScreen = {"help", HelpInput, DrawHelp, false};

void OpenHelp() {
    if (helpLineCount <= 0) LoadHelpText();
    helpRepeat = {};
    edge = {};
    OpenScreen(&helpScreen);
}
