/*
 * Text views of the engine's state: the board with its side, castling and en passant square, the
 * game as numbered move pairs, a bitboard, a ply's move list with exchange values, and the time
 * settings with the search time the clock would give now. Each view reads the shared board,
 * history and clock globals and only prints. The board goes to engineOutput and the rest to
 * standard output.
 */
#include "commands/display.h"

#include <cstdio>
#include <initializer_list>

#include "commands/dispatch.h"
#include "position/notation.h"
#include "search/flags.h"
#include "search/game_limits.h"
#include "search/movepick.h"
#include "search/timecontrol.h"

void DisplayBoard() {
    FILE* out = engineOutput;
    std::fputs("\n", out);
    std::fputs(board.sideToMove == WHITE ? "white  " : "black  ", out);
    static constexpr char castleLetters[] = "KQkq";
    // Bit i of castleRights prints letter i of "KQkq": bit 0 is K and bit 3 is q.
    for (int i = 0; i < 4; ++i)
        if (board.castleRights & (1 << i)) std::fputc(castleLetters[i], out);
    // An epSquare outside 0 to 63 prints nothing after the castling letters.
    if (board.epSquare >= 0 && board.epSquare < 64)
        std::fprintf(out, "  %s", squareName[board.epSquare]);
    std::fputs("\n", out);
    for (int rank = 7; rank >= 0; --rank) {
        for (int file = 0; file < 8; ++file) {
            int sq = rank * 8 + file;
            int piece = pieceOn[sq];
            char c = '.';
            if (piece > EMPTY && piece <= KING) {
                // The colour sets count bits from the other end: square 0 (rank 0, file 0) is bit
                // 63.
                bool black = (board.occupiedBy[BLACK] >> (63 - sq)) & 1;
                c = black ? pieceLetterLower[piece] : pieceLetterUpper[piece];
            }
            std::fprintf(out, "%c ", c);
        }
        std::fputs("\n", out);
    }
    std::fputs("\n", out);
}

void PrintGameListing() {
    if (historyTop < 0) return;
    // Half-moves past the end of the game print as blank columns.
    auto san = [](int i) { return i <= historyTop ? gameHistory[i].san : ""; };
    std::printf("      White   Black\n");
    int halfMoves = historyTop + 1;
    // An even count with White to move, or an odd count with Black to move, means White made the
    // first move: 3 half-moves with Black to move gives true.
    bool startedWithWhite = (halfMoves % 2 == 0) == (board.sideToMove == WHITE);
    // A set-up position numbers its moves from its own move number.
    int first = gameStartPly / 2 + 1;
    if (startedWithWhite) {
        for (int i = 0; i <= historyTop; i += 2)
            std::printf("%3d.  %-7.7s %-7.7s\n", first + i / 2, san(i), san(i + 1));
    } else {
        // When Black moved first, the first row leaves White's column blank, and the pairs from
        // index 1 are numbered on from first + 1.
        std::printf("%3d.          %-7.7s\n", first, san(0));
        for (int i = 1; i <= historyTop; i += 2)
            std::printf("%3d.  %-7.7s %-7.7s\n", first + i / 2 + 1, san(i), san(i + 1));
    }
    std::printf("\n");
}

void PrintBitboard(Bitboard set) {
    std::fputs("\n", stdout);
    for (int rank = 7; rank >= 0; --rank) {
        for (int file = 0; file < 8; ++file)
            std::fputs((set >> (63 - (rank * 8 + file))) & 1 ? "1 " : ". ", stdout);
        std::fputs("\n", stdout);
    }
    std::fputs("\n", stdout);
}

// The limits the next search works under, the clocks and how the time
// would be allocated now.
void PrintTimeSettings() {
    // Only the first limit that applies is shown: a fixed depth hides st and the clock, and st
    // shows only when no time control is set.
    if (searchDepth != 0)
        std::printf("Fixed depth: %d plies, no time limit\n", searchDepth);
    else if (!TestEngineFlag(TIME_CONTROL))
        std::printf("Fixed time: %.2f s a move\n", double(searchTime));
    else if (suddenDeath)
        std::printf("Clock: all moves in %.2f min, increment %g s\n", double(tcMinutes),
                    double(tcIncrement));
    else
        std::printf("Clock: %d moves in %.2f min, increment %g s\n", tcMoves, double(tcMinutes),
                    double(tcIncrement));
    if (depthLimit) std::printf("Depth cap (sd): %d plies\n", depthLimit);
    // Seconds are shown as whole milliseconds, rounded to the nearest: 0.0304 s prints 30.
    std::printf("Move overhead: %d ms\n", int(moveOverhead * 1000 + 0.5f));
    if (!TestEngineFlag(TIME_CONTROL)) return;
    for (int side : {WHITE, BLACK}) {
        std::printf("%s: %.2f s left", side == WHITE ? "White" : "Black", double(timeLeft[side]));
        int moves = MovesToGo(side);
        if (moves > 0) std::printf(", %d moves to go", moves);
        std::printf("\n");
    }
    // The clock's plan, whatever depth is set.
    const int side = board.sideToMove;
    SearchLimits limits = GameLimits(side);
    limits.depth = 0;
    std::printf("Next search: %.2f s\n", double(PlanSearchTime(limits, side).normal));
}

void PrintMoveList(int ply) {
    int n = 0;
    // Ply's moves are the entries from its own list start up to the next ply's start, printed five
    // to a line.
    for (MoveListEntry* e = moveListStart[ply]; e < moveListStart[ply + 1]; ++e) {
        std::printf("%5s %3d\t", MoveToSan(e->move, ply), ExchangeValue(e->move));
        if (++n % 5 == 0) std::printf("\n");
    }
    std::printf("\n");
}
