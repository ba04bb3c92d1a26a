#include "frontend/move_entry.h"

#include <cstdio>

#include "commands/dispatch.h"
#include "frontend/draw.h"
#include "frontend/game_end.h"
#include "frontend/game_screen.h"
#include "frontend/main_loop.h"
#include "frontend/settings.h"
#include "frontend/skin_images.h"
#include "position/position.h"
#include "records/pgn.h"
#include "search/driver.h"
#include "search/flags.h"
#include "search/hooks.h"

namespace {

int& ActiveCol() { return ui.cursorCol[ui.selected == 1 ? 1 : 0]; }
int& ActiveRow() { return ui.cursorRow[ui.selected == 1 ? 1 : 0]; }

char FileLetter(int col) { return static_cast<char>(ui.sideColor == 0 ? 'a' + col : 'h' - col); }
char RankDigit(int row) { return static_cast<char>(ui.sideColor == 0 ? '8' - row : '1' + row); }

}  // namespace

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

int StylusToSquare(int x, int y) {
    if (x < BOARD_LEFT || x > BOARD_LEFT + 8 * SQUARE_SIZE - 1 || y < BOARD_TOP ||
        y > BOARD_TOP + 8 * SQUARE_SIZE - 1)
        return 0;
    ActiveCol() = (x - BOARD_LEFT) / SQUARE_SIZE;
    ActiveRow() = (y - BOARD_TOP) / SQUARE_SIZE;
    redrawPending = 1;
    return 1;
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
    MoveText(ui.cursorCol[0], ui.cursorRow[0], ui.cursorCol[1], ui.cursorRow[1],
             fromIndex == IMAGE_PAWN, inputstr);
    messageText[0] = 0;
    if (parse_input() == 0) CheckGameEnd();
    DrawGameScreen();
    Flip();
    ui.cursorCol[0] = ui.cursorCol[1];
    ui.cursorRow[0] = ui.cursorRow[1];
    ui.selected = 0;
    redrawPending = 1;
}

int ComputerToMove() {
    if (!computerEnabled || TestEngineFlag(GAME_OVER)) return 0;
    switch (ui.gameMode) {
        case MODE_HUMAN_CPU:
            return board.sideToMove != ui.playerColor;
        case MODE_HUMAN_HUMAN:
            return 0;
        default:
            return 1;
    }
}

void ComputerMove() {
    if (TestEngineFlag(MOVE_REQUESTED) && !TestEngineFlag(MANUAL) && !TestEngineFlag(GAME_OVER)) {
        Iterate();
        ClearEngineFlag(MOVE_REQUESTED);
    }
}

void PlayComputerMove() {
    if (!TestEngineFlag(MOVE_REQUESTED) || TestEngineFlag(MANUAL)) CmdGo();
    ComputerMove();
    CheckGameEnd();
    if (ui.gameMode == MODE_CPU_CPU && !TestEngineFlag(GAME_OVER)) CmdGo();
}

int ComputerPaused() {
    if (computerEnabled || TestEngineFlag(GAME_OVER)) return 0;
    if (ui.gameMode == MODE_CPU_CPU) return 1;
    return ui.gameMode == MODE_HUMAN_CPU && board.sideToMove != ui.playerColor;
}

void TogglePause() {
    computerEnabled = !computerEnabled;
    redrawPending = 1;
}

void TakeBack() {
    const int before = historyTop;
    if (ui.gameMode == MODE_HUMAN_CPU) {
        if (historyTop <= 0) {
            SetMessage("No moves to undo !");
        } else {
            CmdUndo();
            CmdUndo();
        }
    } else if (ui.gameMode == MODE_HUMAN_HUMAN) {
        CmdUndo();
    }
    if (historyTop != before) {
        // The old comment spoke of a move that is gone, or of the end.
        messageText[0] = 0;
        ClearGameResult();
        CheckGameEnd();
    }
    redrawPending = 1;
}

void ResignGame() {
    SetEngineFlag(STOP_SEARCH);
    ResignSide(ui.gameMode == MODE_HUMAN_CPU ? ui.playerColor : board.sideToMove);
    SetEngineFlag(GAME_OVER);
}

void GameReplaced() {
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
