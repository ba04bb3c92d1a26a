#include "records/analysis.h"

#include <cmath>
#include <cstdio>

#include "position/attacks.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "search/driver.h"
#include "search/score.h"

// The scale's slope: a score of about +300 gives the side to move some
// three chances in four.
constexpr double CHANCES_SLOPE = 0.00368208;

double WinningChances(int score) {
    if (IsMateScore(score)) return score > 0 ? 1.0 : -1.0;
    return 2.0 / (1.0 + std::exp(-CHANCES_SLOPE * score)) - 1.0;
}

static int ForMover(int whiteScore, int mover) { return mover == WHITE ? whiteScore : -whiteScore; }

MoveMark ClassifyMove(int whiteBefore, int whiteAfter, int mover) {
    double loss =
        WinningChances(ForMover(whiteBefore, mover)) - WinningChances(ForMover(whiteAfter, mover));
    // A hair below each threshold, so that a loss the formula puts exactly
    // on one (from mate to a score of the other end) is not lost to rounding.
    constexpr double EPSILON = 1e-9;
    if (loss >= BLUNDER_LOSS - EPSILON) return MoveMark::BLUNDER;
    if (loss >= MISTAKE_LOSS - EPSILON) return MoveMark::MISTAKE;
    if (loss >= INACCURACY_LOSS - EPSILON) return MoveMark::INACCURACY;
    return MoveMark::NONE;
}

static int Capped(int score) {
    if (score > CENTIPAWN_LOSS_CAP) return CENTIPAWN_LOSS_CAP;
    if (score < -CENTIPAWN_LOSS_CAP) return -CENTIPAWN_LOSS_CAP;
    return score;
}

int CentipawnLoss(int whiteBefore, int whiteAfter, int mover) {
    int loss = Capped(ForMover(whiteBefore, mover)) - Capped(ForMover(whiteAfter, mover));
    return loss > 0 ? loss : 0;
}

// The search's last line for its best move, kept by the thinking hook
// while ReviewPosition runs.
static ThinkingLine lastLine;
static bool lineSeen = false;

static void KeepLine(const ThinkingLine& line) {
    if (line.multiPv != 1 || line.pvLength == 0) return;
    if (line.kind != ThinkingKind::ITERATION && line.kind != ThinkingKind::NEW_BEST) return;
    lastLine = line;
    lineSeen = true;
}

static void KeepLineMoves(PositionReview& r) {
    if (lineSeen && lastLine.pv[0] == r.best) {
        int n = lastLine.pvLength < REVIEW_LINE_MOVES ? lastLine.pvLength : REVIEW_LINE_MOVES;
        for (int i = 0; i < n; ++i) {
            r.line[i] = lastLine.pv[i];
            std::snprintf(r.lineSan[i], SAN_SIZE, "%s", lastLine.pvSan[i]);
        }
        r.lineLength = n;
        return;
    }
    // A helper's deeper result, or a line never shown: the move alone.
    GenerateLegalMoves(1);
    r.line[0] = r.best;
    std::snprintf(r.lineSan[0], SAN_SIZE, "%s", MoveToSan(r.best, 1));
    r.lineLength = 1;
}

PositionReview ReviewPosition(const SearchLimits& given) {
    PositionReview r = {};
    const int side = board.sideToMove;
    if (GenerateLegalMoves(1) == 0) {
        r.searched = true;
        r.terminal = true;
        r.score = InCheck(side) ? (side == WHITE ? -MATE_SCORE : MATE_SCORE) : DRAW_SCORE;
        return r;
    }
    SearchLimits limits = given;
    limits.book = false;
    limits.multiPv = 1;
    limits.post = true;  // the line comes through the thinking hook
    void (*keptHook)(const ThinkingLine&) = thinkingHook;
    thinkingHook = KeepLine;
    lineSeen = false;
    SearchResult result = Think(limits);
    thinkingHook = keptHook;
    if (!result.best) return r;  // no room to search
    int score = result.scoreKnown ? result.score : lineSeen ? lastLine.score : DRAW_SCORE;
    r.searched = result.scoreKnown || lineSeen;
    r.score = side == WHITE ? score : -score;
    r.depth = result.depth;
    r.best = result.best;
    KeepLineMoves(r);
    return r;
}

MoveMark MarkOfMove(const PositionReview& before, const PositionReview& after, Move played,
                    int mover) {
    if (!before.searched || !after.searched) return MoveMark::NONE;
    if ((played & MOVE_KEY_MASK) == (before.best & MOVE_KEY_MASK)) return MoveMark::NONE;
    return ClassifyMove(before.score, after.score, mover);
}

void CountMove(SideTally& tally, const PositionReview& before, const PositionReview& after,
               Move played, int mover) {
    if (!before.searched || !after.searched) return;
    ++tally.moves;
    ++tally.marks[int(MarkOfMove(before, after, played, mover))];
    if ((played & MOVE_KEY_MASK) != (before.best & MOVE_KEY_MASK))
        tally.centipawnLossSum += CentipawnLoss(before.score, after.score, mover);
}

void TallyGame(const GameReview& review, SideTally tally[2]) {
    tally[WHITE] = SideTally{};
    tally[BLACK] = SideTally{};
    for (int i = 0; i + 1 < review.count && i <= historyTop; ++i)
        CountMove(tally[MoverAt(i)], review.at[i], review.at[i + 1], gameHistory[i].move,
                  MoverAt(i));
}
