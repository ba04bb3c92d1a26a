/*
 * Keeps two scores and picks one to show. The first is the last search's score, stored from the
 * searching side's view and turned to White's view on request. The second is a hint's score, tied
 * to the hash key of the position it searched. ShownScore prefers the hint's score while the board
 * still has that key, and otherwise uses the score stored with the last shown move of the game
 * line. ScoreText formats the score and DrawEvaluation draws it in a box beside the board.
 */
#include "frontend/evaluation.h"

#include <cstdio>
#include <cstdlib>

#include "frontend/draw.h"
#include "frontend/game_line.h"
#include "frontend/settings.h"
#include "position/position.h"
#include "search/driver.h"
#include "search/score.h"
#include "search/search.h"
#include "search/search_state.h"

static constexpr int EVAL_LEFT = 281, EVAL_TOP = 113, EVAL_WIDTH = 38, EVAL_HEIGHT = 14;
static constexpr int32_t CENTIPAWNS = 100;
// Beyond this many pawns the figure would not fit: it is shown capped.
static constexpr int32_t SHOWN_SCORE_LIMIT = 9999;

static int32_t searchScore = NO_SCORE;
static int searchSide = WHITE;
// The score a hint found, for the position it searched.
static int32_t positionScore = NO_SCORE;
static uint64_t positionKey = 0;

void NoteSearchScore(int side) {
    // A book move has no search score, so none is kept.
    searchScore = bookMoveFound ? NO_SCORE : searchState.previousScore;
    searchSide = side;
}

bool SearchScore(int32_t* white) {
    if (searchScore == NO_SCORE) return false;
    *white = searchSide == WHITE ? searchScore : -searchScore;
    return true;
}

void KeepPositionScore(int32_t white) {
    positionScore = white;
    positionKey = hashKey;
}

void ForgetPositionScore() {
    positionScore = NO_SCORE;
    searchScore = NO_SCORE;
}

bool ShownScore(int32_t* white) {
    // The key check drops the hint's score as soon as the position on the board differs from the
    // one searched.
    if (positionScore != NO_SCORE && positionKey == hashKey) {
        *white = positionScore;
        return true;
    }
    // The score of the last move on the board, when the engine made it.
    const int last = ShownPly() - 1;
    if (last >= 0 && last < lineLength && gameLine[last].score != NO_SCORE) {
        *white = gameLine[last].score;
        return true;
    }
    return false;
}

void ScoreText(int32_t white, char* out, int size) {
    const int32_t size_ = std::abs(white);
    const char sign = white > 0 ? '+' : white < 0 ? '-' : ' ';
    if (size_ > MATE_BOUND) {
        // Plies to the mate, counted from the position searched.
        int32_t moves = (MATE_SCORE - size_ + 1) / 2;
        if (moves < 1) moves = 1;
        std::snprintf(out, size, "%cM%d", sign, moves);
        return;
    }
    const int32_t shown = size_ > SHOWN_SCORE_LIMIT ? SHOWN_SCORE_LIMIT : size_;
    if (white == 0)
        std::snprintf(out, size, "0.00");
    else if (shown >= 10 * CENTIPAWNS)
        std::snprintf(out, size, "%c%d.%d", sign, shown / CENTIPAWNS, shown % CENTIPAWNS / 10);
    else
        std::snprintf(out, size, "%c%d.%02d", sign, shown / CENTIPAWNS, shown % CENTIPAWNS);
}

void DrawEvaluation() {
    if (!ui.showEvaluation) return;
    int32_t white;
    if (!ShownScore(&white)) return;
    char text[16];
    ScoreText(white, text, sizeof text);
    const uint32_t black = MapColor(0, 0, 0), light = MapColor(255, 255, 255);
    FillRect(EVAL_LEFT, EVAL_TOP, EVAL_WIDTH, EVAL_HEIGHT, black);
    DrawFrame(EVAL_LEFT, EVAL_TOP, EVAL_WIDTH, EVAL_HEIGHT, ui.lastColor);
    int width = 0;
    while (text[width]) ++width;
    // Centres the text using a 6-pixel glyph width: "+0.35" is 30 pixels wide, so it starts 4
    // pixels into the 38-pixel box.
    DrawText(EVAL_LEFT + (EVAL_WIDTH - 6 * width) / 2, EVAL_TOP + 2, text, light);
}
