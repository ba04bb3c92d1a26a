// The game screen: board, pieces, coordinates, the marks of the last move
// (a frame on its destination, a tint on its origin), of a king in check and
// of the squares a picked piece can reach, the cursor, the status panel over
// the left of the board, and right of the board the clocks, the evaluation
// and the thinking indicator. Its input: the pad, the buttons and the stylus
// over the board.
#pragma once

#include <cstdint>

#include "frontend/board_view.h"
#include "frontend/input.h"
#include "frontend/screens.h"

constexpr int HINT_DOT_RADIUS = 4;
constexpr int HINT_CORNER = 7;  // legs of the corner triangles of a capture
// The thinking indicator sits right of the board, over the whole of the
// side column's top knight (half of it would look like a fault).
constexpr int THINKING_LEFT = 284, THINKING_TOP = 4, THINKING_WIDTH = 31, THINKING_HEIGHT = 33;
// The file letters sit in the bottom-right corner of the first rank's
// squares, beside the pieces' bases rather than over their heads.
constexpr int FILE_LETTER_X = 63, FILE_LETTER_Y = 228;
// The status panel, over the left of the board.
constexpr int PANEL_LEFT = 0, PANEL_TOP = 20, PANEL_WIDTH = 120, PANEL_HEIGHT = 200;
// The clocks and the evaluation in the column right of the board.
constexpr int CLOCK_LEFT = 281, CLOCK_WIDTH = 38, CLOCK_HEIGHT = 14;
constexpr int CLOCK_TOP_Y = 40, CLOCK_BOTTOM_Y = 186;
// The evaluation takes the thinking indicator's place while the computer
// waits: over the top knight, where it hides none of the column's letters.
constexpr int EVAL_LEFT = THINKING_LEFT, EVAL_TOP = THINKING_TOP, EVAL_WIDTH = THINKING_WIDTH,
              EVAL_HEIGHT = THINKING_HEIGHT;
// The banner along the bottom of the board: review or pause.
constexpr int BANNER_TOP = 227, BANNER_HEIGHT = 13;

// What the game screen shows beyond the model, and what it asks the loop for.
struct GameView {
    int32_t showPanel;
    // The computer is searching: since (PlatformTicks), and the seconds shown.
    bool thinking;
    uint32_t thinkingSince;
    int32_t secondsShown;
    int32_t clockShown;  // the running clock's figure last drawn
};

// Defined in game_screen.cpp.
extern GameView view;
extern const Screen gameScreen;

void DrawGameScreen();
void DrawBoard();
void DrawStatusPanel();
// A stylus tap on the status panel's evaluation graph (shown after a
// review): the board goes to the position tapped. False when not on it.
bool GraphTap(int x, int y);
// True with the screen square of the last move's destination; false before
// the first move.
bool LastMoveSquare(int* col, int* row);
// "+0.35", "-1.20", "+M3", "-M2"; "0.00" for a level game.
void ScoreText(int32_t white, char* out, int size);
// One action of the game screen's buttons (a press, or one kept while the
// computer thought).
void GameButton(uint32_t buttons, bool repeated);
// A press kept while the computer thought (held: the buttons held now).
void GameKeptPress(uint32_t buttons, uint32_t held, uint32_t time);
// A tap kept while the computer thought: the square under it is selected.
bool GameTapSquare(int x, int y);
// True when the running clock or the thinking seconds would show another
// figure than drawn last.
bool GameFiguresChanged(uint32_t nowMs);
void ResetGameView();
// While the computer thinks: the clocks and the thinking seconds drawn anew
// over the frame on screen, which nothing else of the position is read for.
void DrawThinkingFigures();
