// The show command: board, game, move lists, pins, ratings and the evaluation.
#include <cstdio>

#include "commands/commands.h"
#include "commands/dispatch.h"
#include "commands/display.h"
#include "position/attacks.h"
#include "position/movegen.h"

// Fills ply 1's list with one generator (and the legality filter where the
// listing asks for legal moves), prints it and the generated count.
static void ShowGenerated(void (*generate)(int), bool legalOnly) {
    moveListStart[2] = moveListStart[1];
    generatedCount = 0;
    generate(1);
    if (legalOnly) RemoveIllegalMoves(1);
    PrintMoveList(1);
    std::printf("No. of moves generated = %ld\n", long(generatedCount));
}

// The evasion generator is only meant for a side in check.
static void GenerateEvasionsIfInCheck(int ply) {
    if (InCheck(board.sideToMove))
        GenerateCheckEvasions(ply);
    else
        moveListStart[ply + 1] = moveListStart[ply];
}

void CmdShow() {
    const char* what = inputToken[1];
    if (MatchWord(what, "board")) {
        DisplayBoard();
    } else if (MatchWord(what, "rating")) {
        std::printf("My rating = %d\n", myRating);
        std::printf("Opponent rating = %d\n", opponentRating);
    } else if (MatchWord(what, "time")) {
        PrintTimeSettings();
    } else if (MatchWord(what, "moves")) {
        ShowGenerated(GenerateAllMoves, false);
    } else if (MatchWord(what, "escape")) {
        ShowGenerated(GenerateEvasionsIfInCheck, false);
    } else if (MatchWord(what, "noncapture")) {
        ShowGenerated(GenerateQuietMoves, true);
    } else if (MatchWord(what, "capture")) {
        ShowGenerated(GenerateCaptures, true);
    } else if (MatchWord(what, "eval") || MatchWord(what, "score")) {
        ShowEvaluation();
    } else if (MatchWord(what, "game")) {
        PrintGameListing();
    } else if (MatchWord(what, "pin")) {
        Bitboard pinned = 0;
        ComputeAttackMaps();
        FindPinnedPieces(&pinned);
        PrintBitboard(pinned);
    }
}
