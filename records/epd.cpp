#include "records/epd.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "position/attacks.h"
#include "position/tables.h"
#include "search/eval.h"

char epdBestMove[64];
char epdId[32];
int epdHalfMoveClock = 0;
int epdMoveNumber = 1;

void SavePosition(PositionSnapshot& s) {
    s.board = board;
    std::memcpy(s.pieceOn, pieceOn, sizeof pieceOn);
    std::memcpy(s.timesMoved, timesMoved, sizeof timesMoved);
    std::memcpy(s.captureCount, captureCount, sizeof captureCount);
    s.hashKey = hashKey;
    s.pawnHashKey = pawnHashKey;
    s.gamePhase = gamePhase;
    std::memcpy(s.bestMove, epdBestMove, sizeof epdBestMove);
    std::memcpy(s.id, epdId, sizeof epdId);
}

void RestorePosition(const PositionSnapshot& s) {
    board = s.board;
    std::memcpy(pieceOn, s.pieceOn, sizeof pieceOn);
    std::memcpy(timesMoved, s.timesMoved, sizeof timesMoved);
    std::memcpy(captureCount, s.captureCount, sizeof captureCount);
    hashKey = s.hashKey;
    pawnHashKey = s.pawnHashKey;
    gamePhase = s.gamePhase;
    std::memcpy(epdBestMove, s.bestMove, sizeof epdBestMove);
    std::memcpy(epdId, s.id, sizeof epdId);
}

void SaveGameSnapshot(GameSnapshot& s) {
    SavePosition(s.position);
    s.historyTop = historyTop;
    s.lastIrreversible = lastIrreversible;
    s.gameStartPly = gameStartPly;
    // The game's entries and the one after them (the position to move).
    std::memcpy(s.history, gameHistory, sizeof(HistoryEntry) * size_t(historyTop + 2));
}

void RestoreGameSnapshot(const GameSnapshot& s) {
    RestorePosition(s.position);
    historyTop = s.historyTop;
    lastIrreversible = s.lastIrreversible;
    gameStartPly = s.gameStartPly;
    std::memcpy(gameHistory, s.history, sizeof(HistoryEntry) * size_t(historyTop + 2));
}

namespace {

int PieceOfFenLetter(char c, int* colour) {
    static constexpr char letters[] = "PNBRQKpnbrqk";
    const char* p = c ? std::strchr(letters, c) : nullptr;
    if (!p) return EMPTY;
    int index = int(p - letters);
    *colour = index < 6 ? WHITE : BLACK;
    return index % 6 + 1;
}

// Keeps the derived state consistent with whatever pieces were placed, so
// that even a failed set-up leaves a position the displays can read.
void FinishBoard() {
    for (int c = WHITE; c <= BLACK; ++c) {
        int pawns = CountBits(board.pieces[c][PAWN]);
        board.pieceMaterial[c] = int16_t(board.material[c] - 100 * pawns);
        if (board.pieces[c][KING])
            board.kingSquare[c] = int16_t(FirstSquare(board.pieces[c][KING]));
    }
    UpdateOccupancy();
    RebuildPieceOn();
    RebuildTimesMoved();
    RebuildRotatedBoards();
}

int Fail() {
    FinishBoard();
    ComputeHashKeys();
    return 1;
}

// Files exported by sites often claim castling rights or an en-passant
// square the position cannot have (a king that has castled, a square no
// pawn has passed). Such a claim is dropped, and said in one line, rather
// than the whole position refused.
void DropImpossibleRights() {
    struct Right {
        int bit, colour, king, rook;
        char letter;
    } constexpr rights[4] = {{CASTLE_WK, WHITE, 4, 7, 'K'},
                             {CASTLE_WQ, WHITE, 4, 0, 'Q'},
                             {CASTLE_BK, BLACK, 60, 63, 'k'},
                             {CASTLE_BQ, BLACK, 60, 56, 'q'}};
    auto has = [](int colour, int piece, int square) {
        return ((board.pieces[colour][piece] >> (63 - square)) & 1) != 0;
    };
    char dropped[8] = "";
    int n = 0;
    for (const Right& r : rights)
        if ((board.castleRights & r.bit) &&
            (!has(r.colour, KING, r.king) || !has(r.colour, ROOK, r.rook))) {
            board.castleRights &= ~r.bit;
            dropped[n++] = r.letter;
        }
    dropped[n] = 0;
    const char* ep = "";
    if (board.epSquare >= 0) {
        int e = board.epSquare, mover = board.sideToMove ^ 1;
        int step = mover == WHITE ? 8 : -8;  // from the square passed to the pawn
        bool passed = RankOf(e) == (mover == WHITE ? 2 : 5) && pieceOn[e] == EMPTY &&
                      has(mover, PAWN, e + step) && pieceOn[e - step] == EMPTY;
        if (!passed) {
            ep = squareName[e];
            board.epSquare = -1;
        }
    }
    if (n && *ep)
        std::printf("Dropped castling rights %s and en-passant square %s: not possible here\n",
                    dropped, ep);
    else if (n)
        std::printf("Dropped castling rights %s: not possible here\n", dropped);
    else if (*ep)
        std::printf("Dropped en-passant square %s: not possible here\n", ep);
}

}  // namespace

int SetupFromEpd(const char* text) {
    // 1. An empty board.
    std::memset(&board, 0, sizeof board);
    board.epSquare = -1;
    epdBestMove[0] = epdId[0] = 0;
    // 2. The board field, from a8 along each rank, "/" to the next rank down.
    const char* p = text;
    int rank = 7, count = 0;
    for (;; ++p) {
        char c = *p;
        if (c == 0) return Fail();
        if (c == ' ') break;
        if (c == '/') {
            if (rank == 0 && p[1] != ' ') return Fail();
            --rank;
            count = 0;
            continue;
        }
        if (rank < 0) return Fail();
        int colour = WHITE;
        if (c >= '0' && c <= '9') {
            count += c - '0';
        } else if (int piece = PieceOfFenLetter(c, &colour)) {
            if (count >= 8) return Fail();
            int s = rank * 8 + count;
            board.pieces[colour][piece] |= squareBit[s];
            if (piece != KING) board.material[colour] += int16_t(pieceValue[piece]);
            ++count;
        } else {
            ++count;
        }
        if (count > 8) return Fail();
        if (count == 8 && p[1] != '/' && p[1] != ' ') return Fail();
    }
    // 3. Derived state.
    FinishBoard();
    ++p;
    // 4. Side to move.
    if ((p[0] != 'w' && p[0] != 'b') || p[1] != ' ') return Fail();
    board.sideToMove = p[0] == 'w' ? WHITE : BLACK;
    p += 2;
    // 5. Castling rights.
    if (*p == '-') {
        if (p[1] != ' ') return Fail();
        p += 2;
    } else {
        for (; *p && *p != ' '; ++p) {
            switch (*p) {
                case 'K':
                    board.castleRights |= CASTLE_WK;
                    break;
                case 'Q':
                    board.castleRights |= CASTLE_WQ;
                    break;
                case 'k':
                    board.castleRights |= CASTLE_BK;
                    break;
                case 'q':
                    board.castleRights |= CASTLE_BQ;
                    break;
                default:
                    return Fail();
            }
        }
        if (*p == ' ') ++p;
    }
    // 6. En-passant square.
    if (*p == '-') {
        board.epSquare = -1;
        ++p;
    } else if (*p >= 'a' && *p <= 'h' && (p[1] == '3' || p[1] == '6')) {
        board.epSquare = int16_t((p[1] - '1') * 8 + (p[0] - 'a'));
        p += 2;
    } else {
        return Fail();
    }
    DropImpossibleRights();
    // 7. FEN's counters, when two numbers follow; then the operations: best
    // move and identifier (the rest is ignored).
    epdHalfMoveClock = 0;
    epdMoveNumber = 1;
    char *clockEnd = nullptr, *numberEnd = nullptr;
    long clock = std::strtol(p, &clockEnd, 10);
    long number = std::strtol(clockEnd, &numberEnd, 10);
    if (clockEnd != p && numberEnd != clockEnd && clock >= 0 && number >= 1) {
        epdHalfMoveClock = int(std::min(clock, 100000L));
        epdMoveNumber = int(std::min(number, 100000L));
    }
    if (const char* bm = std::strstr(p, "bm")) std::sscanf(bm, "bm %63[^;];", epdBestMove);
    if (const char* id = std::strstr(p, "id")) std::sscanf(id, "id %31[^;];", epdId);
    // 8. Keys and phase.
    ComputeHashKeys();
    gamePhase = GamePhaseOf(board.material[WHITE] + board.material[BLACK]);
    return 0;
}

int CheckPosition() {
    constexpr Bitboard FIRST_AND_LAST_RANK = 0xFF000000000000FFULL;
    // 1. One king each.
    for (int c = WHITE; c <= BLACK; ++c)
        if (CountBits(board.pieces[c][KING]) != 1) return 0;
    // 2. The side not to move is not in check.
    int s = board.sideToMove;
    if (IsSquareAttacked(board.kingSquare[s ^ 1], s)) return 0;
    // Beyond the classic checks: material that no game can reach would let one
    // ply's moves overrun the move stack, and pawns on the end ranks have no moves
    // the rules define.
    for (int c = WHITE; c <= BLACK; ++c) {
        if (CountBits(board.occupiedBy[c]) > 16 || CountBits(board.pieces[c][PAWN]) > 8) return 0;
        if (board.pieces[c][PAWN] & FIRST_AND_LAST_RANK) return 0;
    }
    // 3. An en-passant square lies behind a pawn that has just double-stepped.
    if (board.epSquare > -1) {
        int e = board.epSquare;
        int mover = s ^ 1;
        int pawnSquare = mover == WHITE ? e + 8 : e - 8;
        if (RankOf(e) != (mover == WHITE ? 2 : 5)) return 0;
        if (pieceOn[e] != EMPTY || pieceOn[pawnSquare] != PAWN ||
            !((board.occupiedBy[mover] >> (63 - pawnSquare)) & 1))
            return 0;
    }
    // 4. Castling rights need king and rook at home.
    struct Right {
        int bit, colour, king, rook;
    } constexpr rights[4] = {{CASTLE_WK, WHITE, 4, 7},
                             {CASTLE_WQ, WHITE, 4, 0},
                             {CASTLE_BK, BLACK, 60, 63},
                             {CASTLE_BQ, BLACK, 60, 56}};
    for (const Right& r : rights) {
        if (!(board.castleRights & r.bit)) continue;
        if (!((board.pieces[r.colour][KING] >> (63 - r.king)) & 1)) return 0;
        if (!((board.pieces[r.colour][ROOK] >> (63 - r.rook)) & 1)) return 0;
    }
    return 1;
}
