// Bare-king and single-pawn endings, and the draw by rule.
#include <gtest/gtest.h>

#include "position/makemove.h"
#include "search/endings.h"
#include "eval_fixture.h"
#include "search/search_state.h"

namespace {

using evaltest::FullScore;
using evaltest::Mirror;
using evaltest::SetUpPosition;

struct Scored {
    const char* fen;
    int score;  // for the side to move
};

// Each position is also checked with colours exchanged: these evaluators are
// symmetric.
void ExpectScores(const Scored* cases, size_t n) {
    for (size_t i = 0; i < n; i++) {
        SetUpPosition(cases[i].fen);
        EXPECT_EQ(FullScore(), cases[i].score) << cases[i].fen;
        EXPECT_EQ(searchState.evalCount, 0) << "the general evaluation ran for " << cases[i].fen;
        SetUpPosition(Mirror(cases[i].fen));
        EXPECT_EQ(FullScore(), cases[i].score) << Mirror(cases[i].fen);
    }
}

TEST(PawnEnding, SquareRookPawnAndOpposition) {
    static const Scored cases[] = {
        // Defender outside the square of the pawn: a win either way.
        {"7k/8/8/8/P7/8/8/3K4 w - -", 2 * 120 + 100 + 4 * 0},
        {"7k/8/8/8/P7/8/8/3K4 b - -", -340},
        // A rook pawn with the defender inside the square is a draw.
        {"8/8/1k6/8/P7/8/8/3K4 w - -", 0},
        {"8/8/1k6/8/P7/8/8/3K4 b - -", 0},
        // King two ranks ahead of its pawn.
        {"4k3/8/4K3/8/4P3/8/8/8 w - -", 2 * 120 + 100 + 4 * 5},
        {"4k3/8/4K3/8/4P3/8/8/8 b - -", -360},
        // King one rank ahead, defender holding the opposition when the
        // stronger side must move.
        {"8/8/4k3/8/4K3/4P3/8/8 w - -", 0},
        {"8/8/4k3/8/4K3/4P3/8/8 b - -", -(2 * 48 + 100 + 4 * 3)},
        // King beside the pawn, defender one rank up.
        {"8/8/6k1/3KP3/8/8/8/8 w - -", 2 * 144 + 100 + 4 * 4},
        {"8/8/6k1/3KP3/8/8/8/8 b - -", 0},
        // King beside its pawn on the sixth.
        {"4k3/8/3KP3/8/8/8/8/8 w - -", 2 * 192 + 100 + 4 * 5},
        {"4k3/8/3KP3/8/8/8/8/8 b - -", 0},
        // Pawn on the seventh in front of its king: winning to move, stalemate
        // otherwise.
        {"4k3/4P3/4K3/8/8/8/8/8 w - -", 2 * 240 + 100 + 4 * 5},
        {"4k3/4P3/4K3/8/8/8/8/8 b - -", 0},
    };
    ExpectScores(cases, std::size(cases));
}

TEST(LoneKing, DrivesTheKingToTheEdgeAndTheRightCorner) {
    static const Scored cases[] = {
        // King against king: the side to move counts as the one driving.
        {"4k3/8/8/8/8/8/8/4K3 w - -", 150 - 6 * 7 - 18},
        {"4k3/8/8/8/8/8/8/4K3 b - -", 90},
        // Rook against a king in the corner region and in the centre, with
        // the score negated for the defender.
        {"4k3/8/8/8/8/8/8/R3K3 w - -", 550 + 90},
        {"4k3/8/8/8/8/8/8/R3K3 b - -", -640},
        {"8/8/8/3k4/8/8/8/R3K3 w - -", 550 + 150 - 6 * 5 - 48},
        {"8/8/8/3k4/8/8/8/R3K3 b - -", -622},
        // Bishop and knight: a dark bishop mates in h8 (or a1), not a8.
        {"k7/8/8/8/8/8/8/1NB1K3 w - -", 700 + 300 - 66 - 70 - 0 - 8 - 9},
        {"k7/8/8/8/8/8/8/1NB1K3 b - -", -847},
        {"7k/8/8/8/8/8/8/1NB1K3 w - -", 700 + 300 - 60 - 0 - 0 - 13 - 12},
        // A light bishop mates in a8 (or h1).
        {"7k/8/8/8/8/8/8/1N2KB2 w - -", 700 + 300 - 60 - 70 - 0 - 13 - 9},
        {"k7/8/8/8/8/8/8/1N2KB2 w - -", 700 + 300 - 66 - 0 - 0 - 8 - 12},
        // The attacking king in the centre block earns 20.
        {"7k/8/8/8/3K4/8/8/1NB5 w - -", 700 + 300 - 48 - 0 - 0 - 13 - 12 + 20},
    };
    ExpectScores(cases, std::size(cases));
}

TEST(LoneKing, CornerTableFollowsItsFormula) {
    for (int s = 0; s < 64; s++) {
        int diagonal = FileOf(s) + RankOf(s) - 7;
        EXPECT_EQ(bishopKnightCorner[s], 10 * (7 - (diagonal < 0 ? -diagonal : diagonal))) << s;
    }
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
            EXPECT_EQ(IsDrawnByRule(), c.drawn) << fen;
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
    EXPECT_EQ(IsDrawnByRule(), 0);
    const char* shuffle[][2] = {
        {"e8", "e7"}, {"c3", "c4"}, {"e7", "e8"}, {"c4", "c3"}, {"e8", "e7"}};
    for (int i = 0; i < 5; i++) {
        Play(SquareAt(shuffle[i][0]), SquareAt(shuffle[i][1]));
        EXPECT_EQ(IsDrawnByRule(), i == 4 ? 1 : 0) << "after " << i + 1 << " half-moves";
    }
}

TEST(DrawnByRule, FiftyMovesWithPawnsOnTheBoard) {
    SetUpPosition("4k3/8/8/8/8/8/4P3/4K3 w - -");
    Play(SquareAt("e2"), SquareAt("e3"));
    const char* black[2][2] = {{"e8", "d8"}, {"d8", "e8"}};
    const char* white[2][2] = {{"e1", "d1"}, {"d1", "e1"}};
    for (int i = 0; i < 101; i++) {
        EXPECT_EQ(IsDrawnByRule(), 0) << i << " quiet half-moves";
        const char* const* m = (i % 2 == 0) ? black[(i / 2) % 2] : white[(i / 2) % 2];
        Play(SquareAt(m[0]), SquareAt(m[1]));
    }
    EXPECT_EQ(IsDrawnByRule(), 1);
}

}  // namespace
