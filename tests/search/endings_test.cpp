// Bare-king and single-pawn endings, and the draw by rule.
#include <gtest/gtest.h>

#include "position/makemove.h"
#include "search/endings.h"
#include "search/evalweights.h"
#include "eval_fixture.h"
#include "search/search_state.h"

namespace {

using evaltest::FullScore;
using evaltest::Mirror;
using evaltest::SetUpPosition;

// The exact evaluators' score for fen, checking that the general evaluation
// did not run and that the position with colours exchanged scores the same:
// these evaluators are symmetric.
int EndingScore(const char* fen) {
    SetUpPosition(fen);
    const int score = FullScore();
    EXPECT_EQ(searchState.evalCount, 0) << "the general evaluation ran for " << fen;
    SetUpPosition(Mirror(fen));
    EXPECT_EQ(FullScore(), score) << Mirror(fen);
    return score;
}

TEST(PawnEnding, SquareRookPawnAndOpposition) {
    enum { LOST = -1, DRAWN = 0, WON = 1 };  // for the side to move
    static const struct {
        const char* fen;
        int outcome;
    } cases[] = {
        // Defender outside the square of the pawn: a win either way.
        {"7k/8/8/8/P7/8/8/3K4 w - -", WON},
        {"7k/8/8/8/P7/8/8/3K4 b - -", LOST},
        // A rook pawn with the defender inside the square is a draw.
        {"8/8/1k6/8/P7/8/8/3K4 w - -", DRAWN},
        {"8/8/1k6/8/P7/8/8/3K4 b - -", DRAWN},
        // King two ranks ahead of its pawn.
        {"4k3/8/4K3/8/4P3/8/8/8 w - -", WON},
        {"4k3/8/4K3/8/4P3/8/8/8 b - -", LOST},
        // King one rank ahead, defender holding the opposition when the
        // stronger side must move.
        {"8/8/4k3/8/4K3/4P3/8/8 w - -", DRAWN},
        {"8/8/4k3/8/4K3/4P3/8/8 b - -", LOST},
        // King beside the pawn, defender one rank up.
        {"8/8/6k1/3KP3/8/8/8/8 w - -", WON},
        {"8/8/6k1/3KP3/8/8/8/8 b - -", DRAWN},
        // King beside its pawn on the sixth.
        {"4k3/8/3KP3/8/8/8/8/8 w - -", WON},
        {"4k3/8/3KP3/8/8/8/8/8 b - -", DRAWN},
        // Pawn on the seventh in front of its king: winning to move, stalemate
        // otherwise.
        {"4k3/4P3/4K3/8/8/8/8/8 w - -", WON},
        {"4k3/4P3/4K3/8/8/8/8/8 b - -", DRAWN},
    };
    for (const auto& c : cases) {
        const int score = EndingScore(c.fen);
        if (c.outcome == DRAWN) {
            EXPECT_EQ(score, DRAW_SCORE) << c.fen;
        } else {
            // A won ending is worth more than the pawn.
            EXPECT_GT(c.outcome * score, pieceValue[PAWN]) << c.fen;
        }
    }

    // The pawn on a4, the strong king on its first rank.
    EXPECT_EQ(EndingScore("7k/8/8/8/P7/8/8/3K4 w - -"),
              weights.pawnEndingPasser * weights.passedPawn[3] + pieceValue[PAWN]);

    // Wins with the pawn further up, then the king further up, score more.
    const char* const wins[] = {
        "7k/8/8/8/P7/8/8/3K4 w - -",  "4k3/8/4K3/8/4P3/8/8/8 w - -", "8/8/6k1/3KP3/8/8/8/8 w - -",
        "4k3/8/3KP3/8/8/8/8/8 w - -", "4k3/4P3/4K3/8/8/8/8/8 w - -",
    };
    for (size_t i = 1; i < std::size(wins); i++)
        EXPECT_GT(EndingScore(wins[i]), EndingScore(wins[i - 1])) << wins[i];
}

TEST(LoneKing, DrivesTheKingToTheEdgeAndTheRightCorner) {
    // King against king: the side to move counts as the one driving.
    EXPECT_EQ(EndingScore("4k3/8/8/8/8/8/8/4K3 b - -"), EndingScore("4k3/8/8/8/8/8/8/4K3 w - -"));

    // Scores for White, the side with the extra material, to move.
    static const struct {
        const char* better;
        const char* worse;
    } cases[] = {
        // The lone king on the edge rather than in the centre.
        {"4k3/8/8/8/8/8/8/R3K3 w - -", "8/8/8/3k4/8/8/8/R3K3 w - -"},
        // The winning king nearer.
        {"4k3/8/4K3/8/8/8/8/R7 w - -", "4k3/8/8/8/8/8/8/R3K3 w - -"},
        // Bishop and knight: a dark bishop mates in h8 (or a1), not a8 ...
        {"7k/8/8/8/8/8/8/1NB1K3 w - -", "k7/8/8/8/8/8/8/1NB1K3 w - -"},
        // ... a light bishop in a8 (or h1).
        {"k7/8/8/8/8/8/8/1N2KB2 w - -", "7k/8/8/8/8/8/8/1N2KB2 w - -"},
    };
    for (const auto& c : cases) {
        const int better = EndingScore(c.better);
        EXPECT_GT(better, EndingScore(c.worse)) << c.better << " against " << c.worse;
        // Negated for the lone king to move.
        std::string loserToMove = c.better;
        loserToMove[loserToMove.find(" w ") + 1] = 'b';
        EXPECT_EQ(EndingScore(loserToMove.c_str()), -better) << loserToMove;
    }

    // The winning king in the centre block, against a7 as many steps from h8.
    EXPECT_EQ(
        EndingScore("7k/8/8/8/3K4/8/8/1NB5 w - -") - EndingScore("7k/K7/8/8/8/8/8/1NB5 w - -"),
        weights.bishopKnightCentralKing);
}

// The bishop-and-knight corner weight grows from the a1 and h8 corners
// towards the a8-h1 diagonal, the same along each diagonal parallel to it.
TEST(LoneKing, CornerWeightGrowsAwayFromTheMatingCorners) {
    const auto fromMatingCorners = [](int s) {
        const int d = FileOf(s) + RankOf(s);
        return d < 7 ? d : 14 - d;
    };
    for (int s = 0; s < 64; s++) {
        for (int t = 0; t < 64; t++) {
            const int a = weights.bishopKnightCorner[s];
            const int b = weights.bishopKnightCorner[t];
            if (fromMatingCorners(s) < fromMatingCorners(t)) {
                EXPECT_LT(a, b) << s << " " << t;
            } else if (fromMatingCorners(s) == fromMatingCorners(t)) {
                EXPECT_EQ(a, b) << s << " " << t;
            }
        }
    }
    EXPECT_EQ(weights.bishopKnightCorner[SquareAt("a1")], 0);
}

// historyTop and lastIrreversible set by hand: ten quiet half-moves.
TEST(DrawnByRule, InsufficientMaterial) {
    static const struct {
        const char* fen;
        int drawn;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - -", 1},
        {"1n2k3/8/8/8/8/8/8/2B1K3 w - -", 1},    // minor against minor
        {"4k3/8/8/8/8/8/8/R3K3 w - -", 0},       // 550 is one too many
        {"4k3/8/8/8/8/8/8/1N2KN2 w - -", 1},     // two knights
        {"1n2k3/8/8/8/8/8/8/1N2KN2 w - -", 1},   // two knights against a minor
        {"1n2kn2/8/8/8/8/8/8/1N2KN2 w - -", 1},  // two knights each
        {"r3k3/8/8/8/8/8/8/1N2KN2 w - -", 0},    // two knights against a rook
        {"4k3/8/8/8/8/4B3/8/2B1K3 w - -", 1},    // bishops on one colour
        {"1n2k3/8/8/8/8/4B3/8/2B1K3 w - -", 1},
        {"1n2kn2/8/8/8/8/4B3/8/2B1K3 w - -", 0},  // ... against two knights
        {"4k3/8/8/8/8/8/8/2B1KB2 w - -", 0},      // bishops on both colours
        {"4k3/8/8/8/8/8/8/1NB1K3 w - -", 0},      // bishop and knight
        {"4k3/8/8/8/8/8/4P3/4K3 w - -", 0},       // any pawn
    };
    for (const auto& c : cases) {
        for (const std::string& fen : {std::string(c.fen), Mirror(c.fen)}) {
            SetUpPosition(fen);
            historyTop = 10;
            lastIrreversible = 0;
            EXPECT_EQ(ScoredAsDraw(), c.drawn) << fen;
        }
    }
}

Move Play(int from, int to) {
    Move m = MakeMove(from, to);
    DoMove(pieceOn[from] && (board.occupiedBy[WHITE] & squareBit[from]) ? WHITE : BLACK, &m);
    return m;
}

TEST(DrawnByRule, BareKingsNeedFiveHalfMovesAfterTheCapture) {
    SetUpPosition("4k3/8/8/8/8/2n5/3K4/8 w - -");
    Play(SquareAt("d2"), SquareAt("c3"));
    EXPECT_EQ(lastIrreversible, historyTop);
    EXPECT_EQ(ScoredAsDraw(), 0);
    const char* shuffle[][2] = {
        {"e8", "e7"}, {"c3", "c4"}, {"e7", "e8"}, {"c4", "c3"}, {"e8", "e7"}};
    for (int i = 0; i < 5; i++) {
        Play(SquareAt(shuffle[i][0]), SquareAt(shuffle[i][1]));
        EXPECT_EQ(ScoredAsDraw(), i == 4 ? 1 : 0) << "after " << i + 1 << " half-moves";
    }
}

TEST(DrawnByRule, FiftyMovesWithPawnsOnTheBoard) {
    SetUpPosition("4k3/8/8/8/8/8/4P3/4K3 w - -");
    Play(SquareAt("e2"), SquareAt("e3"));
    const char* black[2][2] = {{"e8", "d8"}, {"d8", "e8"}};
    const char* white[2][2] = {{"e1", "d1"}, {"d1", "e1"}};
    for (int i = 0; i < 101; i++) {
        EXPECT_EQ(ScoredAsDraw(), 0) << i << " quiet half-moves";
        const char* const* m = (i % 2 == 0) ? black[(i / 2) % 2] : white[(i / 2) % 2];
        Play(SquareAt(m[0]), SquareAt(m[1]));
    }
    EXPECT_EQ(ScoredAsDraw(), 1);
}

}  // namespace
