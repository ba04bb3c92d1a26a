/*
 * Runs the promotion chooser as an overlay screen. ChoosePromotion stores the pawn's colour, the
 * callback and the box origin in the file-static chooser, resets the highlighted choice and the
 * button repeat, then pushes promotionScreen. PromotionInput either moves promotionChoice and asks
 * for a redraw or ends through Finish. DrawPromotionBox paints the four pieces in the order of
 * promotionPieces, with the current choice filled and framed.
 */
#include "frontend/promotion.h"

#include "frontend/board_view.h"
#include "frontend/draw.h"
#include "frontend/input.h"
#include "frontend/screens.h"
#include "frontend/skin_images.h"
#include "position/position.h"

const int promotionPieces[PROMOTION_CHOICES] = {QUEEN, ROOK, BISHOP, KNIGHT};
int promotionChoice = 0;

// This has the same order as promotionPieces, so cell i draws the piece that choosing it returns.
static constexpr int imageOfChoice[PROMOTION_CHOICES] = {IMAGE_QUEEN, IMAGE_ROOK, IMAGE_BISHOP,
                                                         IMAGE_KNIGHT};

namespace {

struct Chooser {
    int color;
    int boxX, boxY;
    void (*chosen)(int piece);
};

}  // namespace

static Chooser chooser = {};

static int Clamp(int v, int low, int high) { return v < low ? low : v > high ? high : v; }

void PromotionBoxOrigin(int col, int row, int* x, int* y) {
    const int boardRight = BOARD_LEFT + 8 * SQUARE_SIZE;
    *x = Clamp(BOARD_LEFT + SQUARE_SIZE * col + SQUARE_SIZE / 2 - PROMOTION_BOX_WIDTH / 2,
               BOARD_LEFT, boardRight - PROMOTION_BOX_WIDTH);
    *y = Clamp(BOARD_TOP + SQUARE_SIZE * row - 1, BOARD_TOP,
               BOARD_TOP + 8 * SQUARE_SIZE - PROMOTION_BOX_HEIGHT);
}

int PromotionHit(int boxX, int boxY, int x, int y) {
    // Offsets are measured inside the one-pixel rim; a point on the rim or past the last cell
    // gives -1.
    int dx = x - boxX - 1, dy = y - boxY - 1;
    if (dx < 0 || dy < 0 || dx >= PROMOTION_CHOICES * SQUARE_SIZE || dy >= SQUARE_SIZE) return -1;
    return dx / SQUARE_SIZE;
}

static void DrawPromotionBox() {
    const int boxX = chooser.boxX, boxY = chooser.boxY;
    // A dark box with a light rim, so that it does not pass for squares.
    FillRect(boxX, boxY, PROMOTION_BOX_WIDTH - 1, PROMOTION_BOX_HEIGHT - 1, MapColor(40, 40, 56));
    DrawFrame(boxX - 1, boxY - 1, PROMOTION_BOX_WIDTH + 1, PROMOTION_BOX_HEIGHT + 1,
              MapColor(255, 255, 255));
    for (int i = 0; i < PROMOTION_CHOICES; ++i) {
        int x = boxX + 1 + SQUARE_SIZE * i, y = boxY + 1;
        if (i == promotionChoice)
            FillRect(x, y, SQUARE_SIZE - 1, SQUARE_SIZE - 1, uint32_t(skin.validColor));
        DrawPiece(x, y, chooser.color, imageOfChoice[i]);
    }
    // The black frame is drawn after the pieces, so the cell images cannot cover it.
    DrawFrame(boxX, boxY, PROMOTION_BOX_WIDTH - 1, PROMOTION_BOX_HEIGHT - 1, 0);
    int x = boxX + 1 + SQUARE_SIZE * promotionChoice;
    DrawFrame(x, boxY + 1, SQUARE_SIZE - 1, SQUARE_SIZE - 1, uint32_t(skin.selectColor));
}

// The callback is read first and the box closed before it runs, so whatever the callback opens,
// such as a question, lands above the board rather than under the box.
static void Finish(int piece) {
    auto chosen = chooser.chosen;
    CloseScreen();
    if (chosen) chosen(piece);
}

static ButtonRepeat repeat = {};

static void PromotionInput(const InputEvent& ev) {
    if (ev.stylus & STYLUS_TAP) {
        const int hit = PromotionHit(chooser.boxX, chooser.boxY, ev.x, ev.y);
        // A tap outside the box gives -1, which takes index 0, the queen.
        Finish(promotionPieces[hit < 0 ? 0 : hit]);
        return;
    }
    if (ev.stylus) return;  // a stroke that is no tap
    if (!RepeatAct(&repeat, ev.buttons, ev.time, MENU_REPEAT)) return;
    const uint32_t b = ev.buttons;
    if (b & BTN_MENU) {
        Finish(0);
    } else if (b & (BTN_X | BTN_B)) {
        Finish(promotionPieces[promotionChoice]);
    } else if (b & BTN_A) {
        Finish(QUEEN);
    } else if (b & BTN_LEFT) {
        // Adding PROMOTION_CHOICES - 1 keeps the index non-negative: from 0 it wraps to 3.
        promotionChoice = (promotionChoice + PROMOTION_CHOICES - 1) % PROMOTION_CHOICES;
        RequestRedraw();
    } else if (b & BTN_RIGHT) {
        promotionChoice = (promotionChoice + 1) % PROMOTION_CHOICES;
        RequestRedraw();
    }
}

static const Screen promotionScreen = {"promotion", PromotionInput, DrawPromotionBox, true};

void ChoosePromotion(int color, int col, int row, void (*chosen)(int piece)) {
    chooser.color = color;
    chooser.chosen = chosen;
    PromotionBoxOrigin(col, row, &chooser.boxX, &chooser.boxY);
    promotionChoice = 0;
    repeat = {};
    OpenScreen(&promotionScreen);
}
