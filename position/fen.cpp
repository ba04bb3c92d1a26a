#include "position/fen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "position/attacks.h"
#include "position/bitboard.h"
#include "position/position.h"
#include "position/tables.h"

static int PieceOfFenLetter(char c, int* colour) {
    static constexpr char letters[] = "PNBRQKpnbrqk";
    const char* p = c ? std::strchr(letters, c) : nullptr;
    if (!p) return EMPTY;
    int index = int(p - letters);
    *colour = index < 6 ? WHITE : BLACK;
    return index % 6 + 1;
}

// Keeps the derived state consistent with whatever pieces were placed, so
// that even a failed set-up leaves a position the displays can read.
static void FinishBoard() {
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

static bool Fail() {
    FinishBoard();
    ComputeHashKeys();
    return false;
}

// Files exported by sites often claim castling rights or an en-passant
// square the position cannot have (a king that has castled, a square no
// pawn has passed). Such a claim is dropped, and named to the caller, rather
// than the whole position refused.
static void DropImpossibleRights(FenExtras& extras) {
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
    int n = 0;
    for (const Right& r : rights)
        if ((board.castleRights & r.bit) &&
            (!has(r.colour, KING, r.king) || !has(r.colour, ROOK, r.rook))) {
            board.castleRights &= ~r.bit;
            extras.droppedCastling[n++] = r.letter;
        }
    extras.droppedCastling[n] = 0;
    extras.droppedEpSquare = -1;
    if (board.epSquare >= 0) {
        int e = board.epSquare, mover = board.sideToMove ^ 1;
        int step = mover == WHITE ? 8 : -8;  // from the square passed to the pawn
        bool passed = RankOf(e) == (mover == WHITE ? 2 : 5) && pieceOn[e] == EMPTY &&
                      has(mover, PAWN, e + step) && pieceOn[e - step] == EMPTY;
        if (!passed) {
            extras.droppedEpSquare = e;
            board.epSquare = -1;
        }
    }
}

bool SetUpFromFen(const char* text, FenExtras& extras) {
    // An empty board.
    std::memset(&board, 0, sizeof board);
    board.epSquare = -1;
    extras.droppedCastling[0] = 0;
    extras.droppedEpSquare = -1;
    // The board field, from a8 along each rank, "/" to the next rank down.
    const char* p = text;
    int rank = 7, count = 0;
    for (;; ++p) {
        char c = *p;
        if (c == 0) return Fail();
        // Eight ranks of eight squares each, no fewer.
        if (c == ' ') {
            if (rank != 0 || count != 8) return Fail();
            break;
        }
        if (c == '/') {
            if (count != 8) return Fail();
            // A "/" after the last rank is let pass when a blank follows.
            if (rank == 0) {
                if (p[1] != ' ') return Fail();
                continue;
            }
            --rank;
            count = 0;
            continue;
        }
        if (rank < 0) return Fail();
        int colour = WHITE;
        if (c >= '1' && c <= '8') {
            count += c - '0';
        } else if (int piece = PieceOfFenLetter(c, &colour)) {
            if (count >= 8) return Fail();
            int s = rank * 8 + count;
            board.pieces[colour][piece] |= squareBit[s];
            if (piece != KING) board.material[colour] += int16_t(pieceValue[piece]);
            ++count;
        } else {
            return Fail();  // no piece has that letter
        }
        if (count > 8) return Fail();
        if (count == 8 && p[1] != '/' && p[1] != ' ') return Fail();
    }
    // Derived state.
    FinishBoard();
    ++p;
    // Side to move.
    if ((p[0] != 'w' && p[0] != 'b') || p[1] != ' ') return Fail();
    board.sideToMove = p[0] == 'w' ? WHITE : BLACK;
    p += 2;
    // Castling rights.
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
    // En-passant square.
    if (*p == '-') {
        board.epSquare = -1;
        ++p;
    } else if (*p >= 'a' && *p <= 'h' && (p[1] == '3' || p[1] == '6')) {
        board.epSquare = int16_t((p[1] - '1') * 8 + (p[0] - 'a'));
        p += 2;
    } else {
        return Fail();
    }
    DropImpossibleRights(extras);
    // FEN's counters, when two numbers follow; the rest is the caller's.
    extras.halfMoveClock = 0;
    extras.moveNumber = 1;
    char *clockEnd = nullptr, *numberEnd = nullptr;
    long clock = std::strtol(p, &clockEnd, 10);
    long number = std::strtol(clockEnd, &numberEnd, 10);
    if (clockEnd != p && numberEnd != clockEnd && clock >= 0 && number >= 1) {
        extras.halfMoveClock = int(std::min(clock, 100000L));
        extras.moveNumber = int(std::min(number, 100000L));
        p = numberEnd;
    }
    extras.rest = p;
    // Keys.
    ComputeHashKeys();
    return true;
}

bool CheckPosition() {
    constexpr Bitboard FIRST_AND_LAST_RANK = 0xFF000000000000FFULL;
    // One king each.
    for (int c = WHITE; c <= BLACK; ++c)
        if (CountBits(board.pieces[c][KING]) != 1) return false;
    // The side not to move is not in check.
    int s = board.sideToMove;
    if (IsSquareAttacked(board.kingSquare[s ^ 1], s)) return false;
    // Beyond the classic checks: material that no game can reach would let one
    // ply's moves overrun the move stack, and pawns on the end ranks have no moves
    // the rules define.
    for (int c = WHITE; c <= BLACK; ++c) {
        if (CountBits(board.occupiedBy[c]) > 16 || CountBits(board.pieces[c][PAWN]) > 8)
            return false;
        if (board.pieces[c][PAWN] & FIRST_AND_LAST_RANK) return false;
    }
    // An en-passant square lies behind a pawn that has just double-stepped.
    if (board.epSquare > -1) {
        int e = board.epSquare;
        int mover = s ^ 1;
        int pawnSquare = mover == WHITE ? e + 8 : e - 8;
        if (RankOf(e) != (mover == WHITE ? 2 : 5)) return false;
        if (pieceOn[e] != EMPTY || pieceOn[pawnSquare] != PAWN ||
            !((board.occupiedBy[mover] >> (63 - pawnSquare)) & 1))
            return false;
    }
    // Castling rights need king and rook at home.
    struct Right {
        int bit, colour, king, rook;
    } constexpr rights[4] = {{CASTLE_WK, WHITE, 4, 7},
                             {CASTLE_WQ, WHITE, 4, 0},
                             {CASTLE_BK, BLACK, 60, 63},
                             {CASTLE_BQ, BLACK, 60, 56}};
    for (const Right& r : rights) {
        if (!(board.castleRights & r.bit)) continue;
        if (!((board.pieces[r.colour][KING] >> (63 - r.king)) & 1)) return false;
        if (!((board.pieces[r.colour][ROOK] >> (63 - r.rook)) & 1)) return false;
    }
    return true;
}

static bool SquareIsBlack(int square) { return (board.occupiedBy[BLACK] & squareBit[square]) != 0; }

void FenOfBoard(char out[FEN_BOARD_SIZE]) {
    char* p = out;
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            int square = rank * 8 + file;
            int piece = pieceOn[square];
            if (piece < PAWN || piece > KING) {
                ++empty;
                continue;
            }
            if (empty) *p++ = char('0' + empty);
            empty = 0;
            *p++ = SquareIsBlack(square) ? pieceLetterLower[piece] : pieceLetterUpper[piece];
        }
        if (empty) *p++ = char('0' + empty);
        if (rank > 0) *p++ = '/';
    }
    *p++ = ' ';
    *p++ = board.sideToMove == WHITE ? 'w' : 'b';
    *p++ = ' ';
    const char* start = p;
    static constexpr struct {
        int right;
        char letter;
    } rights[] = {{CASTLE_WK, 'K'}, {CASTLE_WQ, 'Q'}, {CASTLE_BK, 'k'}, {CASTLE_BQ, 'q'}};
    for (const auto& r : rights)
        if (board.castleRights & r.right) *p++ = r.letter;
    if (p == start) *p++ = '-';
    *p++ = ' ';
    if (board.epSquare >= 0 && board.epSquare < 64) {
        *p++ = squareName[board.epSquare][0];
        *p++ = squareName[board.epSquare][1];
    } else {
        *p++ = '-';
    }
    *p = 0;
}
