/*
 * Draws the game screen and routes its input. DrawGameScreen paints the board with its marks, the
 * clocks, the evaluation or thinking indicator, the banner and the optional status panel, and adds
 * the message strip only while this screen is on top. GameInput sends stylus events in turn to the
 * move list, the evaluation graph, piece dragging, the areas beside the board and the squares;
 * button events pass the keyboard-release check and the repeat gate before GameButton acts on
 * them. The file-level view, repeat and selectRelease hold state between calls, and ResetGameView
 * clears all three. While the computer searches, GameFiguresChanged tells the loop when
 * DrawThinkingFigures should repaint the clocks and seconds over the frame already shown.
 */
#include "frontend/game_screen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "frontend/board_marks.h"
#include "frontend/draw.h"
#include "frontend/menu.h"
#include "frontend/message_strip.h"
#include "frontend/model/game.h"
#include "frontend/model/game_review.h"
#include "frontend/model/settings.h"
#include "frontend/move_entry.h"
#include "frontend/move_list.h"
#include "frontend/skin_images.h"
#include "platform/platform.h"
#include "position/position.h"
#include "search/score.h"
#include "search/strength.h"

// Zero-initialised; clockShown only gets its start value from ResetGameView.
GameView view = {};

// Auto-repeat state for held buttons, read by GameInput and restarted by GameKeptPress.
static ButtonRepeat repeat = {};
// Tracks whether BTN_KEYBOARD was pressed and released with no other button, so that only a lone
// release shows the next mistake.
static ReleaseAlone selectRelease = {};

void ResetGameView() {
    view = {};
    // ShownFigure never returns less than 0, so -1 differs from any figure, and the first check in
    // GameFiguresChanged reports a change while a clock runs.
    view.clockShown = -1;
    repeat = {};
    selectRelease = {};
}

static void DrawSquareFrame(int col, int row, uint32_t color) {
    // Two nested one-pixel frames give a border two pixels thick inside the square.
    int x = BOARD_LEFT + SQUARE_SIZE * col, y = BOARD_TOP + SQUARE_SIZE * row;
    DrawFrame(x, y, SQUARE_SIZE, SQUARE_SIZE, color);
    DrawFrame(x + 1, y + 1, SQUARE_SIZE - 2, SQUARE_SIZE - 2, color);
}

// Half of each colour: a tint that keeps light and dark squares apart.
static uint32_t Mix(uint32_t a, uint32_t b) {
    uint8_t ar, ag, ab, br, bg, bb;
    PixelToRgb(a, &ar, &ag, &ab);
    PixelToRgb(b, &br, &bg, &bb);
    // Integer average per channel: (200,200,200) mixed with (255,0,0) gives (227,100,100).
    return MapColor((ar + br) / 2, (ag + bg) / 2, (ab + bb) / 2);
}

// A reachable empty square: a dot in the middle, with a light rim so that
// it shows on both square colours.
static void DrawHintDot(int x, int y) {
    const int cx = x + SQUARE_SIZE / 2, cy = y + SQUARE_SIZE / 2;
    // The scan reaches one pixel past the radius so that it can draw the rim ring: with radius 4,
    // points with d2 up to 16 take the hint colour and points with d2 from 17 to 25 take white.
    for (int dy = -HINT_DOT_RADIUS - 1; dy <= HINT_DOT_RADIUS + 1; ++dy) {
        for (int dx = -HINT_DOT_RADIUS - 1; dx <= HINT_DOT_RADIUS + 1; ++dx) {
            int d2 = dx * dx + dy * dy;
            if (d2 <= HINT_DOT_RADIUS * HINT_DOT_RADIUS)
                FillRect(cx + dx, cy + dy, 0, 0, uint32_t(skin.hintColor));
            else if (d2 <= (HINT_DOT_RADIUS + 1) * (HINT_DOT_RADIUS + 1))
                FillRect(cx + dx, cy + dy, 0, 0, MapColor(255, 255, 255));
        }
    }
}

// A reachable occupied square (a capture): its four corners filled, which
// the round pieces leave free.
static void DrawHintCorners(int x, int y) {
    // The corners start one pixel inside the square's edge, and last mirrors the x + 1 offset on
    // the far side.
    const int last = SQUARE_SIZE - 2;
    const uint32_t c = uint32_t(skin.hintColor);
    for (int i = 0; i < HINT_CORNER; ++i) {
        // The condition i + j < HINT_CORNER fills a right triangle: with 7 that is 7+6+…+1 = 28
        // points per corner.
        for (int j = 0; i + j < HINT_CORNER; ++j) {
            FillRect(x + 1 + i, y + 1 + j, 0, 0, c);
            FillRect(x + last - i, y + 1 + j, 0, 0, c);
            FillRect(x + 1 + i, y + last - j, 0, 0, c);
            FillRect(x + last - i, y + last - j, 0, 0, c);
        }
    }
}

// Whose turn it is, or how the game ended.
static const char* PanelStateText() {
    // The text lives in a static buffer, so the pointer returned stays valid only until the next
    // call. Review takes precedence, then a finished game's outcome, then pause, then whose turn
    // it is.
    static char text[40];
    if (Reviewing()) {
        std::snprintf(text, sizeof text, " Review %d/%d", ShownPly(), int(game.length));
        return text;
    }
    if (const char* outcome = OutcomeText(ShownResult().outcome)) {
        std::snprintf(text, sizeof text, " %s", outcome);
        return text;
    }
    if (game.paused) return " Paused, 3 resumes";
    if (view.thinking || ComputerMoves()) return " CPU is thinking";
    return " Select your move";
}

bool LastMoveSquare(int* col, int* row) {
    int from, to;
    if (!LastMoveSquares(&from, &to)) return false;
    // Converts the engine's square to screen coordinates, so the result follows a flipped board.
    EngineSquareToScreen(to, col, row);
    return true;
}

// The drawing order is significant: squares with their tints, pieces and reach hints first; then
// coordinates, the last-move frame, hint frames, the review's better-move frames and the cursor;
// the dragged piece comes last so it sits over everything.
void DrawBoard() {
    DrawBoardBackground();
    DrawFrame(BOARD_LEFT, BOARD_TOP, 240, 240, 0);
    // A piece is picked when exactly one square is selected, and that square is held in col[0] and
    // row[0].
    const bool picked = cursor.selected == 1;
    uint64_t targets = 0;
    if (picked && settings.showHints)
        targets = LegalTargets(ScreenSquare(cursor.col[0], cursor.row[0]));
    int lastFrom = -1, lastTo = -1;
    if (settings.showLastMove) LastMoveSquares(&lastFrom, &lastTo);
    const int checked = CheckedKingSquare();
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            int x = BOARD_LEFT + SQUARE_SIZE * col, y = BOARD_TOP + SQUARE_SIZE * row;
            const int square = ScreenSquare(col, row);
            const bool pickedHere = picked && col == cursor.col[0] && row == cursor.row[0];
            // Squares whose row and column have the same parity get the light colour. The tints
            // below layer in order: last-move origin, then the picked square, which replaces the
            // colour, then the checked king, which is mixed over whatever is there.
            uint32_t fill = uint32_t((row % 2) == (col % 2) ? skin.whiteColor : skin.blackColor);
            if (square == lastFrom) fill = Mix(fill, uint32_t(skin.lastColor));
            if (pickedHere) fill = uint32_t(skin.validColor);
            if (square == checked) fill = Mix(fill, uint32_t(skin.checkColor));
            FillRect(x, y, SQUARE_SIZE, SQUARE_SIZE, fill);
            DrawFrame(x, y, SQUARE_SIZE, SQUARE_SIZE, 0);
            int color, index;
            const bool occupied = SquarePiece(col, row, &color, &index);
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
    if (settings.showCoord) {
        for (int k = 0; k < 8; ++k) {
            // With sideColor 0 the top row is rank 8 (k = 0 draws '8') and files run a to h from
            // left to right; any other value reverses both.
            int digit = settings.sideColor == 0 ? '8' - k : '1' + k;
            DrawGlyphOnBoard(30, 11 + 30 * k, uint32_t(skin.selectColor), digit);
            int letter = settings.sideColor == 0 ? 'a' + k : 'h' - k;
            DrawGlyph(FILE_LETTER_X + 30 * k, FILE_LETTER_Y, uint32_t(skin.coordColor), 0, letter,
                      1, 0);
        }
    }
    int col, row;
    if (settings.showLastMove && LastMoveSquare(&col, &row))
        DrawSquareFrame(col, row, uint32_t(skin.lastColor));
    int hintFrom, hintTo;
    if (HintSquares(&hintFrom, &hintTo)) {
        for (const int square : {hintFrom, hintTo}) {
            EngineSquareToScreen(square, &col, &row);
            DrawSquareFrame(col, row, uint32_t(skin.hintColor));
        }
    }
    // After a move the review marked, the engine's move in its place.
    Move better;
    const char* betterSan;
    int32_t betterScore;
    if (BetterMove(ShownPly() - 1, &better, &betterSan, &betterScore)) {
        for (const int square : {MoveFrom(better), MoveTo(better)}) {
            EngineSquareToScreen(square, &col, &row);
            DrawSquareFrame(col, row, uint32_t(skin.hintColor));
        }
    }
    if (!view.thinking && PersonMoves()) {
        // With a piece picked, the cursor frame goes on the second selection slot, so the picked
        // square keeps its own fill.
        int s = cursor.selected == 1 ? 1 : 0;
        DrawSquareFrame(cursor.col[s], cursor.row[s], uint32_t(skin.selectColor));
    }
    int color, index;
    // The piece is centred on the stylus position.
    if (picked && pieceDrag.active && SquarePiece(cursor.col[0], cursor.row[0], &color, &index))
        DrawPiece(pieceDrag.x - PIECE_IMAGE_SIZE / 2, pieceDrag.y - PIECE_IMAGE_SIZE / 2, color,
                  index);
}

static int32_t ThinkingSeconds(uint32_t nowMs) {
    // The unsigned subtraction still gives the elapsed time after the tick counter wraps.
    return view.thinking ? int32_t((nowMs - view.thinkingSince) / 1000) : 0;
}

static void DrawThinkingIndicator(int seconds) {
    const uint32_t c = uint32_t(skin.selectColor);
    FillRect(THINKING_LEFT, THINKING_TOP, THINKING_WIDTH, THINKING_HEIGHT, 0);
    DrawFrame(THINKING_LEFT, THINKING_TOP, THINKING_WIDTH, THINKING_HEIGHT, c);
    DrawText(THINKING_LEFT + 7, THINKING_TOP + 6, "CPU", c);
    char below[8] = "...";
    // Capping at 9999 keeps "9999s" and its terminator (6 bytes) inside below[8].
    if (seconds > 0) std::snprintf(below, sizeof below, "%ds", seconds < 9999 ? seconds : 9999);
    DrawText(THINKING_LEFT + (seconds > 0 ? 4 : 7), THINKING_TOP + 18, below, c);
}

// Whole seconds, rounded up, as ClockText shows them.
static int32_t ShownFigure(int32_t ms) { return ms > 0 ? (ms + 999) / 1000 : 0; }

static void DrawOneClock(int y, int side) {
    // Only the clock of the side to move is lit, and only while the game goes on; it turns to the
    // check colour once its time reaches zero.
    const bool lit = side == ShownSide() && !ShownOver();
    const uint32_t black = MapColor(0, 0, 0), white = MapColor(255, 255, 255);
    const int32_t ms = ClockRemaining(side);
    const uint32_t ink = lit ? black : white;
    FillRect(CLOCK_LEFT, y, CLOCK_WIDTH, CLOCK_HEIGHT,
             lit ? uint32_t(ms > 0 ? skin.selectColor : skin.checkColor) : black);
    DrawFrame(CLOCK_LEFT, y, CLOCK_WIDTH, CLOCK_HEIGHT,
              side == WHITE ? white : MapColor(96, 96, 96));
    char text[16];
    ClockText(ms, text, sizeof text);
    // Text is 6 pixels per character and is centred in the clock box.
    const int width = 6 * int(std::strlen(text));
    DrawText(CLOCK_LEFT + (CLOCK_WIDTH - width) / 2, y + 2, text, ink);
}

static void DrawClocks() {
    if (!ClockOn()) return;
    // The clock of the side at the bottom of the board is at the bottom.
    const int bottom = settings.sideColor == 1 ? BLACK : WHITE;
    DrawOneClock(CLOCK_TOP_Y, bottom ^ 1);
    DrawOneClock(CLOCK_BOTTOM_Y, bottom);
    // Records the figure now on screen for GameFiguresChanged to compare against.
    view.clockShown = ShownFigure(ClockRemaining(ShownSide()));
}

void ScoreText(int32_t white, char* out, int size) {
    static constexpr int32_t CENTIPAWNS = 100;
    // Beyond this many pawns the figure would not fit: it is shown capped.
    static constexpr int32_t SHOWN_SCORE_LIMIT = 9999;
    const int32_t magnitude = std::abs(white);
    const char sign = white > 0 ? '+' : white < 0 ? '-' : ' ';
    // For example, a magnitude of MATE_SCORE - 5 gives (5+1)/2 = 3 moves, shown as "+M3". The
    // floor of 1 covers a magnitude of MATE_SCORE, which would otherwise give 0.
    if (magnitude > MATE_BOUND) {
        // Plies to the mate, counted from the position searched.
        int32_t moves = (MATE_SCORE - magnitude + 1) / 2;
        if (moves < 1) moves = 1;
        std::snprintf(out, size, "%cM%d", sign, moves);
        return;
    }
    // For example: 35 gives "+0.35", -120 gives "-1.20", 1234 gives "+12.3" (one decimal from ten
    // pawns up), and 20000 is capped to 9999, giving "+99.9".
    const int32_t shown = magnitude > SHOWN_SCORE_LIMIT ? SHOWN_SCORE_LIMIT : magnitude;
    if (white == 0)
        std::snprintf(out, size, "0.00");
    else if (shown >= 10 * CENTIPAWNS)
        std::snprintf(out, size, "%c%d.%d", sign, shown / CENTIPAWNS, shown % CENTIPAWNS / 10);
    else
        std::snprintf(out, size, "%c%d.%02d", sign, shown / CENTIPAWNS, shown % CENTIPAWNS);
}

static void DrawEvaluation() {
    // The evaluation shares the thinking indicator's rectangle, so it stays hidden while the
    // computer searches.
    if (!settings.showEvaluation || view.thinking) return;
    int32_t white;
    if (!ShownScore(&white)) return;
    char text[16];
    ScoreText(white, text, sizeof text);
    FillRect(EVAL_LEFT, EVAL_TOP, EVAL_WIDTH, EVAL_HEIGHT, MapColor(0, 0, 0));
    DrawFrame(EVAL_LEFT, EVAL_TOP, EVAL_WIDTH, EVAL_HEIGHT, uint32_t(skin.lastColor));
    DrawText(EVAL_LEFT + 4, EVAL_TOP + 6, "Eval", uint32_t(skin.lastColor));
    const int width = 6 * int(std::strlen(text));
    // The +1 rounds the centring offset up when the text width is odd.
    DrawText(EVAL_LEFT + (EVAL_WIDTH - width + 1) / 2, EVAL_TOP + 18, text,
             MapColor(255, 255, 255));
}

// Along the bottom of the board: the board shows an earlier position, or
// the game stands.
static void DrawBanner() {
    char text[48];
    Move better;
    const char* betterSan;
    int32_t betterScore;
    char score[16];
    // The banner has three cases: a reviewed move the review flagged (its mark, the better move
    // and that move's score), plain review, and a pause in a game not over. With none of these,
    // nothing is drawn.
    if (Reviewing() && BetterMove(ShownPly() - 1, &better, &betterSan, &betterScore)) {
        ScoreText(betterScore, score, sizeof score);
        std::snprintf(text, sizeof text, "Review %d/%d %s - better %s %s", ShownPly(),
                      int(game.length), moveMarkText[int(LineMoveMark(ShownPly() - 1))].suffix,
                      betterSan, score);
    } else if (Reviewing())
        std::snprintf(text, sizeof text, "Review %d/%d - End (hold 7) returns", ShownPly(),
                      int(game.length));
    else if (game.paused && !ShownOver())
        std::snprintf(text, sizeof text, "Paused - 3 resumes");
    else
        return;
    FillRect(BOARD_LEFT, BANNER_TOP, 8 * SQUARE_SIZE - 1, BANNER_HEIGHT - 1, 0);
    DrawFrame(BOARD_LEFT, BANNER_TOP, 8 * SQUARE_SIZE - 1, BANNER_HEIGHT - 1,
              uint32_t(skin.checkColor));
    const int width = 6 * int(std::strlen(text));
    DrawText(BOARD_LEFT + (8 * SQUARE_SIZE - width) / 2, BANNER_TOP + 2, text,
             MapColor(255, 255, 255));
}

// The evaluation graph over the reviewed game, in place of the last
// comment: White's winning chances up, Black's down, the move shown marked.
static constexpr int GRAPH_LEFT = 4, GRAPH_TOP = 62, GRAPH_WIDTH = 112, GRAPH_HEIGHT = 40;

// The graph needs a review that fits the line and more than one reviewed score.
static bool GraphShown() { return ReviewFitsLine() && lineReview.result.count > 1; }

// The position drawn in column x of the graph.
static int GraphPly(int x) {
    const int last = game.length;
    // Maps columns 0 to 111 onto plies 0 to length, rounding to the nearest. With length 40,
    // column 56 gives (2240+55)/111 = 20, and column 111 gives 4495/111 = 40, so the last column
    // reaches the final position.
    return last > 0 ? (x * last + (GRAPH_WIDTH - 1) / 2) / (GRAPH_WIDTH - 1) : 0;
}

static void DrawGraph() {
    const int middle = GRAPH_TOP + GRAPH_HEIGHT / 2;
    FillRect(GRAPH_LEFT, GRAPH_TOP, GRAPH_WIDTH, GRAPH_HEIGHT, MapColor(0, 0, 0));
    const uint32_t up = MapColor(255, 255, 255), down = MapColor(128, 128, 128);
    for (int x = 0; x < GRAPH_WIDTH; ++x) {
        int32_t white;
        // Columns with no reviewed score are left blank.
        if (!ReviewedScore(GraphPly(x), &white)) continue;
        // The winning chances are scaled to half the height minus one. A positive h is drawn
        // upward from the middle line in white, a negative h downward in grey.
        const int h = int(WinningChances(white) * (GRAPH_HEIGHT / 2 - 1));
        if (h > 0) FillRect(GRAPH_LEFT + x, middle - h, 1, h, up);
        if (h < 0) FillRect(GRAPH_LEFT + x, middle, 1, -h, down);
    }
    FillRect(GRAPH_LEFT, middle, GRAPH_WIDTH, 1, MapColor(96, 96, 96));
    // Inverse of GraphPly, truncating, to place the marker for the position shown.
    const int shown = game.length > 0 ? ShownPly() * (GRAPH_WIDTH - 1) / game.length : 0;
    FillRect(GRAPH_LEFT + shown, GRAPH_TOP, 1, GRAPH_HEIGHT, uint32_t(skin.selectColor));
    DrawFrame(GRAPH_LEFT - 1, GRAPH_TOP - 1, GRAPH_WIDTH + 2, GRAPH_HEIGHT + 2,
              MapColor(255, 255, 255));
}

bool GraphTap(int x, int y) {
    // Taps count only while the panel, and with it the graph, is visible.
    if (!view.showPanel || !GraphShown()) return false;
    if (x < GRAPH_LEFT || x >= GRAPH_LEFT + GRAPH_WIDTH || y < GRAPH_TOP ||
        y >= GRAPH_TOP + GRAPH_HEIGHT)
        return false;
    // Clears any pick or drag before moving through the line, then jumps to the ply under the
    // tapped column.
    ClearBoardState();
    ReviewTo(GraphPly(x - GRAPH_LEFT), PlatformTicks());
    RequestRedraw();
    return true;
}

void DrawStatusPanel() {
    const uint32_t white = MapColor(255, 255, 255), black = MapColor(0, 0, 0);
    DrawFrame(PANEL_LEFT, PANEL_TOP, PANEL_WIDTH, PANEL_HEIGHT, 0);
    FillRect(PANEL_LEFT + 1, PANEL_TOP + 1, PANEL_WIDTH - 2, PANEL_HEIGHT - 2,
             uint32_t(skin.blackColor));
    if (board.sideToMove == BLACK)
        DrawText(5, 30, "Black to play", black);
    else
        DrawText(5, 30, "White to play", white);
    if (settings.gameMode != MODE_HUMAN_HUMAN) {
        // The computer's level, as the saved game names it.
        char level[32];
        // The label follows this order: a weakened strength shows its named level, then a fixed
        // search depth, otherwise full strength.
        if (IsWeakened(settings.strength))
            std::snprintf(level, sizeof level, "CPU: %s", LevelForElo(settings.strength).name);
        else if (settings.searchDepth > 0)
            std::snprintf(level, sizeof level, "CPU: depth %d", int(settings.searchDepth));
        else
            std::snprintf(level, sizeof level, "CPU: full strength");
        DrawText(5, 40, level, white);
    }
    DrawText(5, 50, PanelStateText(), uint32_t(skin.selectColor));
    if (GraphShown()) {
        DrawGraph();
        DrawMoveList();
        return;
    }
    DrawText(5, 70, "Last comment :", white);
    // A blank and the first 18 characters of the last message.
    char line[32] = " ";
    // At most 18 characters are copied, so the leading blank, the text and its terminator fit
    // within line[32].
    const size_t shown = strnlen(strip.lastText, 18);
    std::memcpy(line + 1, strip.lastText, shown);
    line[1 + shown] = 0;
    PadText(line, 20);
    DrawText(5, 90, line, white);
    DrawMoveList();
}

void DrawGameScreen() {
    DrawBoard();
    DrawClocks();
    DrawEvaluation();
    if (view.thinking) {
        view.secondsShown = ThinkingSeconds(PlatformTicks());
        DrawThinkingIndicator(view.secondsShown >= 3 ? view.secondsShown : 0);
    }
    DrawBanner();
    if (view.showPanel) DrawStatusPanel();
    // The message belongs to the board alone: a box over it hides it.
    if (TopScreen() != &gameScreen) return;
    int col = 0, row = -1;
    const int checked = CheckedKingSquare();
    if (checked >= 0) EngineSquareToScreen(checked, &col, &row);
    DrawMessageStrip(row == 0);
}

void DrawThinkingFigures() {
    // Over the frame drawn when the search began: the board holds the
    // search's own positions meanwhile.
    DrawClocks();
    if (view.thinking) {
        view.secondsShown = ThinkingSeconds(PlatformTicks());
        DrawThinkingIndicator(view.secondsShown >= 3 ? view.secondsShown : 0);
    }
    // Shows the partial repaint at once, since no full frame follows while the search runs.
    Flip();
}

bool GameFiguresChanged(uint32_t nowMs) {
    // True when the thinking seconds or the running clock's rounded figure differ from what was
    // last drawn.
    if (view.thinking && ThinkingSeconds(nowMs) != view.secondsShown) return true;
    return ClockRunning() && ShownFigure(ClockRemaining(ShownSide())) != view.clockShown;
}

void GameButton(uint32_t b, bool repeated) {
    const uint32_t now = PlatformTicks();
    // The menu takes precedence over every other button. ClockTick first brings the clock up to
    // date with the current time.
    if (b & BTN_MENU) {
        ClockTick(now);
        OpenMenu();
        return;
    }
    // Only the first matching action in this chain runs per call, while the cursor moves below
    // combine with any of them.
    if (b & (BTN_X | BTN_B)) {
        SelectSquare();
    } else if (b & BTN_4) {
        view.showPanel = !view.showPanel;
    } else if (b & BTN_A) {
        ClearBoardState();
        TakeBackMove(now);
    } else if (b & BTN_5) {
        RequestHint();
    } else if (b & BTN_3) {
        TogglePause(now);
    } else if (b & BTN_SCREENSHOT) {
        RequestScreenshot();
    } else if (b & (BTN_6 | BTN_JUMP_START)) {
        // Held, the step becomes a jump to the start.
        ClearBoardState();
        // A held repeat or the jump button goes to the start; a single press steps back one ply.
        // The branch for BTN_7 does the same toward the end of the line.
        ReviewTo((b & BTN_JUMP_START) || repeated ? 0 : ShownPly() - 1, now);
    } else if (b & (BTN_7 | BTN_JUMP_END)) {
        ClearBoardState();
        ReviewTo((b & BTN_JUMP_END) || repeated ? game.length : ShownPly() + 1, now);
    } else if (b & BTN_10) {
        FlipBoard();
    }
    if (b & BTN_UP) CursorUp();
    if (b & BTN_DOWN) CursorDown();
    if (b & BTN_LEFT) CursorLeft();
    if (b & BTN_RIGHT) CursorRight();
    RequestRedraw();
}

void GameKeptPress(uint32_t buttons, uint32_t held, uint32_t time) {
    // Still held, it repeats from now like any other press.
    repeat = {held, buttons, time, 0};
    DismissStrip();
    GameButton(buttons, false);
}

bool GameTapSquare(int x, int y) {
    // A tap off the board returns false and selects nothing.
    if (!StylusToSquare(x, y)) return false;
    SelectSquare();
    return true;
}

// Taps beside and over the board: the side column right of the board opens
// the menu; the message strip and the status panel go away, and the square
// under them is not chosen. True when the event was taken.
static bool TapOutsideBoard(const InputEvent& ev) {
    const bool onStrip = StripHit(ev.x, ev.y);
    const bool onPanel = view.showPanel && ev.x >= PANEL_LEFT && ev.x < PANEL_LEFT + PANEL_WIDTH &&
                         ev.y >= PANEL_TOP && ev.y < PANEL_TOP + PANEL_HEIGHT;
    const bool onSide = ev.x >= SIDE_COLUMN_LEFT && ev.x < SCREEN_WIDTH;
    // Presses and drags on these areas are swallowed without any action; only a tap acts.
    if (!(ev.stylus & STYLUS_TAP)) return onStrip || onPanel || onSide;
    if (onSide) {
        // The mouse's way into the menu (a right click is the menu button).
        GameButton(BTN_MENU, false);
    } else if (onStrip) {
        HideStrip();
    } else if (onPanel) {
        view.showPanel = 0;
        RequestRedraw();
    } else {
        DismissStrip();
    }
    return onStrip || onPanel || onSide;
}

static void GameInput(const InputEvent& ev) {
    if (ev.stylus) {
        // The move list and the graph both lie inside the panel, so they are checked before the
        // panel's own tap, which would otherwise close it.
        if (view.showPanel && (ev.stylus & STYLUS_TAP) && MoveListTap(ev.x, ev.y)) return;
        if ((ev.stylus & STYLUS_TAP) && GraphTap(ev.x, ev.y)) return;
        if (StylusDrag(&ev)) return;
        if (TapOutsideBoard(ev)) return;
        if ((ev.stylus & STYLUS_TAP) && StylusToSquare(ev.x, ev.y)) {
            DismissStrip();
            SelectSquare();
            return;
        }
        // A touch that is not yet a tap only moves the cursor to the square under it.
        if ((ev.stylus & STYLUS_DOWN) && !(ev.stylus & STYLUS_TAP)) StylusToSquare(ev.x, ev.y);
        return;
    }
    // A lone release of the keyboard button steps to the next mistake, instead of acting as a
    // press.
    if (ReleasedAlone(&selectRelease, ev.buttons, BTN_KEYBOARD)) {
        DismissStrip();
        ShowNextMistake();
        return;
    }
    // RepeatAct decides whether this event is a fresh press or a repeat that is due; any other
    // event is ignored.
    if (!RepeatAct(&repeat, ev.buttons, ev.time, GAME_REPEAT)) return;
    // A face button acts once per press: held, X would put the piece it
    // picked back down, A take back move after move, 3 pause and resume.
    if (repeat.repeated && (ev.buttons & FACE_BUTTONS)) return;
    DismissStrip();
    GameButton(ev.buttons, repeat.repeated != 0);
}

// The screen record ties the name to the input handler and draw function.
const Screen gameScreen = {"game", GameInput, DrawGameScreen, false};
