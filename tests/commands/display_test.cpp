/*
 * Checks the console's printed views (board diagram, game listing, legal move list and bitboard
 * grid) against exact text captured from standard output. Each test starts from the EngineTest
 * fixture's new game, and Run or SetUpFen sets up the position.
 */
#include "commands/display.h"

#include "engine_fixture.h"
#include "position/movegen.h"

namespace {

class DisplayTest : public EngineTest {
   protected:
    // Flushing before the capture keeps earlier buffered output out of the result. Flushing after
    // it makes sure everything print wrote is inside.
    template <typename F>
    static std::string Printed(F print) {
        std::fflush(stdout);
        ::testing::internal::CaptureStdout();
        print();
        std::fflush(stdout);
        return ::testing::internal::GetCapturedStdout();
    }
};

// The header gives the side to move and the castling rights. The ranks follow from 8 down to 1,
// with each square followed by a blank.
TEST_F(DisplayTest, BoardOfTheInitialPosition) {
    EXPECT_EQ(Printed(DisplayBoard),
              "\nwhite  KQkq\n"
              "r n b q k b n r \n"
              "p p p p p p p p \n"
              ". . . . . . . . \n"
              ". . . . . . . . \n"
              ". . . . . . . . \n"
              ". . . . . . . . \n"
              "P P P P P P P P \n"
              "R N B Q K B N R \n\n");
}

// With no castling rights and an en passant square, the header holds "black", blanks, then the
// square, as the first 15 characters show.
TEST_F(DisplayTest, BoardHeaderWithBlackToMoveNoRightsAndEnPassant) {
    SetUpFen("4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1");
    std::string out = Printed(DisplayBoard);
    EXPECT_EQ(out.substr(0, 15), "\nblack    e3\n. ") << out;
}

// An empty history prints nothing. Otherwise each numbered row holds White's and Black's SAN in
// two columns, and the listing ends with a blank line.
TEST_F(DisplayTest, GameListingStartedByWhite) {
    EXPECT_EQ(Printed(PrintGameListing), "");
    for (const char* m : {"e2e4", "e7e5", "g1f3"}) Run(m);
    EXPECT_EQ(Printed(PrintGameListing),
              "      White   Black\n"
              "  1.  e4      e5     \n"
              "  2.  Nf3            \n\n");
}

// When Black moved first, White's cell in row 1 stays empty.
TEST_F(DisplayTest, GameListingStartedByBlack) {
    SetUpFen("4k3/8/8/8/8/8/4P3/4K3 b - - 0 1");
    Run("e8d7");
    Run("e2e4");
    EXPECT_EQ(Printed(PrintGameListing),
              "      White   Black\n"
              "  1.          Kd7    \n"
              "  2.  e4             \n\n");
}

// The 20 legal moves at the start, five per line, make 4 lines plus the final newline. Every entry
// ends in a tab. Setting moveListStart[2] to moveListStart[1] empties the list for ply 1.
TEST_F(DisplayTest, MoveListFiveEntriesALine) {
    GenerateLegalMoves(1);
    std::string out = Printed([] { PrintMoveList(1); });
    int lines = 0;
    for (char c : out) lines += c == '\n';
    EXPECT_EQ(lines, 5) << out;
    EXPECT_EQ(out.substr(out.size() - 3), "\t\n\n") << out;
    EXPECT_NE(out.find("  Nf3   0\t"), std::string::npos) << out;
    // An empty list prints only the newline.
    moveListStart[2] = moveListStart[1];
    EXPECT_EQ(Printed([] { PrintMoveList(1); }), "\n");
}

// Bit 0 appears at the start of the last printed row and bit 63 at the end of the first.
TEST_F(DisplayTest, BitboardGrid) {
    EXPECT_EQ(Printed([] { PrintBitboard(squareBit[0] | squareBit[63]); }),
              "\n. . . . . . . 1 \n. . . . . . . . \n. . . . . . . . \n. . . . . . . . \n"
              ". . . . . . . . \n. . . . . . . . \n. . . . . . . . \n1 . . . . . . . \n\n");
}

}  // namespace
