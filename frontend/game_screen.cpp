#include "frontend/game_screen.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "frontend/board_marks.h"
#include "frontend/clock.h"
#include "frontend/draw.h"
#include "frontend/evaluation.h"
#include "frontend/game_end.h"
#include "frontend/game_line.h"
#include "frontend/hint.h"
#include "frontend/loop_flags.h"
#include "frontend/message_strip.h"
#include "frontend/move_entry.h"
#include "frontend/move_list.h"
#include "frontend/settings.h"
#include "frontend/skin_images.h"
#include "position/position.h"
#include "search/flags.h"
#include "search/hooks.h"

// Image index of each engine piece code.
static constexpr int imageOfPiece[7] = {-1,         IMAGE_PAWN,  IMAGE_KNIGHT, IMAGE_BISHOP,
                                        IMAGE_ROOK, IMAGE_QUEEN, IMAGE_KING};

static void DrawSquareFrame(int col, int row, uint32_t color) {
    int x = BOARD_LEFT + SQUARE_SIZE * col, y = BOARD_TOP + SQUARE_SIZE * row;
    DrawFrame(x, y, SQUARE_SIZE, SQUARE_SIZE, color);
    DrawFrame(x + 1, y + 1, SQUARE_SIZE - 2, SQUARE_SIZE - 2, color);
}

// Half of each colour: a tint that keeps light and dark squares apart.
static uint32_t Mix(uint32_t a, uint32_t b) {
    uint8_t ar, ag, ab, br, bg, bb;
    PixelToRgb(a, &ar, &ag, &ab);
    PixelToRgb(b, &br, &bg, &bb);
    return MapColor((ar + br) / 2, (ag + bg) / 2, (ab + bb) / 2);
}

// A reachable empty square: a dot in the middle, with a light rim so that
// it shows on both square colours.
static void DrawHintDot(int x, int y) {
    const int cx = x + SQUARE_SIZE / 2, cy = y + SQUARE_SIZE / 2;
    for (int dy = -HINT_DOT_RADIUS - 1; dy <= HINT_DOT_RADIUS + 1; ++dy) {
        for (int dx = -HINT_DOT_RADIUS - 1; dx <= HINT_DOT_RADIUS + 1; ++dx) {
            int d2 = dx * dx + dy * dy;
            if (d2 <= HINT_DOT_RADIUS * HINT_DOT_RADIUS)
                FillRect(cx + dx, cy + dy, 0, 0, ui.hintColor);
            else if (d2 <= (HINT_DOT_RADIUS + 1) * (HINT_DOT_RADIUS + 1))
                FillRect(cx + dx, cy + dy, 0, 0, MapColor(255, 255, 255));
        }
    }
}

// A reachable occupied square (a capture): its four corners filled, which
// the round pieces leave free.
static void DrawHintCorners(int x, int y) {
    const int last = SQUARE_SIZE - 2;
    for (int i = 0; i < HINT_CORNER; ++i) {
        for (int j = 0; i + j < HINT_CORNER; ++j) {
            FillRect(x + 1 + i, y + 1 + j, 0, 0, ui.hintColor);
            FillRect(x + last - i, y + 1 + j, 0, 0, ui.hintColor);
            FillRect(x + 1 + i, y + last - j, 0, 0, ui.hintColor);
            FillRect(x + last - i, y + last - j, 0, 0, ui.hintColor);
        }
    }
}

// Whose turn it is, or how the game ended.
static const char* PanelStateText() {
    static char outcome[40];
    if (Reviewing()) {
        std::snprintf(outcome, sizeof outcome, " Review %d/%d", ShownPly(), int(lineLength));
        return outcome;
    }
    if (ComputerToMove()) return " CPU is thinking";
    if (TestEngineFlag(GAME_OVER)) {
        if (!OutcomeText()) return " Game over ...";
        std::snprintf(outcome, sizeof outcome, " %s", OutcomeText());
        return outcome;
    }
    if (ComputerPaused()) return " Paused, 3 resumes";
    return " Select your move";
}

void EngineSquareToScreen(int square, int* col, int* row) {
    int v = ui.sideColor == 1 ? square : 63 - square;
    *col = 7 - v % 8;
    *row = v / 8;
}

int ScreenSquare(int col, int row) {
    return ui.sideColor == 0 ? 8 * (7 - row) + col : 8 * row + (7 - col);
}

bool SquarePiece(int col, int row, int* color, int* index) {
    if (col < 0 || col > 7 || row < 0 || row > 7) return false;
    Bitboard bit = Bitboard(1) << (63 - ScreenSquare(col, row));
    for (int side = WHITE; side <= BLACK; ++side) {
        for (int piece = PAWN; piece <= KING; ++piece) {
            if (board.pieces[side][piece] & bit) {
                *color = side;
                *index = imageOfPiece[piece];
                return true;
            }
        }
    }
    return false;
}

bool LastMoveSquare(int* col, int* row) {
    int from, to;
    if (!LastMoveSquares(&from, &to)) return false;
    EngineSquareToScreen(to, col, row);
    return true;
}

void DrawBoard() {
    DrawBoardBackground();
    DrawFrame(BOARD_LEFT, BOARD_TOP, 240, 240, 0);
    const bool picked = ui.selected == 1;
    uint64_t targets = 0;
    if (picked && ui.showHints)
        targets = LegalTargets(ScreenSquare(ui.cursorCol[0], ui.cursorRow[0]));
    int lastFrom = -1, lastTo = -1;
    if (ui.showLastMove) LastMoveSquares(&lastFrom, &lastTo);
    const int checked = CheckedKingSquare();
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            int x = BOARD_LEFT + SQUARE_SIZE * col, y = BOARD_TOP + SQUARE_SIZE * row;
            const int square = ScreenSquare(col, row);
            const bool pickedHere = picked && col == ui.cursorCol[0] && row == ui.cursorRow[0];
            uint32_t fill = (row % 2) == (col % 2) ? ui.whiteColor : ui.blackColor;
            if (square == lastFrom) fill = Mix(fill, ui.lastColor);
            if (pickedHere) fill = ui.validColor;
            if (square == checked) fill = Mix(fill, ui.checkColor);
            FillRect(x, y, SQUARE_SIZE, SQUARE_SIZE, fill);
            DrawFrame(x, y, SQUARE_SIZE, SQUARE_SIZE, 0);
            int color, index;
            const int occupied = SquarePiece(col, row, &color, &index);
            // A dragged piece travels with the stylus, drawn last.
            if (occupied && !(pickedHere && pieceDrag.active)) DrawPiece(x, y, color, index);
            if (targets >> square & 1) {
                if (occupied)
                    DrawHintCorners(x, y);
                else
                    DrawHintDot(x, y);
            }
        }
    }
    if (ui.showCoord) {
        for (int k = 0; k < 8; ++k) {
            int digit = ui.sideColor == 0 ? '8' - k : '1' + k;
            DrawGlyphOnBoard(30, 11 + 30 * k, ui.selectColor, digit);
            int letter = ui.sideColor == 0 ? 'a' + k : 'h' - k;
            DrawGlyph(FILE_LETTER_X + 30 * k, FILE_LETTER_Y, ui.coordColor, 0, letter, 1, 0);
        }
    }
    int col, row;
    if (ui.showLastMove && LastMoveSquare(&col, &row)) DrawSquareFrame(col, row, ui.lastColor);
    int hintFrom, hintTo;
    if (HintSquares(&hintFrom, &hintTo)) {
        for (const int square : {hintFrom, hintTo}) {
            EngineSquareToScreen(square, &col, &row);
            DrawSquareFrame(col, row, ui.hintColor);
        }
    }
    if (!ComputerToMove()) {
        int s = ui.selected == 1 ? 1 : 0;
        DrawSquareFrame(ui.cursorCol[s], ui.cursorRow[s], ui.selectColor);
    }
    int color, index;
    if (picked && pieceDrag.active && SquarePiece(ui.cursorCol[0], ui.cursorRow[0], &color, &index))
        DrawPiece(pieceDrag.x - PIECE_IMAGE_SIZE / 2, pieceDrag.y - PIECE_IMAGE_SIZE / 2, color,
                  index);
}

void DrawThinkingIndicator(int seconds) {
    FillRect(THINKING_LEFT, THINKING_TOP, THINKING_WIDTH, THINKING_HEIGHT, 0);
    DrawFrame(THINKING_LEFT, THINKING_TOP, THINKING_WIDTH, THINKING_HEIGHT, ui.selectColor);
    DrawText(THINKING_LEFT + 7, THINKING_TOP + 6, "CPU", ui.selectColor);
    char below[8] = "...";
    if (seconds > 0) std::snprintf(below, sizeof below, "%ds", seconds < 9999 ? seconds : 9999);
    DrawText(THINKING_LEFT + (seconds > 0 ? 4 : 7), THINKING_TOP + 18, below, ui.selectColor);
}

void DrawStatusPanel() {
    const uint32_t white = MapColor(255, 255, 255), black = MapColor(0, 0, 0);
    DrawFrame(PANEL_LEFT, PANEL_TOP, PANEL_WIDTH, PANEL_HEIGHT, 0);
    FillRect(PANEL_LEFT + 1, PANEL_TOP + 1, PANEL_WIDTH - 2, PANEL_HEIGHT - 2, ui.blackColor);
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
    DrawMoveList();
}

void DrawGameScreen() {
    DrawBoard();
    DrawClocks();
    DrawEvaluation();
    if (showPanel) DrawStatusPanel();
    int col = 0, row = -1;
    const int checked = CheckedKingSquare();
    if (checked >= 0) EngineSquareToScreen(checked, &col, &row);
    DrawMessageStrip(row == 0);
}
