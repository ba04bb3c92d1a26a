/*
 * Holds the EPD operations of the last text set-up and saves and restores everything a set-up
 * changes. A snapshot pairs the board, or the board with its history, with the game phase and the
 * operation texts, so a caller can save, try SetupFromEpd and put it all back when the position is
 * refused. SetupFromEpd fills the globals from the text after the FEN fields.
 */
#include "records/epd.h"

#include <cstdio>
#include <cstring>

#include "position/position.h"
#include "search/eval.h"
#include "search/search_state.h"

char epdBestMove[64];
char epdId[32];
char epdOperations[EPD_OPERATIONS_SIZE];
uint64_t epdOperationsKey = 0;
int epdHalfMoveClock = 0;
int epdMoveNumber = 1;

static void SaveExtras(SetUpExtras& s) {
    s.gamePhase = searchState.gamePhase;
    std::memcpy(s.bestMove, epdBestMove, sizeof epdBestMove);
    std::memcpy(s.id, epdId, sizeof epdId);
    std::memcpy(s.operations, epdOperations, sizeof epdOperations);
    s.operationsKey = epdOperationsKey;
}

static void RestoreExtras(const SetUpExtras& s) {
    searchState.gamePhase = s.gamePhase;
    std::memcpy(epdBestMove, s.bestMove, sizeof epdBestMove);
    std::memcpy(epdId, s.id, sizeof epdId);
    std::memcpy(epdOperations, s.operations, sizeof epdOperations);
    epdOperationsKey = s.operationsKey;
}

void SavePosition(PositionSnapshot& s) {
    SaveBoard(s.board);
    SaveExtras(s.extras);
}

void RestorePosition(const PositionSnapshot& s) {
    RestoreBoard(s.board);
    RestoreExtras(s.extras);
}

void SaveGameSnapshot(GameSnapshot& s) {
    SaveBoardHistory(s.game);
    SaveExtras(s.extras);
}

void RestoreGameSnapshot(const GameSnapshot& s) {
    RestoreBoardHistory(s.game);
    RestoreExtras(s.extras);
}

// A claim dropped from a position is said in one line.
static void ReportDroppedRights(const FenExtras& x) {
    const char* ep = x.droppedEpSquare >= 0 ? squareName[x.droppedEpSquare] : "";
    if (x.droppedCastling[0] && *ep)
        std::printf("Dropped castling rights %s and en-passant square %s: not possible here\n",
                    x.droppedCastling, ep);
    else if (x.droppedCastling[0])
        std::printf("Dropped castling rights %s: not possible here\n", x.droppedCastling);
    else if (*ep)
        std::printf("Dropped en-passant square %s: not possible here\n", ep);
}

int SetupFromEpd(const char* text) {
    // Cleared first, so a text without bm or id never shows the last position's values, and a
    // malformed text leaves both empty.
    epdBestMove[0] = epdId[0] = 0;
    FenExtras x;
    if (!SetUpFromFen(text, x)) return 1;
    ReportDroppedRights(x);
    epdHalfMoveClock = x.halfMoveClock;
    epdMoveNumber = x.moveNumber;
    const char* rest = x.rest;
    while (*rest == ' ' || *rest == '\t') ++rest;
    // Operations are trimmed of blanks and stop at the line end; a text that would not fit is kept
    // as none at all rather than shortened.
    size_t n = std::strcspn(rest, "\r\n");
    while (n > 0 && (rest[n - 1] == ' ' || rest[n - 1] == '\t')) --n;
    if (n >= sizeof epdOperations) n = 0;  // never written back cut
    std::memcpy(epdOperations, rest, n);
    epdOperations[n] = 0;
    // Ties the operations to this position's hash key; WriteEpdPosition writes them only while the
    // board still has that key.
    epdOperationsKey = hashKey;
    // Each takes the first "bm" or "id" in the rest of the text up to the next semicolon, at most
    // 63 and 31 characters; when sscanf matches nothing the field stays empty.
    if (const char* bm = std::strstr(x.rest, "bm")) std::sscanf(bm, "bm %63[^;];", epdBestMove);
    if (const char* id = std::strstr(x.rest, "id")) std::sscanf(id, "id %31[^;];", epdId);
    searchState.gamePhase = GamePhaseOf(board.material[WHITE] + board.material[BLACK]);
    return 0;
}
