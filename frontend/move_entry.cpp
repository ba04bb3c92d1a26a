#include "frontend/move_entry.h"

#include <cstdio>

#include "frontend/board_view.h"
#include "frontend/model/game.h"
#include "frontend/model/settings.h"
#include "frontend/promotion.h"
#include "frontend/question.h"
#include "frontend/screens.h"
#include "frontend/skin_images.h"
#include "platform/platform.h"
#include "position/movegen.h"
#include "position/position.h"

PieceDrag pieceDrag = {};

static constexpr uint32_t STROKE_GAP = 300000;  // 300 ms in event time units

static int& ActiveCol() { return cursor.col[cursor.selected == 1 ? 1 : 0]; }
static int& ActiveRow() { return cursor.row[cursor.selected == 1 ? 1 : 0]; }

static bool OwnPieceAt(int col, int row) {
    int color, index;
    return SquarePiece(col, row, &color, &index) && color == board.sideToMove;
}

void CursorUp() {
    ActiveRow() = (ActiveRow() + 7) % 8;
    RequestRedraw();
}
void CursorDown() {
    ActiveRow() = (ActiveRow() + 1) % 8;
    RequestRedraw();
}
void CursorLeft() {
    ActiveCol() = (ActiveCol() + 7) % 8;
    RequestRedraw();
}
void CursorRight() {
    ActiveCol() = (ActiveCol() + 1) % 8;
    RequestRedraw();
}

bool StylusToSquare(int x, int y) {
    int col, row;
    if (!BoardPoint(x, y, &col, &row)) return false;
    if (ActiveCol() != col || ActiveRow() != row) RequestRedraw();
    ActiveCol() = col;
    ActiveRow() = row;
    return true;
}

void ClearBoardState() {
    cursor.selected = 0;
    pieceDrag = {};
    RequestRedraw();
}

// The legal move from, to with that promotion piece (castling and en
// passant carry flags a pair of squares does not show); else the bare move.
static Move LegalOrBare(int from, int to, int promotion) {
    const int count = GenerateLegalMoves(1);
    for (int i = 0; i < count; ++i) {
        const Move m = moveListStart[1][i].move;
        if (MoveFrom(m) == from && MoveTo(m) == to && MovePromotion(m) == promotion) return m;
    }
    return MakeMove(from, to) | Move(promotion) << 12;
}

Move ScreenMove(int fromCol, int fromRow, int toCol, int toRow) {
    int color = 0, index = -1;
    if (!SquarePiece(fromCol, fromRow, &color, &index)) return 0;
    const int from = ScreenSquare(fromCol, fromRow), to = ScreenSquare(toCol, toRow);
    const bool promotes = index == IMAGE_PAWN && (toRow == 0 || toRow == 7);
    return LegalOrBare(from, to, promotes ? QUEEN : 0);
}

// The move waiting for an answer (the promotion piece, leaving the line).
static Move pending = 0;
static uint64_t pendingKey = 0;

static void PutDown() {
    cursor.col[0] = cursor.col[1];
    cursor.row[0] = cursor.row[1];
    cursor.selected = 0;
    RequestRedraw();
}

static void Play(Move move) {
    PlayPersonMove(move, PlatformTicks());
    PutDown();
}

static void LeaveLineAnswered(const QuestionAnswer& answer) {
    const bool yes = answer.tapped || (answer.buttons & (BTN_X | BTN_B));
    if (yes && pendingKey == hashKey)
        Play(pending);
    else
        PutDown();
}

// In review a move other than the line's next drops the later moves: asked first.
static void PlayOrAsk(Move move) {
    const int dropped = WouldDropMoves(move);
    if (dropped == 0) {
        Play(move);
        return;
    }
    pending = move;
    pendingKey = hashKey;
    char text[48];
    std::snprintf(text, sizeof text, "Play here, drop %d later move%s?", dropped,
                  dropped == 1 ? "" : "s");
    Ask(QuestionPlace::BOARD, text, "X or tap: yes   other: no", LeaveLineAnswered);
}

static void PromotionChosen(int piece) {
    if (!piece || pendingKey != hashKey) {
        PutDown();
        return;
    }
    PlayOrAsk(LegalOrBare(MoveFrom(pending), MoveTo(pending), piece));
}

void SelectSquare() {
    if (!PersonMoves()) {
        if (ShownOver()) Tell(false, "The game is over: New game or a step back");
        return;
    }
    int color = 0, index = 0;
    const bool occupied = SquarePiece(ActiveCol(), ActiveRow(), &color, &index);
    if (cursor.selected != 1) {
        if (occupied && color == board.sideToMove) {
            cursor.selected = 1;
            cursor.col[1] = cursor.col[0];
            cursor.row[1] = cursor.row[0];
        }
        RequestRedraw();
        return;
    }
    if (occupied) {
        if (cursor.col[1] == cursor.col[0] && cursor.row[1] == cursor.row[0]) {
            cursor.selected = 0;
            RequestRedraw();
            return;
        }
        if (color == board.sideToMove) {
            cursor.col[0] = cursor.col[1];
            cursor.row[0] = cursor.row[1];
            RequestRedraw();
            return;
        }
    }
    const Move move = ScreenMove(cursor.col[0], cursor.row[0], cursor.col[1], cursor.row[1]);
    // A legal promotion asks for the piece; an illegal one is refused as
    // any other move.
    if (MovePromotion(move) && FindLegalMove(move)) {
        int fromColor = 0, fromIndex = 0;
        SquarePiece(cursor.col[0], cursor.row[0], &fromColor, &fromIndex);
        pending = move;
        pendingKey = hashKey;
        ChoosePromotion(fromColor, cursor.col[1], cursor.row[1], PromotionChosen);
        return;
    }
    PlayOrAsk(move);
}

bool StylusDrag(const InputEvent* event) {
    int col = -1, row = -1;
    const bool onBoard = BoardPoint(event->x, event->y, &col, &row);
    // Polls elsewhere (a search) may have taken the lift that ended the
    // stroke seen last: after such a gap a press is a new one.
    if (event->time - pieceDrag.lastTime > STROKE_GAP) pieceDrag.pressed = 0;
    pieceDrag.lastTime = event->time;
    if (event->stylus & STYLUS_DOWN) {
        if (!pieceDrag.pressed) {
            pieceDrag = {};
            pieceDrag.pressed = 1;
            pieceDrag.lastTime = event->time;
            if (onBoard && PersonMoves() && OwnPieceAt(col, row)) {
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
            cursor.selected = 1;
            cursor.col[0] = cursor.col[1] = pieceDrag.pressCol;
            cursor.row[0] = cursor.row[1] = pieceDrag.pressRow;
        }
        if (pieceDrag.x != event->x || pieceDrag.y != event->y) RequestRedraw();
        pieceDrag.x = event->x;
        pieceDrag.y = event->y;
        if (onBoard) {
            cursor.col[1] = col;
            cursor.row[1] = row;
        }
        return true;
    }
    const PieceDrag drag = pieceDrag;
    pieceDrag = {};
    if (!drag.active) return false;
    RequestRedraw();
    const bool elsewhere = col != cursor.col[0] || row != cursor.row[0];
    // The position may have changed under the stylus: then the piece only goes back.
    const bool samePosition = drag.positionKey == hashKey && cursor.selected == 1;
    if ((event->stylus & STYLUS_RELEASED) && onBoard && elsewhere && samePosition &&
        PersonMoves() && !OwnPieceAt(col, row)) {
        cursor.col[1] = col;
        cursor.row[1] = row;
        SelectSquare();
        return true;
    }
    // Off the board, back home, onto an own piece, or no longer the
    // person's turn: the piece goes back.
    cursor.selected = 0;
    return true;
}
