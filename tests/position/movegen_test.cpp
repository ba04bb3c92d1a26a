/*
 * Checks move generation: perft leaf counts, the order of the generated list, which generator
 * yields promotions, that captures and quiet moves split the full list, en passant and castling,
 * check evasions, the legality filter and IsMoveValid. Generators append to the ply-1 list, which
 * starts at moveListStart[1], and leave its end in moveListStart[2], so each use first sets
 * moveListStart[2] back to moveListStart[1]. Several tests compare against LegalMoves along seeded
 * random games.
 */
#include <gtest/gtest.h>

#include <random>

#include "commands/perft.h"
#include "position/attacks.h"
#include "position/makemove.h"
#include "position/notation.h"
#include "tests/support/engine_setup.h"

namespace {

const char* const KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -";
const char* const START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

// Turns move words into coordinate text, so failures print readable lists.
std::vector<std::string> Texts(const std::vector<Move>& moves) {
    std::vector<std::string> out;
    for (Move m : moves) out.push_back(MoveToCoordinates(m));
    return out;
}

TEST(MoveGeneration, PerftCounts) {
    struct Case {
        const char* fen;
        int depth;
        uint64_t leaves;
    } cases[] = {
        {START, 1, 20},
        {START, 3, 8902},
        {START, 4, 197281},
        {KIWIPETE, 1, 48},
        {KIWIPETE, 2, 2039},
        {KIWIPETE, 3, 97862},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 3, 2812},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 5, 674624},
        {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -", 4, 422333},
        {"r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ -", 4, 422333},
        {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -", 3, 62379},
        {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -", 3, 89890},
        // En passant that would expose the king along the rank.
        {"8/8/8/KPp4r/8/8/8/7k w - c6", 1, 4},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(LoadFen(c.fen)) << c.fen;
        EXPECT_EQ(Perft(c.depth, 1), c.leaves) << c.fen << " depth " << c.depth;
    }
}

TEST(MoveGeneration, FixedOrderInTheInitialPosition) {
    StartEngine();
    // Without this reset, the new moves would be appended after whatever an earlier generation
    // left.
    moveListStart[2] = moveListStart[1];
    GenerateAllMoves(1);
    // Knight moves come first, then every single push, then every double push, each group running
    // from the a-file to the h-file.
    std::vector<std::string> expected = {"b1a3", "b1c3", "g1f3", "g1h3", "a2a3", "b2b3", "c2c3",
                                         "d2d3", "e2e3", "f2f3", "g2g3", "h2h3", "a2a4", "b2b4",
                                         "c2c4", "d2d4", "e2e4", "f2f4", "g2g4", "h2h4"};
    std::vector<std::string> got;
    for (MoveListEntry* e = moveListStart[1]; e < moveListStart[2]; ++e)
        got.push_back(MoveToCoordinates(e->move));
    EXPECT_EQ(got, expected);
}

// Resets the end of the ply-1 list, runs one generator on ply 1 and copies out the words it
// produced.
std::vector<Move> ListOf(void (*generator)(int)) {
    moveListStart[2] = moveListStart[1];
    generator(1);
    std::vector<Move> v;
    for (MoveListEntry* e = moveListStart[1]; e < moveListStart[2]; ++e) v.push_back(e->move);
    return v;
}

TEST(MoveGeneration, PromotionsComeFromTheCaptureGenerator) {
    ASSERT_TRUE(LoadFen("7k/4P3/8/8/8/8/8/K7 w - -"));
    // Promotion pieces print in lower case, to match the expected texts.
    lowerCasePromotion = true;
    std::vector<std::string> captures = Texts(ListOf(GenerateCaptures));
    // All four promotions, queen first, must come from the capture generator even with nothing to
    // capture, and the quiet generator must give no move from e7.
    EXPECT_EQ(captures, (std::vector<std::string>{"e7e8q", "e7e8n", "e7e8r", "e7e8b"}));
    for (Move m : ListOf(GenerateQuietMoves)) EXPECT_NE(MoveFrom(m), Sq("e7"));
}

TEST(MoveGeneration, CapturesAndQuietMovesPartitionAllMoves) {
    std::mt19937 random(3);
    for (const char* fen :
         {START, KIWIPETE, "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -"}) {
        ASSERT_TRUE(LoadFen(fen));
        for (int ply = 0; ply < 40; ++ply) {
            std::vector<Move> all = ListOf(GenerateAllMoves);
            std::vector<Move> split = ListOf(GenerateCaptures);
            std::vector<Move> quiet = ListOf(GenerateQuietMoves);
            split.insert(split.end(), quiet.begin(), quiet.end());
            // Sorting makes this a comparison of content only: equal lists mean no move is lost
            // and none comes from both generators.
            std::sort(all.begin(), all.end());
            std::sort(split.begin(), split.end());
            ASSERT_EQ(all, split) << fen << " ply " << ply;
            std::vector<Move> legal = LegalMoves();
            if (legal.empty()) break;
            Move m = legal[random() % legal.size()];
            DoMove(board.sideToMove, &m);
        }
    }
}

TEST(MoveGeneration, EnPassantCarriesItsFlag) {
    StartEngine();
    for (const char* text : {"e2e4", "d7d5", "e4e5", "f7f5"}) {
        MoveListEntry* e = ParseMove(text);
        ASSERT_NE(e, nullptr) << text;
        Move m = e->move;
        DoMove(board.sideToMove, &m);
    }
    moveListStart[2] = moveListStart[1];
    GenerateAllMoves(1);
    // e5 to f6 is the en-passant capture of the pawn that just played f7f5.
    MoveListEntry* ep = FindMoveInList(1, Sq("e5"), Sq("f6"), ' ');
    ASSERT_NE(ep, nullptr);
    EXPECT_TRUE(ep->move & MOVE_EN_PASSANT);
}

TEST(MoveGeneration, CastlingRespectsAttackedSquares) {
    // A black bishop on h3 attacks f1: no king-side castling.
    ASSERT_TRUE(LoadFen("r3k2r/8/8/8/8/7b/8/R3K2R w KQkq -"));
    std::vector<std::string> moves = Texts(LegalMoves());
    // The h3 bishop reaches f1 through g2, so e1g1 is missing while e1c1 stays.
    EXPECT_EQ(std::count(moves.begin(), moves.end(), "e1g1"), 0);
    EXPECT_EQ(std::count(moves.begin(), moves.end(), "e1c1"), 1);
    // One attacking only b1 leaves queen-side castling alone.
    ASSERT_TRUE(LoadFen("r3k2r/8/8/8/8/8/b7/R3K2R w KQkq -"));
    moves = Texts(LegalMoves());
    // The a2 bishop reaches b1, which the king does not cross on e1c1, so both castlings stay.
    EXPECT_EQ(std::count(moves.begin(), moves.end(), "e1c1"), 1);
    EXPECT_EQ(std::count(moves.begin(), moves.end(), "e1g1"), 1);
}

TEST(MoveGeneration, CheckEvasions) {
    // Rook check on the file: the king may not step back along it, though the
    // rook does not reach e1 while the king stands on e2.
    ASSERT_TRUE(LoadFen("4r2k/8/8/8/8/8/4K3/8 w - -"));
    moveListStart[2] = moveListStart[1];
    GenerateCheckEvasions(1);
    ASSERT_GT(moveListStart[2] - moveListStart[1], 0);
    for (MoveListEntry* e = moveListStart[1]; e < moveListStart[2]; ++e)
        EXPECT_NE(MoveTo(e->move), Sq("e1"));
    // Double check: king moves only.
    ASSERT_TRUE(LoadFen("4k3/8/8/8/8/5n2/3r4/R3K3 w - -"));
    moveListStart[2] = moveListStart[1];
    GenerateCheckEvasions(1);
    ASSERT_GT(moveListStart[2] - moveListStart[1], 0);
    // Every evasion here is expected to be a king move from e1.
    for (MoveListEntry* e = moveListStart[1]; e < moveListStart[2]; ++e)
        EXPECT_EQ(MoveFrom(e->move), Sq("e1"));
    // Evasions equal the legal moves whenever the side is in check.
    std::mt19937 random(5);
    for (int game = 0; game < 30; ++game) {
        StartEngine();
        for (int ply = 0; ply < 120; ++ply) {
            std::vector<Move> legal = LegalMoves();
            if (legal.empty()) break;
            if (InCheck(board.sideToMove)) {
                moveListStart[2] = moveListStart[1];
                GenerateCheckEvasions(1);
                // The evasion generator may give moves that leave the king attacked, so the filter
                // runs before the comparison with LegalMoves.
                RemoveIllegalMoves(1);
                std::vector<Move> evasions;
                for (MoveListEntry* e = moveListStart[1]; e < moveListStart[2]; ++e)
                    evasions.push_back(e->move);
                std::sort(evasions.begin(), evasions.end());
                std::sort(legal.begin(), legal.end());
                ASSERT_EQ(evasions, legal);
            }
            Move m = legal[random() % legal.size()];
            DoMove(board.sideToMove, &m);
        }
    }
}

// The filter's shortcut for moves that cannot expose the king must give the
// very list that making and testing every move gives, in the same order.
TEST(MoveGeneration, FilterMatchesMakingEveryMove) {
    std::mt19937 random(9);
    for (int game = 0; game < 40; ++game) {
        StartEngine();
        for (int ply = 0; ply < 150; ++ply) {
            moveListStart[2] = moveListStart[1];
            GenerateAllMoves(1);
            std::vector<MoveListEntry> reference(moveListStart[1], moveListStart[2]);
            int s = board.sideToMove, k = board.kingSquare[s];
            // The reference makes each move, asks whether the king is attacked on its square, or
            // on the destination when the king itself moved, and then unmakes the move.
            for (size_t i = 0; i < reference.size();) {
                DoMove(s, &reference[i].move);
                int to = MoveTo(reference[i].move);
                bool attacked = IsSquareAttacked(pieceOn[to] == KING ? to : k, s ^ 1);
                // DoMove flipped the side, so the undo gets s ^ 1.
                UndoMove(s ^ 1, &reference[i].move);
                if (attacked) {
                    // An illegal move is overwritten by the last one and the same slot is checked
                    // again; RemoveIllegalMoves must keep this order, since the lists are compared
                    // unsorted.
                    reference[i] = reference.back();
                    reference.pop_back();
                } else {
                    ++i;
                }
            }
            RemoveIllegalMoves(1);
            std::vector<Move> filtered, expected;
            for (MoveListEntry* e = moveListStart[1]; e < moveListStart[2]; ++e)
                filtered.push_back(e->move);
            for (const MoveListEntry& e : reference) expected.push_back(e.move);
            ASSERT_EQ(filtered, expected) << "game " << game << " ply " << ply;
            if (filtered.empty()) break;
            Move m = filtered[random() % filtered.size()];
            DoMove(s, &m);
        }
    }
}

TEST(MoveGeneration, RemovedMoveTakesTheLastSlot) {
    // The black rook on h2 guards the second rank.
    ASSERT_TRUE(LoadFen("4k3/8/8/8/8/8/7r/1N2K3 w - -"));
    MoveListEntry* list = moveListStart[1];
    // The h2 rook covers e2, so only moves[1] is illegal.
    Move moves[5] = {MakeMove(Sq("b1"), Sq("a3")), MakeMove(Sq("e1"), Sq("e2")),
                     MakeMove(Sq("b1"), Sq("c3")), MakeMove(Sq("e1"), Sq("d1")),
                     MakeMove(Sq("e1"), Sq("f1"))};
    for (int i = 0; i < 5; ++i) list[i].move = moves[i];
    moveListStart[2] = list + 5;
    RemoveIllegalMoves(1);
    ASSERT_EQ(moveListStart[2] - list, 4);
    EXPECT_EQ(list[0].move, moves[0]);
    // Removing slot 1 copies the last move, e1f1, into it, and the list shrinks from 5 to 4.
    EXPECT_EQ(list[1].move, moves[4]);
    EXPECT_EQ(list[2].move, moves[2]);
    EXPECT_EQ(list[3].move, moves[3]);
}

TEST(MoveGeneration, IsMoveValid) {
    StartEngine();
    EXPECT_TRUE(IsMoveValid(MakeMove(Sq("e2"), Sq("e4"))));
    EXPECT_TRUE(IsMoveValid(MakeMove(Sq("g1"), Sq("f3"))));
    EXPECT_FALSE(IsMoveValid(MakeMove(Sq("e7"), Sq("e5"))));  // not the side to move
    EXPECT_FALSE(IsMoveValid(MakeMove(Sq("f1"), Sq("c4"))));  // blocked bishop
    // A pawn cannot go three squares.
    EXPECT_FALSE(IsMoveValid(MakeMove(Sq("e2"), Sq("e5"))));
    // With f1 and g1 occupied, the castle flag is refused, and a knight move carrying the
    // en-passant flag is refused too.
    EXPECT_FALSE(IsMoveValid(MakeMove(Sq("e1"), Sq("g1")) | MOVE_CASTLE));
    EXPECT_FALSE(IsMoveValid(MakeMove(Sq("g1"), Sq("f3")) | MOVE_EN_PASSANT));
    ASSERT_TRUE(LoadFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -"));
    EXPECT_TRUE(IsMoveValid(MakeMove(Sq("e1"), Sq("g1")) | MOVE_CASTLE));
    // The queen-side castle is expected to be valid here without the castle flag.
    EXPECT_TRUE(IsMoveValid(MakeMove(Sq("e1"), Sq("c1"))));
    // Every generated move of random games is valid.
    std::mt19937 random(13);
    StartEngine();
    for (int ply = 0; ply < 200; ++ply) {
        std::vector<Move> legal = LegalMoves();
        if (legal.empty()) break;
        for (Move m : legal)
            ASSERT_TRUE(IsMoveValid(m & ~MOVE_CAPTURED_MASK)) << MoveToCoordinates(m);
        Move m = legal[random() % legal.size()];
        DoMove(board.sideToMove, &m);
    }
}

}  // namespace
