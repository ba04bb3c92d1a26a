/*
 * Checks the bitboard attack queries against slow references that walk the board square by square.
 * Walk follows step lists from a square, PlainAttacks picks the steps for whatever stands there,
 * ReferenceAttackers tries all 64 squares as attackers of one square, and ReferenceXray lets
 * sliders see through friendly sliders on their own kind of line. Every square is compared after
 * each ply of seeded random games from four starts.
 */
#include <gtest/gtest.h>

#include <random>

#include "position/attacks.h"
#include "position/makemove.h"
#include "tests/support/engine_setup.h"

namespace {

// Square-by-square reference answers, walked on the board grid, for the
// bitboard attack queries.

constexpr int DIAGONAL_STEPS[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
// Each step is a (file, rank) offset.
constexpr int STRAIGHT_STEPS[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
constexpr int KNIGHT_STEPS[8][2] = {{1, 2},   {2, 1},   {2, -1}, {1, -2},
                                    {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};

// Gives -1 for an empty square, which matches neither WHITE nor BLACK.
int ColourAt(int s) {
    if (board.occupiedBy[WHITE] & squareBit[s]) return WHITE;
    if (board.occupiedBy[BLACK] & squareBit[s]) return BLACK;
    return -1;
}

bool OnBoard(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

// Squares along the given steps from s; a ray stops at the first man unless
// see(square) lets it pass.
template <typename See>
Bitboard Walk(int s, const int (*steps)[2], int count, bool slides, See see) {
    Bitboard out = 0;
    for (int i = 0; i < count; ++i) {
        // s % 8 is the file and s / 8 the rank; for example s = 0 with step {1, 2} lands on file
        // 1, rank 2, square 17.
        int f = s % 8 + steps[i][0], r = s / 8 + steps[i][1];
        while (OnBoard(f, r)) {
            int q = r * 8 + f;
            out |= squareBit[q];
            // The blocking square is added before the ray stops, so a slider attacks the first man
            // it meets of either colour; a non-slider takes only the first step, and see is asked
            // only about occupied squares.
            if (!slides || (pieceOn[q] != EMPTY && !see(q))) break;
            f += steps[i][0];
            r += steps[i][1];
        }
    }
    return out;
}

Bitboard PlainAttacks(int q) {
    auto none = [](int) { return false; };
    int colour = ColourAt(q);
    switch (pieceOn[q]) {
        case PAWN: {
            // A pawn attacks only the two diagonal squares ahead of it, a rank up for white and
            // down for black; its pushes are not attacks.
            int forward = colour == WHITE ? 1 : -1;
            const int steps[2][2] = {{1, forward}, {-1, forward}};
            return Walk(q, steps, 2, false, none);
        }
        case KNIGHT:
            return Walk(q, KNIGHT_STEPS, 8, false, none);
        case BISHOP:
            return Walk(q, DIAGONAL_STEPS, 4, true, none);
        case ROOK:
            return Walk(q, STRAIGHT_STEPS, 4, true, none);
        case QUEEN:
            return Walk(q, DIAGONAL_STEPS, 4, true, none) | Walk(q, STRAIGHT_STEPS, 4, true, none);
        case KING:
            // The king uses the queen's eight directions, one step each.
            return Walk(q, DIAGONAL_STEPS, 4, false, none) |
                   Walk(q, STRAIGHT_STEPS, 4, false, none);
        default:
            return 0;
    }
}

Bitboard ReferenceAttackers(int s, int c) {
    Bitboard out = 0;
    for (int q = 0; q < 64; ++q)
        if (ColourAt(q) == c && (PlainAttacks(q) & squareBit[s])) out |= squareBit[q];
    return out;
}

// Sliders look through their own colour's sliders of the same line kind.
Bitboard ReferenceXray(int q) {
    int c = ColourAt(q);
    auto diagonalSee = [c](int t) {
        return ColourAt(t) == c && (pieceOn[t] == BISHOP || pieceOn[t] == QUEEN);
    };
    auto straightSee = [c](int t) {
        return ColourAt(t) == c && (pieceOn[t] == ROOK || pieceOn[t] == QUEEN);
    };
    Bitboard out = 0;
    if (pieceOn[q] == BISHOP || pieceOn[q] == QUEEN)
        out |= Walk(q, DIAGONAL_STEPS, 4, true, diagonalSee);
    if (pieceOn[q] == ROOK || pieceOn[q] == QUEEN)
        out |= Walk(q, STRAIGHT_STEPS, 4, true, straightSee);
    // A non-slider has no x-ray, so it gets its plain attacks.
    if (pieceOn[q] != BISHOP && pieceOn[q] != ROOK && pieceOn[q] != QUEEN) out = PlainAttacks(q);
    return out;
}

// Positions full of lined-up sliders of both colours, then random play.
TEST(AttackQueries, AgreeWithTheBoardWalkAlongRandomGames) {
    // A fixed seed makes the games the same on every run, so a failure can be replayed.
    std::mt19937 random(17);
    const char* starts[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "1q1r1rk1/1b3pbp/p2p2p1/1p6/3BP3/1B3Q2/PPP2PPP/3RR1K1 w - -",
        "4k3/8/1b6/2q5/8/4Q3/5B2/1R1RK3 w - -",
    };
    for (const char* fen : starts) {
        ASSERT_TRUE(LoadFen(fen));
        for (int ply = 0; ply < 60; ++ply) {
            for (int s = 0; s < 64; ++s) {
                ASSERT_EQ(AttackersOfBoth(s),
                          ReferenceAttackers(s, WHITE) | ReferenceAttackers(s, BLACK))
                    << fen << " ply " << ply << " sq " << s;
                for (int c = WHITE; c <= BLACK; ++c) {
                    Bitboard expected = ReferenceAttackers(s, c);
                    ASSERT_EQ(AttackersOf(s, c), expected) << fen << " ply " << ply << " sq " << s;
                    // IsSquareAttacked only has to agree on whether any attacker exists.
                    ASSERT_EQ(IsSquareAttacked(s, c) != 0, expected != 0) << fen << " sq " << s;
                }
                // X-rays are asked only of occupied squares, with the piece's own colour.
                if (pieceOn[s] != EMPTY) {
                    ASSERT_EQ(XrayPieceAttacks(s, ColourAt(s)), ReferenceXray(s))
                        << fen << " ply " << ply << " sq " << s;
                }
            }
            std::vector<Move> legal = LegalMoves();
            // Mate or stalemate ends the game early.
            if (legal.empty()) break;
            Move m = legal[random() % legal.size()];
            DoMove(board.sideToMove, &m);
        }
    }
}

}  // namespace
