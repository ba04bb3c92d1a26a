#include "frontend/game_screen.h"

#include <cstdio>
#include <cstring>

#include "frontend/draw.h"
#include "frontend/game_end.h"
#include "frontend/main_loop.h"
#include "frontend/move_entry.h"
#include "frontend/settings.h"
#include "frontend/skin_images.h"
#include "position/notation.h"
#include "position/position.h"
#include "search/flags.h"
#include "search/hooks.h"

namespace {

// Image index of each engine piece code.
constexpr int imageOfPiece[7] = {-1,         IMAGE_PAWN,  IMAGE_KNIGHT, IMAGE_BISHOP,
                                 IMAGE_ROOK, IMAGE_QUEEN, IMAGE_KING};

void DrawSquareFrame(int col, int row, uint32_t color) {
    int x = BOARD_LEFT + SQUARE_SIZE * col, y = BOARD_TOP + SQUARE_SIZE * row;
    DrawFrame(x, y, SQUARE_SIZE, SQUARE_SIZE, color);
    DrawFrame(x + 1, y + 1, SQUARE_SIZE - 2, SQUARE_SIZE - 2, color);
}

// Whose turn it is, or how the game ended.
const char* PanelStateText() {
    static char outcome[24];
    if (ComputerToMove()) return " CPU is thinking";
    if (TestEngineFlag(GAME_OVER)) {
        if (!OutcomeText()) return " Game over ...";
        std::snprintf(outcome, sizeof outcome, " %s", OutcomeText());
        return outcome;
    }
    if (ComputerPaused()) return " Paused, 3 resumes";
    return " Select your move";
}

}  // namespace

int ScreenSquare(int col, int row) {
    return ui.sideColor == 0 ? 8 * (7 - row) + col : 8 * row + (7 - col);
}

int SquarePiece(int col, int row, int* color, int* index) {
    if (col < 0 || col > 7 || row < 0 || row > 7) return 0;
    Bitboard bit = Bitboard(1) << (63 - ScreenSquare(col, row));
    for (int side = WHITE; side <= BLACK; ++side) {
        for (int piece = PAWN; piece <= KING; ++piece) {
            if (board.pieces[side][piece] & bit) {
                *color = side;
                *index = imageOfPiece[piece];
                return 1;
            }
        }
    }
    return 0;
}

int LastMoveSquare(int* col, int* row) {
    if (historyTop < 1 || historyTop >= HISTORY_SIZE) return 0;
    int to = MoveTo(gameHistory[historyTop].move);
    int v = ui.sideColor == 1 ? to : 63 - to;
    *col = 7 - v % 8;
    *row = v / 8;
    return 1;
}

void DrawBoard() {
    DrawBoardBackground();
    DrawFrame(BOARD_LEFT, BOARD_TOP, 240, 240, 0);
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            int x = BOARD_LEFT + SQUARE_SIZE * col, y = BOARD_TOP + SQUARE_SIZE * row;
            uint32_t fill = (row % 2) == (col % 2) ? ui.whiteColor : ui.blackColor;
            if (ui.selected == 1 && col == ui.cursorCol[0] && row == ui.cursorRow[0])
                fill = ui.validColor;
            FillRect(x, y, SQUARE_SIZE, SQUARE_SIZE, fill);
            DrawFrame(x, y, SQUARE_SIZE, SQUARE_SIZE, 0);
            int color, index;
            if (SquarePiece(col, row, &color, &index)) DrawPiece(x, y, color, index);
        }
    }
    if (ui.showCoord) {
        for (int k = 0; k < 8; ++k) {
            int digit = ui.sideColor == 0 ? '8' - k : '1' + k;
            DrawGlyphOnBoard(30, 11 + 30 * k, ui.selectColor, digit);
            int letter = ui.sideColor == 0 ? 'a' + k : 'h' - k;
            DrawGlyph(63 + 30 * k, 210, ui.coordColor, 0, letter, 1, 0);
        }
    }
    int col, row;
    if (ui.showLastMove && LastMoveSquare(&col, &row)) DrawSquareFrame(col, row, ui.lastColor);
    if (!ComputerToMove()) {
        int s = ui.selected == 1 ? 1 : 0;
        DrawSquareFrame(ui.cursorCol[s], ui.cursorRow[s], ui.selectColor);
    }
}

void DrawStatusPanel() {
    const uint32_t white = MapColor(255, 255, 255), black = MapColor(0, 0, 0);
    DrawFrame(0, 20, 120, 200, 0);
    FillRect(1, 21, 118, 198, ui.blackColor);
    if (board.sideToMove == BLACK)
        DrawText(5, 30, "Black to play", black);
    else
        DrawText(5, 30, "White to play", white);
    DrawText(5, 50, PanelStateText(), ui.selectColor);
    DrawText(5, 70, "Last comment :", white);
    // A blank and the first 18 characters of the message.
    char line[32] = " ";
    size_t shown = strnlen(messageText, 18);
    std::memcpy(line + 1, messageText, shown);
    line[1 + shown] = 0;
    PadText(line, 20);
    DrawText(5, 90, line, white);
    DrawText(5, 110, "Last moves :", white);
    for (int i = 0; i < 8; ++i) {
        int n = historyTop - i;
        if (n >= 0 && n < HISTORY_SIZE)
            std::snprintf(line, sizeof line, " %3d. %s", n + 1,
                          MoveToDisplayText(gameHistory[n].move));
        else
            std::snprintf(line, sizeof line, "    .");
        PadText(line, 18);
        DrawText(5, 130 + 10 * i, line, (n % 2 == 0) ? white : black);
    }
}

void DrawGameScreen() {
    DrawBoard();
    if (showPanel) DrawStatusPanel();
}
