/*
 * Copies the board, its per-square and per-side arrays and both hash keys into a snapshot and
 * back, optionally with the game history and its counters, and compares a snapshot with the live
 * globals. Each restore writes exactly the globals its save read.
 */
#include "position/snapshot.h"

#include <cstddef>
#include <cstring>

void SaveBoard(BoardSnapshot& s) {
    s.board = board;
    std::memcpy(s.pieceOn, pieceOn, sizeof pieceOn);
    std::memcpy(s.timesMoved, timesMoved, sizeof timesMoved);
    std::memcpy(s.captureCount, captureCount, sizeof captureCount);
    s.hashKey = hashKey;
    s.pawnHashKey = pawnHashKey;
}

void RestoreBoard(const BoardSnapshot& s) {
    board = s.board;
    std::memcpy(pieceOn, s.pieceOn, sizeof pieceOn);
    std::memcpy(timesMoved, s.timesMoved, sizeof timesMoved);
    std::memcpy(captureCount, s.captureCount, sizeof captureCount);
    hashKey = s.hashKey;
    pawnHashKey = s.pawnHashKey;
}

void SaveBoardHistory(BoardHistorySnapshot& s) {
    SaveBoard(s.board);
    s.historyTop = historyTop;
    s.lastIrreversible = lastIrreversible;
    s.gameStartPly = gameStartPly;
    // historyTop + 2 entries means indices 0 to historyTop plus the one after; after a reset
    // (historyTop -1) only entry 0 is copied.
    std::memcpy(s.history, gameHistory, sizeof(HistoryEntry) * size_t(historyTop + 2));
}

void RestoreBoardHistory(const BoardHistorySnapshot& s) {
    RestoreBoard(s.board);
    historyTop = s.historyTop;
    lastIrreversible = s.lastIrreversible;
    gameStartPly = s.gameStartPly;
    // This reads historyTop as just restored, so it must come after that assignment to copy back
    // as many entries as the save took.
    std::memcpy(gameHistory, s.history, sizeof(HistoryEntry) * size_t(historyTop + 2));
}

bool SameAsCurrent(const BoardHistorySnapshot& s) {
    const BoardSnapshot& b = s.board;
    // The position's fields end before its tail padding.
    constexpr size_t positionBytes = offsetof(Position, kingSquare) + sizeof board.kingSquare;
    // Comparing all of sizeof(Position) would take in padding bytes, whose contents assignment
    // need not copy. If a field is ever declared after kingSquare, positionBytes no longer covers
    // it.
    return std::memcmp(&b.board, &board, positionBytes) == 0 &&
           std::memcmp(b.pieceOn, pieceOn, sizeof pieceOn) == 0 &&
           std::memcmp(b.timesMoved, timesMoved, sizeof timesMoved) == 0 &&
           std::memcmp(b.captureCount, captureCount, sizeof captureCount) == 0 &&
           b.hashKey == hashKey && b.pawnHashKey == pawnHashKey && s.historyTop == historyTop &&
           s.lastIrreversible == lastIrreversible && s.gameStartPly == gameStartPly;
}
