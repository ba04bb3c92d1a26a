#include "frontend/move_entry.h"

#include <cstdio>

#include "commands/dispatch.h"
#include "commands/thinking.h"
#include "frontend/board_marks.h"
#include "frontend/draw.h"
#include "frontend/clock.h"
#include "frontend/evaluation.h"
#include "frontend/game_end.h"
#include "frontend/game_line.h"
#include "frontend/game_screen.h"
#include "frontend/loop_flags.h"
#include "frontend/promotion.h"
#include "frontend/review.h"
#include "frontend/settings.h"
#include "frontend/skin_images.h"
#include "platform/platform.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "position/position.h"
#include "records/pgn.h"
#include "search/driver.h"
#include "search/flags.h"
#include "search/game_limits.h"
#include "search/hooks.h"
#include "search/timecontrol.h"

PieceDrag pieceDrag = {};
uint32_t computerMoveShownAt = 0;
int32_t computerMoveShown = 0;

static int& ActiveCol() { return ui.cursorCol[ui.selected == 1 ? 1 : 0]; }
static int& ActiveRow() { return ui.cursorRow[ui.selected == 1 ? 1 : 0]; }

static char FileLetter(int col) {
    return static_cast<char>(ui.sideColor == 0 ? 'a' + col : 'h' - col);
}
static char RankDigit(int row) {
    return static_cast<char>(ui.sideColor == 0 ? '8' - row : '1' + row);
}

// The screen square under a stylus point; 0 off the board.
static bool BoardPoint(int x, int y, int* col, int* row) {
    if (x < BOARD_LEFT || x >= BOARD_LEFT + 8 * SQUARE_SIZE || y < BOARD_TOP ||
        y >= BOARD_TOP + 8 * SQUARE_SIZE)
        return false;
    *col = (x - BOARD_LEFT) / SQUARE_SIZE;
    *row = (y - BOARD_TOP) / SQUARE_SIZE;
    return true;
}

static constexpr uint32_t STROKE_GAP = 300000;  // 300 ms in event time units

static bool OwnPieceAt(int col, int row) {
    int color, index;
    return SquarePiece(col, row, &color, &index) && color == board.sideToMove;
}

// CPU vs CPU: keeps the last move on screen for its second. A press or a
// touch ends the wait early (0) so that the loop sees it first.
static bool HoldLastMove() {
    if (ui.gameMode != MODE_CPU_CPU || !computerMoveShown) return true;
    while (PlatformTicks() - computerMoveShownAt < CPU_MOVE_SHOWN_MS) {
        InputEvent ev;
        PollInputIdle(&ev);
        if (quitRequested || ev.buttons || ev.stylus) return false;
    }
    return true;
}

static uint32_t searchStartedAt = 0;
static bool searching = false;
static uint32_t secondsShown = 0;

int ThinkingPollHook() {
    const int stop = GamePollHook();
    if (searching) {
        const uint32_t seconds = (PlatformTicks() - searchStartedAt) / 1000;
        if (seconds >= THINKING_SECONDS_SHOWN && seconds != secondsShown) {
            secondsShown = seconds;
            DrawThinkingIndicator(int(seconds));
            Flip();
        }
    }
    return stop;
}

void CursorUp() {
    ActiveRow() = (ActiveRow() + 7) % 8;
    redrawPending = 1;
}
void CursorDown() {
    ActiveRow() = (ActiveRow() + 1) % 8;
    redrawPending = 1;
}
void CursorLeft() {
    ActiveCol() = (ActiveCol() + 7) % 8;
    redrawPending = 1;
}
void CursorRight() {
    ActiveCol() = (ActiveCol() + 1) % 8;
    redrawPending = 1;
}

bool StylusToSquare(int x, int y) {
    int col, row;
    if (!BoardPoint(x, y, &col, &row)) return false;
    if (ActiveCol() != col || ActiveRow() != row) redrawPending = 1;
    ActiveCol() = col;
    ActiveRow() = row;
    return true;
}

bool PersonToMove() {
    return !TestEngineFlag(GAME_OVER) && ui.gameMode != MODE_CPU_CPU && !ComputerToMove();
}

bool StylusDrag(const InputEvent* event) {
    int col = -1, row = -1;
    const int onBoard = BoardPoint(event->x, event->y, &col, &row);
    // Polls elsewhere (a search, the menu) may have taken the lift that
    // ended the stroke seen last: after such a gap a press is a new one
    // (the loop itself polls every few milliseconds).
    if (event->time - pieceDrag.lastTime > STROKE_GAP) pieceDrag.pressed = 0;
    pieceDrag.lastTime = event->time;
    if (event->stylus & STYLUS_DOWN) {
        if (!pieceDrag.pressed) {
            pieceDrag = {};
            pieceDrag.pressed = 1;
            pieceDrag.lastTime = event->time;
            if (onBoard && PersonToMove() && OwnPieceAt(col, row)) {
                pieceDrag.grabbed = 1;
                pieceDrag.positionKey = hashKey;
                pieceDrag.pressCol = col;
                pieceDrag.pressRow = row;
            }
            return false;
        }
        if (!pieceDrag.grabbed) return false;
        if (!pieceDrag.active) {
            // Still on the pressed square: this may yet be a tap.
            if (onBoard && col == pieceDrag.pressCol && row == pieceDrag.pressRow) return false;
            pieceDrag.active = 1;
            ui.selected = 1;
            ui.cursorCol[0] = ui.cursorCol[1] = pieceDrag.pressCol;
            ui.cursorRow[0] = ui.cursorRow[1] = pieceDrag.pressRow;
        }
        if (pieceDrag.x != event->x || pieceDrag.y != event->y) redrawPending = 1;
        pieceDrag.x = event->x;
        pieceDrag.y = event->y;
        if (onBoard) {
            ui.cursorCol[1] = col;
            ui.cursorRow[1] = row;
        }
        return true;
    }
    const PieceDrag drag = pieceDrag;
    pieceDrag = {};
    if (!drag.active) return false;
    redrawPending = 1;
    const bool elsewhere = col != ui.cursorCol[0] || row != ui.cursorRow[0];
    // The position may have changed under the stylus (the menu was opened,
    // a game loaded): then the piece only goes back.
    const bool samePosition = drag.positionKey == hashKey && ui.selected == 1;
    if ((event->stylus & STYLUS_RELEASED) && onBoard && elsewhere && samePosition &&
        PersonToMove() && !OwnPieceAt(col, row)) {
        ui.cursorCol[1] = col;
        ui.cursorRow[1] = row;
        computerEnabled = 1;
        SelectSquare();
        return true;
    }
    // Off the board, back home, onto an own piece, or no longer the
    // person's turn: the piece goes back.
    ui.selected = 0;
    return true;
}

void MoveText(int fromCol, int fromRow, int toCol, int toRow, int pawn, char* out) {
    std::snprintf(out, 6, "%c%c%c%c%s", FileLetter(fromCol), RankDigit(fromRow), FileLetter(toCol),
                  RankDigit(toRow), pawn && (toRow == 0 || toRow == 7) ? "q" : "");
}

void SelectSquare() {
    if (TestEngineFlag(GAME_OVER)) return;
    int color = 0, index = 0;
    int occupied = SquarePiece(ActiveCol(), ActiveRow(), &color, &index);
    if (ui.gameMode == MODE_CPU_CPU) return;
    if (ui.selected != 1) {
        if (occupied && color == board.sideToMove) {
            ui.selected = 1;
            ui.cursorCol[1] = ui.cursorCol[0];
            ui.cursorRow[1] = ui.cursorRow[0];
        }
        redrawPending = 1;
        return;
    }
    if (occupied) {
        if (ui.cursorCol[1] == ui.cursorCol[0] && ui.cursorRow[1] == ui.cursorRow[0]) {
            ui.selected = 0;
            redrawPending = 1;
            return;
        }
        if (color == board.sideToMove) {
            ui.cursorCol[0] = ui.cursorCol[1];
            ui.cursorRow[0] = ui.cursorRow[1];
            redrawPending = 1;
            return;
        }
    }
    int fromColor = 0, fromIndex = -1;
    SquarePiece(ui.cursorCol[0], ui.cursorRow[0], &fromColor, &fromIndex);
    char text[8];
    MoveText(ui.cursorCol[0], ui.cursorRow[0], ui.cursorCol[1], ui.cursorRow[1],
             fromIndex == IMAGE_PAWN, text);
    // A legal promotion asks for the piece; an illegal one is refused as
    // any other move.
    const int from = ScreenSquare(ui.cursorCol[0], ui.cursorRow[0]);
    const int to = ScreenSquare(ui.cursorCol[1], ui.cursorRow[1]);
    if (text[4] && (LegalTargets(from) >> to & 1)) {
        char piece = ChoosePromotion(fromColor, ui.cursorCol[1], ui.cursorRow[1]);
        if (!piece) {
            ui.selected = 0;
            redrawPending = 1;
            return;
        }
        text[4] = piece;
    }
    if (!MayLeaveLine(text)) {
        ui.selected = 0;
        redrawPending = 1;
        return;
    }
    // A flag that fell while the player thought ends the game first.
    if (ClockTick()) {
        ui.selected = 0;
        redrawPending = 1;
        return;
    }
    messageText[0] = 0;
    GenerateLegalMoves(1);
    const MoveListEntry* legal = FindMoveInList(1, from, to, text[4] ? text[4] : ' ');
    if (!legal) {
        RefuseMove(text);
    } else if (PlayMove(legal->move, TurnSeconds(), MoveAuthor::PLAYER, text).played) {
        SetEngineFlag(MOVE_REQUESTED);
        if (!CheckGameEnd()) AnnounceCheck();
    }
    AfterGameChange();
    DrawGameScreen();
    Flip();
    ui.cursorCol[0] = ui.cursorCol[1];
    ui.cursorRow[0] = ui.cursorRow[1];
    ui.selected = 0;
    redrawPending = 1;
}

bool ComputerToMove() {
    if (!computerEnabled || TestEngineFlag(GAME_OVER) || Reviewing()) return false;
    switch (ui.gameMode) {
        case MODE_HUMAN_CPU:
            return board.sideToMove != ui.playerColor;
        case MODE_HUMAN_HUMAN:
            return false;
        default:
            return true;
    }
}

void ComputerMove() {
    if (!TestEngineFlag(MOVE_REQUESTED) || TestEngineFlag(MANUAL) || TestEngineFlag(GAME_OVER))
        return;
    if (!HoldLastMove()) return;
    // The search holds the screen still: show that it is thinking first.
    DrawGameScreen();
    DrawThinkingIndicator(0);
    Flip();
    ClockTick();
    if (TestEngineFlag(GAME_OVER)) return;
    ClockToEngine();
    const int side = board.sideToMove;
    searchStartedAt = PlatformTicks();
    searching = true;
    const SearchResult result = Think(GameLimits(side));
    searching = false;
    CountGameSearch(result);
    NoteSearchScore(side, result);
    if (result.best) PlayEngineMove(result);
    ClockChargeSearch();
    AfterGameChange(true);
    ClearEngineFlag(MOVE_REQUESTED);
    computerMoveShownAt = PlatformTicks();
    computerMoveShown = 1;
}

void PlayComputerMove() {
    if (!TestEngineFlag(MOVE_REQUESTED) || TestEngineFlag(MANUAL)) CmdGo();
    ComputerMove();
    if (!CheckGameEnd()) AnnounceCheck();
    if (ui.gameMode == MODE_CPU_CPU && !TestEngineFlag(GAME_OVER)) CmdGo();
}

bool ComputerPaused() {
    if (computerEnabled || TestEngineFlag(GAME_OVER)) return false;
    if (ui.gameMode == MODE_CPU_CPU) return true;
    return ui.gameMode == MODE_HUMAN_CPU && board.sideToMove != ui.playerColor;
}

void TogglePause() {
    computerEnabled = !computerEnabled;
    redrawPending = 1;
}

void TakeBack() {
    if (ui.gameMode == MODE_HUMAN_CPU) {
        if (historyTop <= 0)
            SetMessage("No moves to undo !");
        else
            ReviewToPly(ShownPly() - 2);
    } else if (ui.gameMode == MODE_HUMAN_HUMAN) {
        if (historyTop < 0)
            SetMessage("No moves to undo !");
        else
            ReviewToPly(ShownPly() - 1);
    }
    redrawPending = 1;
}

void ClearBoardState() {
    ui.selected = 0;
    pieceDrag = {};
    redrawPending = 1;
}

void ResignGame() {
    ClearBoardState();
    SetEngineFlag(STOP_SEARCH);
    ResignSide(ui.gameMode == MODE_HUMAN_CPU ? ui.playerColor : board.sideToMove);
}

void GameReplaced() {
    ClearBoardState();
    GameStartsOver();
    computerEnabled = 1;
    messageText[0] = 0;
    ClearGameResult();
    SetSearchDepth(ui.searchDepth);
    SetBookMode(ui.book);
    if (!CheckGameEnd()) TakeRecordedResult(pgnTags.result);
    redrawPending = 1;
}

void AfterMenu(int previousMode, int previousColor) {
    if (ui.gameMode != previousMode || ui.playerColor != previousColor) computerEnabled = 1;
    KeepGameOver();
}
