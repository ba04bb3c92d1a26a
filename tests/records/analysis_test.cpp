// How a move is judged: the winning-chances scale, its thresholds on both
// sides of each boundary, mates as the ends of the scale, and the texts a
// review writes.
#include <gtest/gtest.h>

#include "records/analysis.h"
#include "records/review_pgn.h"
#include "search/score.h"

namespace {

// A mate for White (mate in 3 moves) and for Black, from White's view.
constexpr int WHITE_MATES = MATE_SCORE - 6;
constexpr int BLACK_MATES = -(MATE_SCORE - 4);

}  // namespace

TEST(WinningChances, FollowsTheCommonScaleWithMatesAtItsEnds) {
    EXPECT_DOUBLE_EQ(WinningChances(0), 0.0);
    EXPECT_NEAR(WinningChances(100), 0.18205, 1e-5);
    EXPECT_NEAR(WinningChances(-100), -0.18205, 1e-5);
    EXPECT_NEAR(WinningChances(800), 0.90012, 1e-5);
    EXPECT_DOUBLE_EQ(WinningChances(WHITE_MATES), 1.0);
    EXPECT_DOUBLE_EQ(WinningChances(BLACK_MATES), -1.0);
    EXPECT_DOUBLE_EQ(WinningChances(MATE_BOUND + 1), 1.0);
    EXPECT_DOUBLE_EQ(WinningChances(-MATE_BOUND - 1), -1.0);
}

TEST(ClassifyMove, JudgesTheFallOfTheMoversChancesAtEachThreshold) {
    struct Case {
        int before, after, mover;
        MoveMark mark;
    };
    const Case cases[] = {
        // White to move from equality: 54.5, 110.1 and 168.1 centipawns
        // lower its chances by 0.1, 0.2 and 0.3.
        {0, 0, WHITE, MoveMark::NONE},
        {0, -54, WHITE, MoveMark::NONE},
        {0, -55, WHITE, MoveMark::INACCURACY},
        {0, -110, WHITE, MoveMark::INACCURACY},
        {0, -111, WHITE, MoveMark::MISTAKE},
        {0, -168, WHITE, MoveMark::MISTAKE},
        {0, -169, WHITE, MoveMark::BLUNDER},
        // The same falls for Black are rises of White's score.
        {0, 54, BLACK, MoveMark::NONE},
        {0, 55, BLACK, MoveMark::INACCURACY},
        {0, 111, BLACK, MoveMark::MISTAKE},
        {0, 169, BLACK, MoveMark::BLUNDER},
        // A gain, or a fall that is the opponent's, is never marked.
        {-300, 0, WHITE, MoveMark::NONE},
        {0, -500, BLACK, MoveMark::NONE},
        // A pawn or two thrown away when already far ahead costs little;
        // three pawns from seven up are still a mistake.
        {900, 800, WHITE, MoveMark::NONE},
        {-1200, -1000, BLACK, MoveMark::NONE},
        {-700, -400, BLACK, MoveMark::MISTAKE},
        // Mates are the ends of the scale: a mate let go for 4.71 pawns is a
        // blunder, for 4.72 a mistake; a lost game stays lost.
        {WHITE_MATES, 471, WHITE, MoveMark::BLUNDER},
        {WHITE_MATES, 472, WHITE, MoveMark::MISTAKE},
        {WHITE_MATES, 900, WHITE, MoveMark::NONE},
        {WHITE_MATES, MATE_SCORE - 2, WHITE, MoveMark::NONE},
        {WHITE_MATES, BLACK_MATES, WHITE, MoveMark::BLUNDER},
        {0, BLACK_MATES, WHITE, MoveMark::BLUNDER},
        {BLACK_MATES, -MATE_SCORE + 2, WHITE, MoveMark::NONE},
        {BLACK_MATES, -900, BLACK, MoveMark::NONE},
        {BLACK_MATES, -471, BLACK, MoveMark::BLUNDER},
        {0, WHITE_MATES, BLACK, MoveMark::BLUNDER},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyMove(c.before, c.after, c.mover), c.mark)
            << c.before << " -> " << c.after << (c.mover == WHITE ? " by White" : " by Black");
}

TEST(CentipawnLoss, CountsTheMoversFallWithinTenPawnsAndNeverBelowZero) {
    struct Case {
        int before, after, mover, loss;
    };
    const Case cases[] = {
        {50, -30, WHITE, 80},
        {-30, 50, BLACK, 80},
        {0, 100, WHITE, 0},
        {WHITE_MATES, 0, WHITE, 1000},
        {0, BLACK_MATES, WHITE, 1000},
        {2500, 900, WHITE, 100},
        {WHITE_MATES, BLACK_MATES, WHITE, 2000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CentipawnLoss(c.before, c.after, c.mover), c.loss) << c.before << " " << c.after;
}

TEST(MarkOfMove, NeverMarksTheEnginesOwnChoiceNorAnUnsearchedPosition) {
    PositionReview before = {}, after = {};
    before.searched = after.searched = true;
    before.score = 0;
    after.score = -400;
    const Move best = MakeMove(12, 28), other = MakeMove(11, 27);
    before.best = best;
    EXPECT_EQ(MarkOfMove(before, after, other, WHITE), MoveMark::BLUNDER);
    // The search of the next position saw more than that of the first.
    EXPECT_EQ(MarkOfMove(before, after, best, WHITE), MoveMark::NONE);
    after.searched = false;
    EXPECT_EQ(MarkOfMove(before, after, other, WHITE), MoveMark::NONE);
}

TEST(EvalText, WritesPawnsWithTwoDecimalsOrAMateInMoves) {
    struct Case {
        int score;
        const char* text;
    };
    const Case cases[] = {
        {35, "0.35"},     {-120, "-1.20"},     {-5, "-0.05"},        {0, "0.00"},
        {1234, "12.34"},  {WHITE_MATES, "#3"}, {BLACK_MATES, "#-2"}, {MATE_SCORE - 2, "#1"},
        {MATE_SCORE, ""}, {-MATE_SCORE, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(EvalText(c.score), c.text) << c.score;
}
