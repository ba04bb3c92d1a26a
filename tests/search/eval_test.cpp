// The evaluation driver: early exits, lazy stages and their margins, the
// material adjustments, and colour symmetry.
#include <gtest/gtest.h>

#include "search/evalterms.h"
#include "search/evalweights.h"
#include "search/hashtable.h"
#include "search/pawnterms.h"
#include "eval_fixture.h"
#include "search/search_state.h"

namespace {

using evaltest::FullScore;
using evaltest::Mirror;
using evaltest::SetUpPosition;

const char* const START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
// White a rook up at phase 4: five pieces and eight pawns on the board.
const char* const ROOK_UP = "3q1rk1/pppp4/8/8/8/8/PPPP4/R2Q1RK1 w - -";

// The first-stage terms, called in the evaluation's order.
int FirstStage(int side) {
    int xside = side ^ 1;
    int s = DevelopmentTerms(side) - DevelopmentTerms(xside);
    int p = PawnTerms(side);
    s += p - PawnTerms(xside);
    s += KingTerms(side) - KingTerms(xside);
    s += TrappedBishopTerms(side) - TrappedBishopTerms(xside);
    return s + SeventhRankTerms(side) - SeventhRankTerms(xside);
}

// Far outside any window: material and the adjustments made after the
// positional stages, which are skipped.
int OutsideTheWindow() { return EvaluatePosition(20000, 32767); }

TEST(EvaluatePosition, StartPositionAndRootSide) {
    SetUpPosition(START);
    // Everything cancels but the root side's penalty for all eight pawns.
    EXPECT_EQ(FullScore(), weights.eightPawns);
    EXPECT_EQ(searchState.gamePhase, 1);
    EXPECT_EQ(searchState.evalCount, 1);
    EXPECT_EQ(searchState.fullEvalCount, 1);
    EXPECT_EQ(searchState.pawnProbes, 2);
    EXPECT_EQ(searchState.pawnHits, 0);

    // Pawn entries written under one root side are used under the other.
    searchState.rootSide = BLACK;
    EXPECT_EQ(FullScore(), weights.eightPawns);
    EXPECT_EQ(searchState.pawnHits, 2);
    ClearPawnTables();
    EXPECT_EQ(FullScore(), -weights.eightPawns);
}

TEST(EvaluatePosition, MateWindowReturnsMaterialOnly) {
    for (auto [alpha, beta] : {std::pair{32513, 32767}, std::pair{-32767, -32513}}) {
        SetUpPosition(ROOK_UP);
        searchState.gamePhase = 99;
        EXPECT_EQ(EvaluatePosition(alpha, beta), pieceValue[ROOK]);
        EXPECT_EQ(searchState.gamePhase, 99);
        EXPECT_EQ(searchState.evalCount, 0);
        EXPECT_EQ(searchState.pawnProbes, 0);
    }
}

TEST(EvaluatePosition, TradeDownAgainstTheRootCounts) {
    const char* const ROOK_UP_BLACK = "3q1rk1/pppp4/8/8/8/8/PPPP4/R2Q1RK1 b - -";
    // The root's count includes the kings and the board's does not, so the
    // two kings always count as exchanged.
    static const struct {
        const char* fen;
        int material;  // for the side to move
        int rootPieces;
        int rootPawns;
        int piecesGone;
        int pawnsGone;
        int lead;  // 1 ahead, -1 behind, 0 too close for the trade terms
    } cases[] = {
        {ROOK_UP, pieceValue[ROOK], 7, 8, 2, 0, 1},   // nothing exchanged yet
        {ROOK_UP, pieceValue[ROOK], 9, 8, 4, 0, 1},   // a pair of pieces exchanged
        {ROOK_UP, pieceValue[ROOK], 7, 10, 2, 2, 1},  // a pair of pawns exchanged
        {ROOK_UP_BLACK, -pieceValue[ROOK], 7, 8, 2, 0, -1},
        {ROOK_UP_BLACK, -pieceValue[ROOK], 9, 10, 4, 2, -1},
        {"3q1rk1/ppp5/8/8/8/8/PPPP4/3Q1RK1 w - -", pieceValue[PAWN], 9, 10, 5, 3, 0},
    };
    for (const auto& c : cases) {
        SetUpPosition(c.fen);
        searchState.rootPieceCount = int16_t(c.rootPieces);
        searchState.rootPawnCount = int16_t(c.rootPawns);
        const int trade = weights.tradePiece * c.piecesGone + weights.tradePawn * c.pawnsGone;
        EXPECT_EQ(OutsideTheWindow(), c.material + c.lead * trade) << c.fen << " " << c.rootPieces;
        EXPECT_EQ(searchState.pawnProbes, 0);
    }
    static_assert(pieceValue[ROOK] >= weights.tradeDownLead);
    static_assert(pieceValue[PAWN] < weights.tradeDownLead);
}

TEST(EvaluatePosition, LazyStages) {
    // First stage skipped.
    SetUpPosition(ROOK_UP);
    const int outside = OutsideTheWindow();
    EXPECT_EQ(searchState.evalCount, 1);
    EXPECT_EQ(searchState.pawnProbes, 0);
    EXPECT_EQ(searchState.fullEvalCount, 0);

    // Second stage skipped: inside the positional margin, outside the piece
    // one. WIDE is beyond any positional score.
    constexpr int WIDE = 30000;
    SetUpPosition(ROOK_UP);
    searchState.maxPositionalScore[WHITE] = searchState.maxPositionalScore[BLACK] = WIDE;
    searchState.maxPieceScore[WHITE] = 0;
    const int lazy = EvaluatePosition(20000, 32767);
    EXPECT_EQ(searchState.pawnProbes, 2);
    EXPECT_EQ(searchState.fullEvalCount, 0);
    EXPECT_EQ(lazy, outside + FirstStage(WHITE));

    // Both bounds of the second test use the side to move's margin.
    SetUpPosition(ROOK_UP);
    searchState.maxPositionalScore[WHITE] = searchState.maxPositionalScore[BLACK] = WIDE;
    searchState.maxPieceScore[WHITE] = WIDE;
    searchState.maxPieceScore[BLACK] = 0;
    EvaluatePosition(-32767, -20000);
    EXPECT_EQ(searchState.fullEvalCount, 1);

    // Late in the game the first stage always runs.
    SetUpPosition("4k3/4p3/8/8/8/8/4P3/R2QK3 w - -");
    OutsideTheWindow();
    EXPECT_EQ(searchState.gamePhase, 7);
    EXPECT_EQ(searchState.pawnProbes, 2);
    EXPECT_EQ(searchState.fullEvalCount, 0);
}

TEST(EvaluatePosition, MarginsGrowToTheScoresMet) {
    SetUpPosition(ROOK_UP);
    const int outside = OutsideTheWindow();
    searchState.maxPositionalScore[WHITE] = searchState.maxPositionalScore[BLACK] = -1000;
    searchState.maxPieceScore[WHITE] = searchState.maxPieceScore[BLACK] = -1000;
    const int score = FullScore();
    const int s1 = FirstStage(WHITE);
    const int s2 = score - outside - s1;
    EXPECT_EQ(searchState.maxPositionalScore[WHITE], s1 + s2);
    EXPECT_EQ(searchState.maxPieceScore[WHITE], s2);
    EXPECT_EQ(searchState.maxPositionalScore[BLACK], -1000);
    EXPECT_EQ(searchState.maxPieceScore[BLACK], -1000);

    // They never shrink.
    searchState.maxPositionalScore[WHITE] = searchState.maxPieceScore[WHITE] = 5000;
    FullScore();
    EXPECT_EQ(searchState.maxPositionalScore[WHITE], 5000);
    EXPECT_EQ(searchState.maxPieceScore[WHITE], 5000);
}

TEST(EvaluatePosition, OppositeBishopsDivideTheScore) {
    // Phase 6, White two bishops up a bishop and a pawn; against a knight of
    // the same value instead of the c8 bishop nothing is divided. Division
    // rounds toward zero for the side behind as well.
    static_assert(pieceValue[KNIGHT] == pieceValue[BISHOP]);
    for (const char* tail : {" w - -", " b - -"}) {
        SetUpPosition(std::string("2n3k1/ppppppp1/8/8/8/3B4/PPPPPPPP/2B3K1") + tail);
        const int undivided = OutsideTheWindow();
        SetUpPosition(std::string("2b3k1/ppppppp1/8/8/8/3B4/PPPPPPPP/2B3K1") + tail);
        EXPECT_EQ(OutsideTheWindow(), undivided / weights.oppositeBishopsDivisor) << tail;
        EXPECT_EQ(searchState.gamePhase, 6);
        EXPECT_NE(undivided, 0);
    }
}

TEST(EvaluatePosition, NoWinningChancesWithoutPawns) {
    static const struct {
        const char* fen;
        bool zero;
    } cases[] = {
        {"4k3/p7/8/8/8/8/8/1N2K3 w - -", true},    // a knight
        {"4k3/p7/8/8/8/8/8/1N2K3 b - -", true},    // ... seen from the side behind
        {"4k3/p7/8/8/8/8/8/2B1K3 w - -", true},    // a bishop
        {"4k3/p7/8/8/8/8/8/1N2KN2 w - -", true},   // two knights
        {"4k3/p7/8/8/8/8/8/R3K3 w - -", false},    // a rook is enough
        {"4k3/p7/8/8/8/8/8/2B1KB2 w - -", false},  // so are two bishops
    };
    for (const auto& c : cases) {
        for (const std::string& fen : {std::string(c.fen), Mirror(c.fen)}) {
            SetUpPosition(fen);
            const int score = FullScore();
            if (c.zero) {
                EXPECT_EQ(score, 0) << fen;
            } else {
                EXPECT_NE(score, 0) << fen;
            }
        }
    }
}

// With the engine's colour and the root side exchanged along with the
// pieces, the middle game scores the same for the side to move. Evaluating
// leaves the position as it was.
TEST(EvaluatePosition, ColourSymmetricInTheMiddleGame) {
    static const char* const fens[] = {
        START,
        "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq -",
        "r2q1rk1/pp2bppp/2n1pn2/3p4/3P1B2/2PBPN2/PP3PPP/RN1Q1RK1 w - -",
        "2kr3r/ppp2ppp/2n5/2b1p3/4P1bq/2NP4/PPP1BPPP/R1BQ1RK1 w - -",
        "r4rk1/1b3ppp/p3pn2/1pq5/3N4/P1N1Q3/1PP2PPP/R4RK1 w - -",
        "rn1qk2r/Bpp2ppp/1p1b1n2/3pp3/4P1b1/2NP1N2/PPP1BPPP/R2QK2R b KQkq -",
        "r1b2rk1/pp1nqppp/2p5/3pP3/3P2Q1/2PB4/P4PPP/R4RK1 w - -",
    };
    for (const char* fen : fens) {
        for (int engine = WHITE; engine <= BLACK; engine++) {
            SetUpPosition(fen, engine);
            const BoardHistorySnapshot& before = TakeSnapshot();
            const int score = FullScore();
            EXPECT_TRUE(SameAsCurrent(before)) << "evaluation moved something: " << fen;
            ASSERT_LE(searchState.gamePhase, 5) << fen;
            SetUpPosition(Mirror(fen), engine ^ 1);
            EXPECT_EQ(FullScore(), score) << fen << " engine " << engine;
        }
    }
}

TEST(EvaluatePosition, HandMadePositionsStayInBounds) {
    // Ten queens would take the phase below 0; it is held at 0.
    SetUpPosition("QQQQQQQQ/QQ5k/8/8/8/8/6qq/K7 w - -");
    FullScore();
    EXPECT_EQ(searchState.gamePhase, 0);
    EXPECT_EQ(GamePhaseOf(0), 8);
    EXPECT_EQ(GamePhaseOf(8800), 1);
    // Pawns on their last rank have no square in front of them.
    for (const char* fen : {"P3k3/8/8/8/8/8/8/R3K3 w - -", "r3k3/8/8/8/8/8/8/p3K3 b - -",
                            "P3k3/8/8/8/8/8/8/4K3 w - -", "1n2k3/8/8/8/8/8/8/p3K3 w - -"}) {
        SetUpPosition(fen);
        FullScore();
        SetUpPosition(Mirror(fen));
        FullScore();
    }
}

}  // namespace
