// Setting up a position from FEN or EPD text.
#include <cstdio>
#include <cstring>

#include "commands/commands.h"
#include "commands/dispatch.h"
#include "records/epd.h"
#include "search/eval.h"
#include "search/flags.h"

// Everything the position reader overwrites, so that a refused position
// leaves the game exactly as it was.
struct PositionSnapshot {
    Position board;
    int32_t pieceOn[64];
    int32_t timesMoved[64];
    int32_t captureCount[2];
    uint64_t hashKey;
    uint64_t pawnHashKey;
    int phase;
    char bestMove[sizeof epdBestMove];
    char id[sizeof epdId];
};

static PositionSnapshot snapshot;

static void TakeSnapshot() {
    snapshot.board = board;
    std::memcpy(snapshot.pieceOn, pieceOn, sizeof pieceOn);
    std::memcpy(snapshot.timesMoved, timesMoved, sizeof timesMoved);
    std::memcpy(snapshot.captureCount, captureCount, sizeof captureCount);
    snapshot.hashKey = hashKey;
    snapshot.pawnHashKey = pawnHashKey;
    snapshot.phase = gamePhase;
    std::memcpy(snapshot.bestMove, epdBestMove, sizeof epdBestMove);
    std::memcpy(snapshot.id, epdId, sizeof epdId);
}

static void RestoreSnapshot() {
    board = snapshot.board;
    std::memcpy(pieceOn, snapshot.pieceOn, sizeof pieceOn);
    std::memcpy(timesMoved, snapshot.timesMoved, sizeof timesMoved);
    std::memcpy(captureCount, snapshot.captureCount, sizeof captureCount);
    hashKey = snapshot.hashKey;
    pawnHashKey = snapshot.pawnHashKey;
    gamePhase = snapshot.phase;
    std::memcpy(epdBestMove, snapshot.bestMove, sizeof epdBestMove);
    std::memcpy(epdId, snapshot.id, sizeof epdId);
}

// A position that does not parse, or that has no king of a colour or leaves
// the side not to move in check, is never searched: it is refused and the
// game stays as it was.
void CmdSetboard() {
    TakeSnapshot();
    const char* problem = nullptr;
    if (SetupFromEpd(inputToken[1]) != 0)
        problem = "malformed FEN or EPD text";
    else if (!CheckPosition())
        problem = "kings, check, en passant or castling rights are impossible";
    if (problem) {
        RestoreSnapshot();
        std::printf(
            "%s%s: position refused\n",
            TestEngineFlag(XBOARD) ? "tellusererror Illegal position: " : "Illegal position: ",
            problem);
        std::fflush(stdout);
        return;
    }
    ClearGameState();
}
