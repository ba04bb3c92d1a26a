/*
 * Checks that moves and their texts convert both ways: SAN from MoveToSan must read back through
 * ParseMove as the same move, coordinate moves must print as given SAN, and a table of SAN,
 * coordinate and loose forms must each give one named move or none. Random games from fixed FENs,
 * and random positions crowded with promoted pieces, feed ReadEverySanBack, which tries every
 * legal move of the current position. ReadMove's fuller result (ambiguity, the cleaned text, the
 * pairs it tried) is checked directly, and random garbage must leave the position unchanged. The
 * tests share the engine's global board, so each sets up its own position first, and
 * lowerCasePromotion is set back to true by the test that clears it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <random>
#include <string>

#include "position/makemove.h"
#include "position/notation.h"
#include "tests/support/engine_setup.h"

namespace {

// Gives the parsed entry's move in coordinates, or "null" when ParseMove found no move, so a
// case's expected text can name either outcome.
std::string Coordinates(const MoveListEntry* e) { return e ? MoveToCoordinates(e->move) : "null"; }

// The SAN of each of the position's legal moves reads back as that move.
// Returns how many of them named their whole origin square (Qh4e1).
int ReadEverySanBack(const std::vector<Move>& legal, const std::string& where) {
    int fullSquares = 0;
    for (Move m : legal) {
        // MoveToSan is given ply 1, so the move list at that ply is generated again before each
        // move rather than once for the whole position.
        GenerateLegalMoves(1);
        std::string san = MoveToSan(m, 1);
        // Counted when the SAN is five or more characters, not castling, and its second and third
        // characters are a file letter and a rank digit: in Qh4e1 they are 'h' and '4', while Rbd4
        // is too short and R2d4 has a digit second.
        if (san.size() >= 5 && san[0] != 'O' && std::isalpha(static_cast<unsigned char>(san[1])) &&
            std::isdigit(static_cast<unsigned char>(san[2])))
            ++fullSquares;
        MoveListEntry* e = ParseMove(san.c_str());
        if (!e) {
            ADD_FAILURE() << san << " reads as no move in " << where;
            // An unreadable SAN ends the loop for this position; callers check HasFailure
            // afterwards and stop the whole test.
            break;
        }
        // The bits under MOVE_CAPTURED_MASK are masked out on both sides, so only the rest of the
        // move encoding has to match.
        EXPECT_EQ(e->move & ~MOVE_CAPTURED_MASK, m & ~MOVE_CAPTURED_MASK) << san << " in " << where;
    }
    return fullSquares;
}

// Every legal move's SAN reads back as that move, along random games.
TEST(Notation, SanRoundTrip) {
    // The start position, two crowded middlegames with castling rights (the second with pawns one
    // step from promoting), and a kings-and-rooks ending with both castlings open to White.
    const char* starts[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
        "1k6/8/8/8/8/8/8/R3K2R w KQ -",
    };
    // A fixed seed, so the same games are played on every run.
    std::mt19937 random(31);
    for (const char* fen : starts)
        for (int game = 0; game < 6; ++game) {
            // Each of the six games per FEN starts again from that FEN and lasts at most 100
            // plies.
            ASSERT_TRUE(LoadFen(fen));
            for (int ply = 0; ply < 100; ++ply) {
                std::vector<Move> legal = LegalMoves();
                // Mate or stalemate ends the game early.
                if (legal.empty()) break;
                ReadEverySanBack(legal, fen);
                // Stopping at the first recorded failure keeps the report to one position.
                if (HasFailure()) return;
                Move m = legal[random() % legal.size()];
                // The move is played with no undo, so the next ply reads the SANs of the new
                // position.
                DoMove(board.sideToMove, &m);
            }
        }
}

// A random legal position in which promotions have left several queens,
// rooks or knights of one colour, so that three or more pieces of a kind can
// reach one square. Empty when the draw is no legal position.
std::string RandomCrowdedFen(std::mt19937& random) {
    // '1' marks an empty square, the same character a FEN uses for a single empty square; squares
    // are indexed rank * 8 + file, with rank 0 the first rank.
    char squares[64];
    std::fill(std::begin(squares), std::end(squares), '1');
    // Draws squares until one lies within ranks lowRank to highRank, both inclusive, and is still
    // empty, then puts the piece there.
    auto place = [&](char piece, int lowRank, int highRank) {
        for (;;) {
            int s = int(random() % 64);
            if (RankOf(s) < lowRank || RankOf(s) > highRank || squares[s] != '1') continue;
            squares[s] = piece;
            return;
        }
    };
    // Kings are placed first, so both are on the board whatever follows.
    place('K', 0, 7);
    place('k', 0, 7);
    for (char piece : {'Q', 'R', 'N', 'B', 'q', 'r', 'n', 'b'}) {
        // random() % (most + 1) gives 0 to most, so each side gets up to four queens, rooks and
        // knights and up to two bishops.
        int most = piece == 'B' || piece == 'b' ? 2 : 4;
        for (int n = int(random() % (most + 1)); n > 0; --n) place(piece, 0, 7);
    }
    // Pawns, some one step from promoting.
    for (char pawn : {'P', 'p'})
        for (int n = int(random() % 4); n > 0; --n)
            place(pawn, pawn == 'P' ? 5 : 1, pawn == 'P' ? 6 : 2);
    // The board field is written from rank 8 down, with each run of empty squares as its count: a
    // first rank holding only a king on e1 becomes "4K3".
    std::string fen;
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            char c = squares[rank * 8 + file];
            if (c == '1') {
                ++empty;
                continue;
            }
            if (empty) fen += char('0' + empty);
            empty = 0;
            fen += c;
        }
        if (empty) fen += char('0' + empty);
        if (rank) fen += '/';
    }
    // No castling or en-passant rights, so only the placement and the side to move have to make a
    // legal position.
    fen += random() % 2 ? " w - -" : " b - -";
    // LoadFen leaves the drawn position loaded, and the caller plays on from it without loading
    // the FEN again.
    if (!LoadFen(fen) || !CheckPosition()) return "";
    return fen;
}

// Every legal move of positions crowded with pieces of one kind (up to five
// queens, rooks or knights, and promotions to each) reads back as itself.
TEST(Notation, SanRoundTripWithManyRivals) {
    // A fixed seed, so the same positions come up on every run.
    std::mt19937 random(1337);
    int positions = 0, fullSquares = 0;
    // Only draws that gave a legal position count toward the 3000.
    while (positions < 3000) {
        std::string fen = RandomCrowdedFen(random);
        if (fen.empty()) continue;
        ++positions;
        // Four plies are played from each position, so promotions made on the way add to the
        // crowd.
        for (int ply = 0; ply < 4; ++ply) {
            std::vector<Move> legal = LegalMoves();
            if (legal.empty()) break;
            fullSquares += ReadEverySanBack(legal, fen);
            if (HasFailure()) return;
            // Promotions first, when there are any, so that the crowd grows.
            Move m = legal[random() % legal.size()];
            // Each promotion that wins a coin toss replaces the pick, so the last such promotion
            // is played; with no promotion, the random pick stands.
            for (Move p : legal)
                if (MovePromotion(p) && random() % 2) m = p;
            DoMove(board.sideToMove, &m);
        }
    }
    // The case the test is about did come up.
    EXPECT_GT(fullSquares, 0);
}

// Each case loads a FEN, finds the move from its coordinates and expects MoveToSan at ply 1 to
// write exactly the SAN, check and mate signs included.
TEST(Notation, SanTexts) {
    struct Case {
        const char* fen;
        const char* move;
        const char* san;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "e2e4", "e4"},
        {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -", "e4d5", "exd5"},
        {"3qk3/4P3/8/8/8/8/8/4K3 w - -", "e7d8q", "exd8=Q+"},
        {"r3k3/8/8/8/8/8/4N3/1N2K3 w - -", "b1c3", "Nbc3"},
        {"7k/8/8/8/8/4R3/8/4RK2 w - -", "e1e2", "R1e2"},
        {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq -", "h5f7", "Qxf7#"},
        {"4k3/8/8/8/8/8/8/R3K2R w KQ -", "e1c1", "O-O-O"},
        {"5k2/8/8/8/8/8/8/4K2R w K -", "e1g1", "O-O+"},
        {"4rkr1/4p1p1/8/8/8/1B6/8/4K2R w K -", "e1g1", "O-O#"},
        {"6k1/5ppp/8/8/8/8/8/4K2R w K -", "e1g1", "O-O"},
        {"3k4/8/8/8/8/8/8/R3K3 w Q -", "e1c1", "O-O-O+"},
        // Three rivals: the file when it tells them apart, else the rank, else both.
        {"3R4/8/7k/8/1R6/8/3R4/6K1 w - -", "d2d4", "R2d4"},
        {"3R4/8/7k/8/1R6/8/3R4/6K1 w - -", "d8d4", "R8d4"},
        {"3R4/8/7k/8/1R6/8/3R4/6K1 w - -", "b4d4", "Rbd4"},
        {"8/k7/8/8/4Q2Q/8/7K/7Q w - -", "h4e1", "Qh4e1"},
        {"8/k7/8/8/4Q2Q/8/7K/7Q w - -", "h1e1", "Q1e1"},
        {"8/k7/8/8/4Q2Q/8/7K/7Q w - -", "e4e1", "Qee1"},
        {"6k1/8/2N5/8/8/8/2N1N3/6K1 w - -", "c2d4", "Nc2d4"},
        {"6k1/8/2N5/8/8/8/2N1N3/6K1 w - -", "e2d4", "Ned4"},
        {"6k1/8/2N5/8/8/8/2N1N3/6K1 w - -", "c6d4", "N6d4"},
    };
    for (const Case& c : cases) {
        // A FEN that does not load is recorded as a failure and its case skipped; the other cases
        // still run.
        if (!LoadFen(c.fen)) {
            ADD_FAILURE() << c.fen;
            continue;
        }
        MoveListEntry* e = ParseMove(c.move);
        ASSERT_NE(e, nullptr) << c.move << " in " << c.fen;
        EXPECT_STREQ(MoveToSan(e->move, 1), c.san) << c.fen;
    }
}

// Castling in O, o and 0 forms, pawn captures with or without the target rank, needed or extra
// origin hints, promotions with or without '=', piece-takes-piece texts like NxB, and texts that
// must match nothing.
TEST(Notation, AcceptedAndRejectedForms) {
    struct Case {
        const char* fen;
        const char* text;
        const char* expected;  // coordinates, or "null"
    } cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "O-O", "e1g1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "o-o", "e1g1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "0-0", "e1g1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "O-O-O", "e1c1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "o-o-o", "e1c1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "0-0-0", "e1c1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "O-O", "e8g8"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "OO", "null"},
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - -", "exd5", "e4d5"},
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - -", "ed5", "e4d5"},
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - -", "ed", "e4d5"},
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - -", "e4d5", "e4d5"},
        {"4k3/8/8/3p4/4P3/8/8/4K3 w - -", "e4xd5", "e4d5"},
        {"4k3/8/8/8/8/3p4/1P6/2B1K3 w - -", "bc3", "null"},
        {"4k3/8/8/8/8/8/1P6/2B1K3 w - -", "Bc3", "null"},
        {"4k3/8/8/8/8/8/3B4/4K3 w - -", "Bc3", "d2c3"},
        {"4k3/8/8/8/8/2p5/1P6/4K3 w - -", "bc3", "b2c3"},
        {"4k3/8/8/8/8/2p5/1P6/4K3 w - -", "bxc3", "b2c3"},
        {"4k3/8/8/8/8/8/8/1N2KN2 w - -", "Nbd2", "b1d2"},
        {"4k3/8/8/8/8/8/8/1N2KN2 w - -", "Nfd2", "f1d2"},
        {"4k3/8/8/8/8/8/8/1N2KN2 w - -", "Nd2", "null"},
        {"4k3/8/8/6N1/8/8/8/4K1N1 w - -", "N1f3", "g1f3"},
        {"4k3/8/8/6N1/8/8/8/4K1N1 w - -", "N5f3", "g5f3"},
        {"4k3/8/8/6N1/8/8/8/4K1N1 w - -", "Nf3", "null"},
        {"4k3/8/8/8/8/8/8/4K1N1 w - -", "Nf3", "g1f3"},
        {"4k3/8/8/8/8/8/8/4K1N1 w - -", "Ngf3", "g1f3"},
        {"4k3/8/8/8/8/8/8/4K1N1 w - -", "g1f3", "g1f3"},
        {"4k3/8/8/8/8/8/8/4K1N1 w - -", "Ng1f3", "g1f3"},
        {"4k3/8/8/R7/8/8/8/4K3 w - -", "Ra5a3", "a5a3"},
        {"4k3/8/8/R7/8/8/8/4K3 w - -", "Ra5xa3", "a5a3"},
        // The whole origin square picks one of three queens; a wrong one matches nothing.
        {"4k3/8/8/8/7Q/8/8/4K2Q w - -", "Qh4e1", "null"},
        {"8/k7/8/8/4Q2Q/8/5P1K/7Q w - -", "Qh4e1", "null"},
        {"4k3/8/8/8/Q6Q/8/8/Q3K3 b - -", "Qh4e1", "null"},
        {"8/k7/8/8/4Q2Q/8/7K/7Q w - -", "Qh4e1", "h4e1"},
        {"8/k7/8/8/4Q2Q/8/7K/7Q w - -", "Qh1e1", "h1e1"},
        {"8/k7/8/8/4Q2Q/8/7K/7Q w - -", "Qe4xe1", "e4e1"},
        {"8/k7/8/8/4Q2Q/8/7K/7Q w - -", "Qhe1", "null"},
        {"8/k7/8/8/4Q2Q/8/7K/7Q w - -", "Q4e1", "null"},
        {"4k3/8/8/R7/8/8/8/4K3 w - -", "Ra3", "a5a3"},
        {"1k6/4P3/8/8/8/8/8/4K3 w - -", "e8=Q+", "e7e8q"},
        {"1k6/4P3/8/8/8/8/8/4K3 w - -", "e8Q", "e7e8q"},
        {"1k6/4P3/8/8/8/8/8/4K3 w - -", "e8q", "e7e8q"},
        {"1k6/4P3/8/8/8/8/8/4K3 w - -", "e7e8n", "e7e8n"},
        {"1k6/4P3/8/8/8/8/8/4K3 w - -", "e8", "null"},
        {"n3k3/1P6/8/8/8/8/8/4K3 w - -", "ba", "null"},
        {"n3k3/1P6/8/8/8/8/8/4K3 w - -", "ba8N", "b7a8n"},
        {"n3k3/1P6/8/8/8/8/8/4K3 w - -", "b7a8n", "b7a8n"},
        {"n3k3/1P6/8/8/8/8/8/4K3 w - -", "baN", "b7a8n"},
        {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq -", "Qxf7#", "h5f7"},
        {"4k3/8/8/8/8/5b2/8/4KN2 w - -", "NB", "null"},
        {"4k3/8/8/8/8/6b1/8/4KN2 w - -", "NB", "f1g3"},
        {"4k3/8/8/8/8/6b1/8/4KN2 w - -", "NxB", "f1g3"},
        // A double step and en passant from pawn-push text.
        {"4k3/8/8/8/8/8/4P3/4K3 w - -", "e4", "e2e4"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "exd6", "e5d6"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "ed", "e5d6"},
        // Texts that must never reach a move.
        {"4k3/8/8/8/8/8/4P3/4K3 w - -", "", "null"},
        {"4k3/8/8/8/8/8/4P3/4K3 w - -", "e1", "null"},
        {"4k3/8/8/8/8/8/4P3/4K3 b - -", "e8", "null"},
        {"4k3/8/8/8/8/8/4P3/4K3 w - -", "z9z9", "null"},
        {"4k3/8/8/8/8/8/4P3/4K3 w - -", "Kz", "null"},
        {"4k3/8/8/8/8/8/4P3/4K3 w - -", "ha", "null"},
        {"4k3/8/8/8/8/8/4P3/4K3 w - -", "ah1", "null"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(LoadFen(c.fen)) << c.fen;
        // Set for every case because the expected coordinates write promotions in lower case, as
        // in e7e8q.
        lowerCasePromotion = true;
        EXPECT_EQ(Coordinates(ParseMove(c.text)), c.expected) << '"' << c.text << "\" in " << c.fen;
    }
}

TEST(Notation, AmbiguousPawnCapture) {
    ASSERT_TRUE(LoadFen("4k3/8/8/3p1p2/4P3/8/4P3/4K3 w - -"));
    // Only one e-pawn can take on d5 or f5; ed names a single capture here...
    EXPECT_EQ(Coordinates(ParseMove("ed")), "e4d5");
    // ...but with two e-pawns able to take toward d, ed is ambiguous.
    ASSERT_TRUE(LoadFen("4k3/8/3p4/4P3/3p4/4P3/8/4K3 w - -"));
    // ReadMove fills this MoveReading, and the result is checked only through its fields.
    static MoveReading reading;
    // Standard output is captured to show that ReadMove prints nothing for an ambiguous text.
    testing::internal::CaptureStdout();
    // The blanks and the x are dropped, leaving "ed"; the pawns on e5 (to d6) and e3 (to d4) both
    // capture toward the d-file, so no entry is chosen.
    ReadMove("e x d", reading);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // the caller reports
    EXPECT_EQ(reading.entry, nullptr);
    EXPECT_TRUE(reading.ambiguous);
    EXPECT_STREQ(reading.cleaned, "ed");
}

TEST(Notation, PieceTakesPieceListsThePairsItTried) {
    // Two knights, two bishops to take: both knights reach c7, neither g2.
    ASSERT_TRUE(LoadFen("4k3/2b5/8/1N1N4/8/8/6b1/4K3 w - -"));
    static MoveReading reading;
    ReadMove("NxB", reading);
    EXPECT_TRUE(reading.ambiguous);
    // Every knight is paired with every black bishop, 2 × 2 = 4 pairs, and triedLegal marks which
    // pairs are legal moves; the string below fixes the order they are listed in.
    ASSERT_EQ(reading.triedCount, 4);
    std::string tried;
    for (int i = 0; i < reading.triedCount; ++i)
        tried += std::string(MoveToCoordinates(reading.tried[i])) +
                 (reading.triedLegal[i] ? "Y " : "N ");
    EXPECT_EQ(tried, "b5g2N b5c7Y d5g2N d5c7Y ");
    // Cleaning drops the blanks and the 'x' but keeps the piece letters, giving "NB".
    ReadMove("N x B", reading);
    EXPECT_STREQ(reading.cleaned, "NB");
}

TEST(Notation, ParseNeverChangesThePositionOnGarbage) {
    StartEngine();
    // Snapshot of the start position's board and history, compared after every parse.
    const BoardHistorySnapshot& before = TakeSnapshot();
    std::mt19937 random(41);
    std::string text;
    // The parser's messages are captured so they do not flood the output, and are thrown away at
    // the end.
    testing::internal::CaptureStdout();
    for (int i = 0; i < 20000; ++i) {
        text.clear();
        int length = random() % 12;
        for (int j = 0; j < length; ++j) {
            static const char alphabet[] = "abcdefgh12345678xX+=#-OoNBRQKPnrqkp 0\xff\x01";
            // The alphabet includes a blank, the digit zero and two non-printing bytes; sizeof
            // alphabet - 1 leaves out the literal's terminating zero, so no text contains it.
            text += alphabet[random() % (sizeof alphabet - 1)];
        }
        ParseMove(text.c_str());
        // Stops at the first text that changed the position, naming that text.
        ASSERT_TRUE(SameAsCurrent(before)) << text;
    }
    // Five thousand characters, far longer than any move, must give no entry.
    std::string longText(5000, 'a');
    EXPECT_EQ(ParseMove(longText.c_str()), nullptr);
    testing::internal::GetCapturedStdout();
}

TEST(Notation, CoordinateAndDisplayTexts) {
    ASSERT_TRUE(LoadFen("r6k/1P2P3/8/8/8/8/8/4K3 w - -"));
    MoveListEntry* e = ParseMove("e7e8n");
    ASSERT_NE(e, nullptr);
    // lowerCasePromotion sets the case of the promotion letter in coordinate text: e7e8n when
    // true, e7e8N when false.
    lowerCasePromotion = true;
    EXPECT_STREQ(MoveToCoordinates(e->move), "e7e8n");
    lowerCasePromotion = false;
    EXPECT_STREQ(MoveToCoordinates(e->move), "e7e8N");
    EXPECT_STREQ(MoveToDisplayText(MakeMove(Sq("e2"), Sq("e4"))), "e2e4");
    // The captured piece is put in from bit 15 and the promotion piece from bit 12; the display
    // text adds "xP" for the capture and "^Q" for the promotion.
    EXPECT_STREQ(MoveToDisplayText(MakeMove(Sq("e4"), Sq("d5")) | (PAWN << 15)), "e4d5 xP");
    EXPECT_STREQ(MoveToDisplayText(MakeMove(Sq("b7"), Sq("a8")) | (ROOK << 15) | (QUEEN << 12)),
                 "b7a8 xR ^Q");
    // Put back to true, as the other tests in this file expect.
    lowerCasePromotion = true;
}

}  // namespace
