/*
 * Draws the status panel's move list and turns stylus taps on it into review jumps. The
 * file-static firstRow holds the scroll, and FollowShownMove recomputes it from the shown ply
 * before every draw and tap, so a tap maps onto the same rows that were drawn. RowOf and PlyAt
 * convert between plies and list cells, offset by the parity of the start ply. Each tap that acts
 * first clears the board's picked piece, then calls ReviewTo and requests a redraw.
 */
#include "frontend/move_list.h"

#include <cstdio>
#include <cstring>

#include "frontend/draw.h"
#include "frontend/model/game.h"
#include "frontend/model/game_review.h"
#include "frontend/move_entry.h"
#include "frontend/screens.h"
#include "frontend/skin_images.h"
#include "platform/platform.h"
#include "position/position.h"

namespace {

// A stylus button of the list's top row.
struct ListButton {
    const char* label;
    int left;
    int step;  // -1, +1 one half-move; -2, +2 to the start or the end
};

}  // namespace

static constexpr int LIST_LEFT = 3, NUMBER_CHARS = 4, SAN_CHARS = 7, CHAR_WIDTH = 6;
static constexpr int BUTTON_WIDTH = 16, BUTTON_HEIGHT = 11;
// MoveListTap walks these in order: buttons 16 wide on lefts 18 apart leave 2-pixel gaps, and a
// tap in a gap matches none.
static constexpr ListButton listButtons[] = {
    {"|<", 44, -2},
    {"<", 62, -1},
    {">", 80, 1},
    {">|", 98, 2},
};

static int firstRow = 0;

// Rows are full moves; a game set up with Black to move starts in column 1.
static int RowOf(int ply) { return (ply + gameStartPly % 2) / 2; }
// This is the inverse of RowOf; with gameStartPly odd, row 0 column 0 gives ply -1, an empty cell
// that callers skip, and column 1 gives ply 0.
static int PlyAt(int row, int column) { return 2 * row + column - gameStartPly % 2; }

static int RowCount() { return game.length > 0 ? RowOf(game.length - 1) + 1 : 0; }

// Keeps the move on the board in view, near the middle once the list is long.
static void FollowShownMove() {
    // ShownPly counts the moves up to the board, so one less is the index of the last move played,
    // and -1 at the start keeps row 0.
    const int shown = ShownPly() - 1;
    const int row = shown >= 0 ? RowOf(shown) : 0;
    if (row < firstRow) firstRow = row;
    // Scrolls only as far as needed; e.g. row 12 with firstRow 0 gives firstRow 12 - 9 + 1 = 4,
    // the bottom row.
    if (row >= firstRow + MOVE_LIST_ROWS) firstRow = row - MOVE_LIST_ROWS + 1;
    // Never scrolls past the end; with fewer rows than the window, last is negative and the final
    // check brings firstRow back to 0.
    const int last = RowCount() - MOVE_LIST_ROWS;
    if (firstRow > last) firstRow = last;
    if (firstRow < 0) firstRow = 0;
}

int MoveListFirstRow() {
    FollowShownMove();
    return firstRow;
}

// Column 0 starts after the number field, 3 + 6*4 = 27; column 1 is one SAN field and a space
// further, 3 + 6*12 = 75.
static int SanLeft(int column) {
    return LIST_LEFT + CHAR_WIDTH * (NUMBER_CHARS + column * (SAN_CHARS + 1));
}

// A reviewed move's mark after its SAN, in the colour of its weight, cut
// where the next column (or the panel) begins.
static void DrawMark(int x, int y, int ply, int room) {
    const MoveMark mark = LineMoveMark(ply);
    if (mark == MoveMark::NONE || room <= 0) return;
    const uint32_t colors[MOVE_MARK_COUNT] = {0, MapColor(255, 255, 0), MapColor(255, 160, 0),
                                              MapColor(255, 0, 0)};
    char text[4];
    std::snprintf(text, sizeof text, "%.*s", room, moveMarkText[int(mark)].suffix);
    DrawText(x, y, text, colors[int(mark)]);
}

void DrawMoveList() {
    const uint32_t white = MapColor(255, 255, 255), black = MapColor(0, 0, 0);
    DrawText(5, MOVE_LIST_TOP + 1, "Moves", white);
    for (const ListButton& b : listButtons) {
        FillRect(b.left, MOVE_LIST_TOP, BUTTON_WIDTH, BUTTON_HEIGHT, black);
        DrawFrame(b.left, MOVE_LIST_TOP, BUTTON_WIDTH, BUTTON_HEIGHT, white);
        const int width = CHAR_WIDTH * int(std::strlen(b.label));
        DrawText(b.left + (BUTTON_WIDTH - width) / 2, MOVE_LIST_TOP + 1, b.label, white);
    }
    FollowShownMove();
    const int shown = ShownPly() - 1;
    for (int r = 0; r < MOVE_LIST_ROWS; ++r) {
        const int row = firstRow + r;
        const int y = MOVE_LIST_TOP + BUTTON_HEIGHT + 3 + MOVE_LIST_ROW_HEIGHT * r;
        if (row >= RowCount()) break;
        char number[8];
        std::snprintf(number, sizeof number, "%3d.", gameStartPly / 2 + 1 + row);
        DrawText(LIST_LEFT, y, number, white);
        for (int column = 0; column < 2; ++column) {
            const int ply = PlyAt(row, column);
            if (ply < 0 || ply >= game.length) continue;
            char san[SAN_CHARS + 1];
            std::snprintf(san, sizeof san, "%s", game.line[ply].san);
            const int x = SanLeft(column);
            if (ply == shown) {
                // Fills take both corners: the row's ten lines exactly.
                FillRect(x - 1, y, CHAR_WIDTH * int(std::strlen(san)) + 1, MOVE_LIST_ROW_HEIGHT - 1,
                         uint32_t(skin.selectColor));
                DrawText(x, y, san, black);
            } else {
                DrawText(x, y, san, ply < ShownPly() ? white : black);
            }
            const int length = int(std::strlen(san));
            // Column 0 may also use the space before column 1; e.g. a 4-character SAN there leaves
            // 7 + 1 - 4 = 4 characters for the mark.
            DrawMark(x + CHAR_WIDTH * length, y, ply, SAN_CHARS + (column == 0) - length);
        }
    }
}

void ShowNextMistake() {
    const int ply = NextMistakePly();
    if (ply < 0) {
        if (ReviewFitsLine() && lineReview.result.count > 0)
            Tell(false, "No mistakes marked");
        else
            Tell(false, "Not analysed: Analyse game in the menu");
        return;
    }
    ClearBoardState();
    ReviewTo(ply, PlatformTicks());
    RequestRedraw();
}

bool MoveListTap(int x, int y) {
    if (x < 0 || x >= 120 || y < MOVE_LIST_TOP) return false;
    if (y < MOVE_LIST_TOP + BUTTON_HEIGHT) {
        // The label takes the reviewed game to its next marked move.
        if (x < listButtons[0].left) {
            ShowNextMistake();
            return true;
        }
        for (const ListButton& b : listButtons) {
            if (x < b.left || x >= b.left + BUTTON_WIDTH) continue;
            const int ply = b.step == -2 ? 0 : b.step == 2 ? game.length : ShownPly() + b.step;
            ClearBoardState();
            ReviewTo(ply, PlatformTicks());
            RequestRedraw();
            return true;
        }
        return true;
    }
    // Integer division truncates toward zero, so the pixels just under the button row also count
    // as row 0.
    const int r = (y - MOVE_LIST_TOP - BUTTON_HEIGHT - 2) / MOVE_LIST_ROW_HEIGHT;
    if (r < 0 || r >= MOVE_LIST_ROWS) return false;
    FollowShownMove();
    // A column's hit area starts half a character left of its SAN; a tap on the move number gives
    // -1 and is taken without acting.
    const int column = x >= SanLeft(1) - CHAR_WIDTH / 2   ? 1
                       : x >= SanLeft(0) - CHAR_WIDTH / 2 ? 0
                                                          : -1;
    if (column < 0) return true;
    const int ply = PlyAt(firstRow + r, column);
    if (ply >= 0 && ply < game.length) {
        ClearBoardState();
        // ReviewTo takes the count of moves played, so ply + 1 shows the position after the tapped
        // move.
        ReviewTo(ply + 1, PlatformTicks());
        RequestRedraw();
    }
    return true;
}
