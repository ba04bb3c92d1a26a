#include "frontend/promotion.h"

#include "frontend/draw.h"
#include "frontend/game_screen.h"
#include "frontend/input.h"
#include "frontend/settings.h"
#include "frontend/skin_images.h"

const char promotionLetters[PROMOTION_CHOICES + 1] = "qrbn";
int promotionChoice = 0;

static constexpr int imageOfChoice[PROMOTION_CHOICES] = {IMAGE_QUEEN, IMAGE_ROOK, IMAGE_BISHOP,
                                                         IMAGE_KNIGHT};

static int Clamp(int v, int low, int high) { return v < low ? low : v > high ? high : v; }

void PromotionBoxOrigin(int col, int row, int* x, int* y) {
    const int boardRight = BOARD_LEFT + 8 * SQUARE_SIZE;
    *x = Clamp(BOARD_LEFT + SQUARE_SIZE * col + SQUARE_SIZE / 2 - PROMOTION_BOX_WIDTH / 2,
               BOARD_LEFT, boardRight - PROMOTION_BOX_WIDTH);
    *y = Clamp(BOARD_TOP + SQUARE_SIZE * row - 1, BOARD_TOP,
               BOARD_TOP + 8 * SQUARE_SIZE - PROMOTION_BOX_HEIGHT);
}

int PromotionHit(int boxX, int boxY, int x, int y) {
    int dx = x - boxX - 1, dy = y - boxY - 1;
    if (dx < 0 || dy < 0 || dx >= PROMOTION_CHOICES * SQUARE_SIZE || dy >= SQUARE_SIZE) return -1;
    return dx / SQUARE_SIZE;
}

void DrawPromotionBox(int color, int boxX, int boxY) {
    // A dark box with a light rim, so that it does not pass for squares.
    FillRect(boxX, boxY, PROMOTION_BOX_WIDTH - 1, PROMOTION_BOX_HEIGHT - 1, MapColor(40, 40, 56));
    DrawFrame(boxX - 1, boxY - 1, PROMOTION_BOX_WIDTH + 1, PROMOTION_BOX_HEIGHT + 1,
              MapColor(255, 255, 255));
    for (int i = 0; i < PROMOTION_CHOICES; ++i) {
        int x = boxX + 1 + SQUARE_SIZE * i, y = boxY + 1;
        if (i == promotionChoice) FillRect(x, y, SQUARE_SIZE - 1, SQUARE_SIZE - 1, ui.validColor);
        DrawPiece(x, y, color, imageOfChoice[i]);
    }
    DrawFrame(boxX, boxY, PROMOTION_BOX_WIDTH - 1, PROMOTION_BOX_HEIGHT - 1, 0);
    int x = boxX + 1 + SQUARE_SIZE * promotionChoice;
    DrawFrame(x, boxY + 1, SQUARE_SIZE - 1, SQUARE_SIZE - 1, ui.selectColor);
}

char ChoosePromotion(int color, int col, int row) {
    int boxX, boxY;
    PromotionBoxOrigin(col, row, &boxX, &boxY);
    promotionChoice = 0;
    // The press that put the pawn down chooses nothing.
    WaitRelease();
    uint32_t held = 0;
    for (;;) {
        DrawGameScreen();
        DrawPromotionBox(color, boxX, boxY);
        Flip();
        InputEvent ev;
        for (;;) {
            if (quitRequested) return 0;
            PollInputIdle(&ev);
            if (ev.stylus & STYLUS_RELEASED) break;
            if (ev.buttons != held) {
                held = ev.buttons;
                if (held) break;
            }
        }
        char chosen = 0;
        if (ev.stylus & STYLUS_TAP) {
            int hit = PromotionHit(boxX, boxY, ev.x, ev.y);
            chosen = promotionLetters[hit < 0 ? 0 : hit];
        } else if (ev.stylus) {
            continue;  // a stroke that was no tap
        } else if (held & BTN_MENU) {
            break;
        } else if (held & (BTN_X | BTN_B)) {
            chosen = promotionLetters[promotionChoice];
        } else if (held & BTN_A) {
            chosen = promotionLetters[0];
        } else if (held & BTN_LEFT) {
            promotionChoice = (promotionChoice + PROMOTION_CHOICES - 1) % PROMOTION_CHOICES;
        } else if (held & BTN_RIGHT) {
            promotionChoice = (promotionChoice + 1) % PROMOTION_CHOICES;
        }
        if (chosen) {
            WaitRelease();
            return chosen;
        }
    }
    WaitRelease();
    return 0;
}
