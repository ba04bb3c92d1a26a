/*
 * Defines the per-thread position state, move-list stack and game history, the constant letter
 * tables, and the steps that complete a position set up outside DoMove. After the pieces are
 * placed, RebuildPieceOn must run before RebuildTimesMoved, which reads pieceOn. UpdateOccupancy
 * must run before RebuildRotatedBoards, which reads board.occupied. ClearGameHistory comes before
 * StartGameAt, whose clock arithmetic starts from the cleared historyTop.
 */
#include "position/position.h"

#include "position/attacks.h"
#include "position/bitboard.h"

thread_local Position board;
thread_local int32_t pieceOn[64];
thread_local int32_t timesMoved[64];
thread_local int32_t captureCount[2];
thread_local uint64_t hashKey;
thread_local uint64_t pawnHashKey;

thread_local MoveListEntry moveStack[MOVE_STACK_SIZE];
thread_local MoveListEntry* moveListStart[MAX_PLY + 1];
thread_local int32_t generatedCount;

thread_local HistoryEntry gameHistory[HISTORY_SIZE];
thread_local int32_t historyTop = -1;
thread_local int32_t lastIrreversible = 0;
thread_local int32_t gameStartPly = 0;

thread_local Bitboard attackMaps[2][7];
thread_local Bitboard pieceAttacks[64];

const char squareName[64][3] = {
    "a1", "b1", "c1", "d1", "e1", "f1", "g1", "h1", "a2", "b2", "c2", "d2", "e2", "f2", "g2", "h2",
    "a3", "b3", "c3", "d3", "e3", "f3", "g3", "h3", "a4", "b4", "c4", "d4", "e4", "f4", "g4", "h4",
    "a5", "b5", "c5", "d5", "e5", "f5", "g5", "h5", "a6", "b6", "c6", "d6", "e6", "f6", "g6", "h6",
    "a7", "b7", "c7", "d7", "e7", "f7", "g7", "h7", "a8", "b8", "c8", "d8", "e8", "f8", "g8", "h8"};
const char pieceLetterUpper[8] = " PNBRQK";
const char pieceLetterLower[8] = " pnbrqk";
const char fileLetter[9] = "abcdefgh";
const char rankDigit[9] = "12345678";

void RebuildPieceOn() {
    // pieceOn holds only the kind, taken from both colours' boards; empty squares stay EMPTY.
    for (int& p : pieceOn) p = EMPTY;
    for (int piece = PAWN; piece <= KING; ++piece) {
        Bitboard b = board.pieces[WHITE][piece] | board.pieces[BLACK][piece];
        while (b) pieceOn[PopFirstSquare(b)] = piece;
    }
}

void RebuildTimesMoved() {
    // An occupied square counts as moved once when its kind differs from startPieceOn's, so a
    // piece standing where its kind starts counts as unmoved.
    for (int s = 0; s < 64; ++s)
        timesMoved[s] = (pieceOn[s] != EMPTY && pieceOn[s] != startPieceOn[s]) ? 1 : 0;
}

void RebuildRotatedBoards() {
    board.occupiedR90 = board.occupiedR45 = board.occupiedR315 = 0;
    Bitboard b = board.occupied;
    while (b) {
        int s = PopFirstSquare(b);
        board.occupiedR90 |= R90Bit(s);
        board.occupiedR45 |= R45Bit(s);
        board.occupiedR315 |= R315Bit(s);
    }
}

void ClearGameHistory() {
    historyTop = -1;
    lastIrreversible = 0;
    // gameStartPly is 1 when Black moves first, so MoveNumberAt(0) is 1 either way.
    gameStartPly = board.sideToMove;
    // The first entry takes the current key while historyTop is still -1.
    gameHistory[0].hashKey = hashKey;
    captureCount[WHITE] = captureCount[BLACK] = 0;
}

void StartGameAt(int halfMoveClock, int moveNumber) {
    // A clock of 100 already allows the claim; more changes nothing.
    constexpr int CLOCK_LIMIT = 100, MOVE_NUMBER_LIMIT = 10000;
    // Right after ClearGameHistory historyTop is -1, so a clock of 5 sets lastIrreversible to -6.
    if (halfMoveClock > CLOCK_LIMIT) halfMoveClock = CLOCK_LIMIT;
    // As if the last irreversible move had been made that many half-moves
    // before the set-up; a clock of 0 keeps the usual start.
    if (halfMoveClock > 0) lastIrreversible = historyTop - halfMoveClock;
    if (moveNumber < 1) moveNumber = 1;
    if (moveNumber > MOVE_NUMBER_LIMIT) moveNumber = MOVE_NUMBER_LIMIT;
    // With Black to move at move 20, gameStartPly is 2 * 19 + 1 = 39, and MoveNumberAt(0) is 39 /
    // 2 + 1 = 20.
    gameStartPly = 2 * (moveNumber - 1) + board.sideToMove;
}
