// Static exchange values, the ordering scores and the move pickers.
#include <algorithm>
#include <set>

#include "search/movepick.h"
#include "search/search_state.h"
#include "search_fixture.h"

using OrderingTest = SearchTest;

// Each case sets up a board and compares the net material the move wins once every recapture is
// played out. With the values these cases use (pawn 100, knight 350), pawn takes a knight defended
// once gives 350 - 100 = 250, and queen takes a pawn defended by a pawn gives 100 - 1100 = -1000.
TEST_F(OrderingTest, ExchangeValues) {
    struct Case {
        const char* fen;
        const char* move;
        int expected;
        const char* what;
    };
    const Case cases[] = {
        {"4k3/8/4p3/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", 250, "pawn takes a knight defended once"},
        {"4k3/8/4p3/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", -1000,
         "queen takes a pawn defended by a pawn"},
        {"4r1k1/8/4p3/8/8/8/4R3/4R1K1 w - - 0 1", "e2e6", 100,
         "the rook behind the capturing rook joins in"},
        {"4q1k1/4r3/8/4p3/8/8/1B6/4R1K1 w - - 0 1", "e1e5", -250,
         "the queen behind the defending rook joins the defence"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 100, "en passant wins a pawn"},
        {"r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7a8q", 1000,
         "a promotion counts the new piece, not what it captures"},
        {"r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8q", -100, "a promotion onto a guarded square"},
        {"4k3/8/8/3n4/8/2N5/8/4K3 w - - 0 1", "c3d5", 350, "an undefended knight"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4", 0, "a quiet move"},
    };
    for (const Case& c : cases) {
        Position(c.fen);
        EXPECT_EQ(ExchangeValue(M(c.move)), c.expected) << c.what;
    }
}

TEST_F(OrderingTest, RootAndQuiescenceScores) {
    // Finds a move's score by scanning ply's entries from moveListStart[ply] up to
    // moveListStart[ply + 1], comparing moves with their flag bits masked off. A missing move
    // records a failure and yields 0, so the caller's check fails as well.
    auto scoreOf = [](int ply, Move m) {
        for (MoveListEntry* e = moveListStart[ply]; e < moveListStart[ply + 1]; e++)
            if ((e->move & MOVE_KEY_MASK) == m) return e->score;
        ADD_FAILURE() << "move not in list";
        return 0;
    };
    auto scoreRoot = []() {
        // Sets the end of ply 1's list back to its start, so the new generation replaces the
        // previous position's moves instead of being added after them.
        moveListStart[2] = moveListStart[1];
        GenerateAllMoves(1);
        RemoveIllegalMoves(1);
        SortRootMoves();
    };
    auto scoreCaptures = []() {
        moveListStart[2] = moveListStart[1];
        GenerateCaptures(1);
        OrderCaptures(1);
    };

    // Quiet root moves: exchange value - 3000 plus centralisation.
    Position("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    Move e4 = M("e2e4"), nf3 = M("g1f3");
    scoreRoot();
    EXPECT_EQ(scoreOf(1, e4), -3000 + 4);
    EXPECT_EQ(scoreOf(1, nf3), -3000 + 5);

    // A root capture of a bigger piece: victim - 1000 - mover; a passed pawn adds 50.
    Position("4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1");
    Move exd5 = M("e4d5");
    scoreRoot();
    // Queen 1100 less 1000 less the pawn's 100 nets to zero, so the score is just the
    // centralisation gain plus the 50 for a pawn that is passed on d5.
    EXPECT_EQ(scoreOf(1, exd5), 1100 - 1000 - 100 + CentreGain(exd5) + 50);

    // Quiescence: a profitable capture scores the difference, a losing one is marked.
    Position("4k3/8/4p3/3n4/4P3/8/8/3QK3 w - - 0 1");
    exd5 = M("e4d5");
    scoreCaptures();
    // A profitable capture scores its exchange value, the same 250 as the ExchangeValues case.
    EXPECT_EQ(scoreOf(1, exd5), 250);
    Position("4k3/8/4p3/3p4/8/8/8/3QK3 w - - 0 1");
    Move qxd5 = M("d1d5");
    scoreCaptures();
    EXPECT_EQ(scoreOf(1, qxd5), LOSING_CAPTURE);
}

TEST_F(OrderingTest, EvasionScores) {
    // White in check from the knight on d3.
    Position("4k3/8/8/8/8/3n4/4P3/4K3 w - - 0 1");
    const int ply = 3;
    // Places ply 3's list well inside moveStack and makes it empty by setting its end equal to its
    // start before generating.
    moveListStart[ply] = moveStack + 100;
    moveListStart[ply + 1] = moveListStart[ply];
    GenerateCheckEvasions(ply);
    // Hash move, this ply's killer and the killer from two plies up each get their own score band.
    // History is zeroed over both 4096-entry rows so quiet moves carry only those bonuses.
    searchState.hashMove[ply] = M("e1d1");
    searchState.killer1[ply] = M("e1d2");
    searchState.killer2[ply] = 0;
    searchState.killer1[ply - 2] = 0;
    searchState.killer2[ply - 2] = M("e1f1");
    std::fill(&searchState.historyScore[0][0], &searchState.historyScore[0][0] + 2 * 4096, 0);
    SortMoves(ply);
    struct Expect {
        const char* move;
        int score;
    };
    const Expect expected[] = {
        {"e2d3", 350 - 100 - 30767 + 2 + 50},  // capture, then a passed pawn
        {"e1d1", 0 + 1},                       // the hash move
        {"e1d2", -31767 + 2},                  // a killer of this ply
        {"e1f1", -31767 + 1},                  // a killer of two plies up
    };
    // With the knight on d3 checking e1, the legal replies are e2xd3 and the king moves to d1, d2
    // and f1. Squares e2 and f2 are ruled out, e2 by White's own pawn and f2 by the knight.
    ASSERT_EQ(moveListStart[ply + 1] - moveListStart[ply], 4);
    for (const Expect& x : expected) {
        Move m = M(x.move);
        bool found = false;
        for (MoveListEntry* e = moveListStart[ply]; e < moveListStart[ply + 1]; e++)
            if ((e->move & MOVE_KEY_MASK) == m) {
                EXPECT_EQ(e->score, x.score) << x.move;
                found = true;
            }
        EXPECT_TRUE(found) << x.move;
    }
    // Puts back the zeros this test wrote into the shared search state.
    searchState.killer1[ply] = searchState.killer2[ply - 2] = searchState.hashMove[ply] = 0;
}

// Scores 3, 7, 7, 5 hold two equal best entries. The first pick must bring move 101 forward, and
// the next pick from the second slot must take 102, so ties go to the earlier entry.
TEST_F(OrderingTest, PickBestKeepsTheEarliestOfEqualScores) {
    const int ply = 5;
    moveListStart[ply] = moveStack + 200;
    const int scores[] = {3, 7, 7, 5};
    for (int i = 0; i < 4; i++) moveListStart[ply][i] = {Move(100 + i), scores[i]};
    moveListStart[ply + 1] = moveListStart[ply] + 4;
    PickBest(moveListStart[ply], ply);
    EXPECT_EQ(moveListStart[ply][0].move, 101);
    PickBest(moveListStart[ply] + 1, ply);
    EXPECT_EQ(moveListStart[ply][1].move, 102);
}

// The staged picker hands out every pseudo-legal move exactly once: the hash
// move, the captures best first, the killers, then the quiet moves.
TEST_F(OrderingTest, StagedPickerOrder) {
    Position("r3k2r/ppp2ppp/2n1bn2/3pp3/3PP3/2N1BN2/PPP2PPP/R3K2R w KQkq - 0 1");
    const Move hash = M("e4d5");  // a capture
    const Move killer = M("a2a3");
    const int ply = 3;
    moveListStart[ply] = moveStack + 300;
    moveListStart[ply + 1] = moveListStart[ply];
    GenerateAllMoves(ply);
    std::multiset<Move> all;
    for (MoveListEntry* e = moveListStart[ply]; e < moveListStart[ply + 1]; e++)
        all.insert(e->move & MOVE_KEY_MASK);

    searchState.hashMove[ply] = hash;
    searchState.killer1[ply] = killer;
    // h1h8 is not a move here, so the killer has to be checked before use. The multiset comparison
    // below would fail if it were handed out.
    searchState.killer2[ply] = MakeMove(7, 63);  // h1h8 is blocked here: never handed out
    std::fill(&searchState.historyScore[0][0], &searchState.historyScore[0][0] + 2 * 4096, 0);
    // Phase 1 is set before the first NextMove call, as the evasion picker test also does.
    searchState.movePhase[ply] = 1;
    std::vector<Move> order;
    std::vector<int> scores;
    MoveListEntry* e;
    while (NextMove(&e, ply)) {
        order.push_back(e->move & MOVE_KEY_MASK);
        scores.push_back(e->score);
    }
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), hash);
    // Multiset equality shows that every generated move came out exactly once and that nothing
    // else did.
    EXPECT_EQ(std::multiset<Move>(order.begin(), order.end()), all);

    // Captures come right after the hash move, best first; then the killer.
    size_t i = 1;
    // Captures are recognised by an occupied target square, and none of the moves here is en
    // passant. Index 0 is the hash move, itself a capture, so the best-first check starts at the
    // second capture.
    while (i < order.size() && pieceOn[MoveTo(order[i])] != EMPTY) {
        if (i > 1) {
            EXPECT_GE(scores[i - 1], scores[i]);
        }
        i++;
    }
    // The first move that is not a capture must be the killer a2a3, and all moves after it must be
    // quiet.
    ASSERT_LT(i, order.size());
    EXPECT_EQ(order[i], killer);
    for (size_t j = i + 1; j < order.size(); j++) {
        EXPECT_EQ(pieceOn[MoveTo(order[j])], EMPTY);
    }
    searchState.hashMove[ply] = searchState.killer1[ply] = searchState.killer2[ply] = 0;
}

TEST_F(OrderingTest, EvasionPickerBestFirst) {
    Position("4k3/8/8/8/8/3n4/4P3/4K3 w - - 0 1");
    const int ply = 3;
    moveListStart[ply] = moveStack + 100;
    moveListStart[ply + 1] = moveListStart[ply];
    GenerateCheckEvasions(ply);
    SortMoves(ply);
    searchState.movePhase[ply] = 1;
    MoveListEntry* e;
    // The pawn capture of the checking knight is expected first, ahead of the three king moves.
    ASSERT_TRUE(NextEvasion(&e, ply));
    EXPECT_EQ(e->move & MOVE_KEY_MASK, M("e2d3"));
    int count = 1;
    while (NextEvasion(&e, ply)) count++;
    // All four evasions from EvasionScores are handed out, with no repeats.
    EXPECT_EQ(count, 4);
}
