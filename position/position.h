// Position model and move encoding.
//
// The engine keeps exactly one current position in global state that every
// other part of the engine reads directly: the bitboard record `board`, the
// square-to-piece array, the game history, the two hash keys and a stack of
// move lists shared by the generators and the search. Each of these is per
// thread: a search on several threads gives every thread its own copy (see
// search/threads.h), so nothing here is locked.
//
// Squares: a1 = 0 ... h8 = 63 (rank * 8 + file). Square s is bit (63 - s) of a
// Bitboard, so a1 is the most significant bit; counting leading zeros visits
// squares in ascending order.
#pragma once

#include <cstdint>

#include "position/level_namespace.h"

using Bitboard = uint64_t;
using Move = int32_t;

constexpr int WHITE = 0;
constexpr int BLACK = 1;

constexpr int EMPTY = 0;
constexpr int PAWN = 1;
constexpr int KNIGHT = 2;
constexpr int BISHOP = 3;
constexpr int ROOK = 4;
constexpr int QUEEN = 5;
constexpr int KING = 6;
constexpr int BLACK_PAWN_REACH = 7;  // reach-table kind of the black pawn's captures

constexpr int CASTLE_WK = 1;
constexpr int CASTLE_WQ = 2;
constexpr int CASTLE_BK = 4;
constexpr int CASTLE_BQ = 8;

// Move word fields.
constexpr Move MOVE_TO_MASK = 0x3F;
constexpr Move MOVE_FROM_MASK = 0xFC0;
constexpr Move MOVE_PROMOTION_MASK = 0x7000;
constexpr Move MOVE_CAPTURED_MASK = 0x38000;
constexpr Move MOVE_CAPTURE_OR_PROMOTION = 0x3F000;
constexpr Move MOVE_NULL = 0x100000;
constexpr Move MOVE_CASTLE = 0x200000;
constexpr Move MOVE_EN_PASSANT = 0x400000;
// What identifies a move: squares, promotion, flags (not the captured piece).
constexpr Move MOVE_KEY_MASK = 0x607FFF;

constexpr int MoveTo(Move m) { return m & 0x3F; }
constexpr int MoveFrom(Move m) { return (m >> 6) & 0x3F; }
constexpr int MovePromotion(Move m) { return (m >> 12) & 7; }
constexpr int MoveCaptured(Move m) { return (m >> 15) & 7; }
constexpr Move MakeMove(int from, int to) { return (from << 6) | to; }

constexpr int FileOf(int sq) { return sq & 7; }
constexpr int RankOf(int sq) { return sq >> 3; }

struct Position {
    Bitboard pieces[2][7];
    Bitboard occupiedBy[2];
    Bitboard occupied;
    Bitboard occupiedR90;
    Bitboard occupiedR45;
    Bitboard occupiedR315;
    int16_t epSquare;
    int16_t castleRights;
    int16_t sideToMove;
    int16_t material[2];
    int16_t pieceMaterial[2];
    int16_t castled[2];
    int16_t kingSquare[2];
};

struct MoveListEntry {
    Move move;
    int32_t score;
};

struct HistoryEntry {
    Move move;
    int16_t epSquare;
    int16_t castleRights;
    int16_t lastIrreversible;
    int16_t timesMovedTo;
    float elapsed;
    uint64_t hashKey;
    uint64_t pawnHashKey;
    char san[16];   // a PGN move token keeps its check mark and annotations
    char* comment;  // owned by the PGN reader's comment store, never freed here
};

constexpr int MOVE_STACK_SIZE = 2000;
constexpr int MAX_PLY = 64;  // moveListStart has MAX_PLY + 1 entries
// The game and the search's line above it: room for any recorded game (the
// longest tournament games run to some 540 half-moves; more than 1,200 fit).
constexpr int HISTORY_SIZE = 1300;

// Defined in position.cpp.
extern thread_local Position board;
extern thread_local int32_t pieceOn[64];
extern thread_local int32_t timesMoved[64];
extern thread_local int32_t captureCount[2];
extern thread_local uint64_t hashKey;
extern thread_local uint64_t pawnHashKey;

extern thread_local MoveListEntry moveStack[MOVE_STACK_SIZE];
extern thread_local MoveListEntry* moveListStart[MAX_PLY + 1];
extern thread_local int32_t generatedCount;

extern thread_local HistoryEntry gameHistory[HISTORY_SIZE];
extern thread_local int32_t historyTop;
// History index of the last capture, pawn move or castling. Negative after a
// set-up whose half-move clock was not 0: the game then counts as if such a
// move had been made that many half-moves before the first entry.
extern thread_local int32_t lastIrreversible;
// Half-moves before the first history entry, counted from White's first move
// of the game: 0 for a new game, more for a set-up position.
extern thread_local int32_t gameStartPly;

// Constant letter and name tables.
extern const char squareName[64][3];
extern const char pieceLetterUpper[8];  // " PNBRQK"
extern const char pieceLetterLower[8];  // " pnbrqk"
extern const char fileLetter[9];        // "abcdefgh"
extern const char rankDigit[9];         // "12345678"

constexpr int pieceValue[7] = {0, 100, 350, 350, 550, 1100, 2000};
constexpr int pawnReachKind[2] = {1, 7};
constexpr int isSlider[8] = {0, 0, 0, 1, 1, 1, 0, 0};

// Recomputes the colour and total occupancy from pieces (not the rotated boards).
inline namespace KESTREL_LEVEL_NAMESPACE {
inline void UpdateOccupancy() {
    for (int c = WHITE; c <= BLACK; ++c) {
        const Bitboard* p = board.pieces[c];
        board.occupiedBy[c] = p[PAWN] | p[KNIGHT] | p[BISHOP] | p[ROOK] | p[QUEEN] | p[KING];
    }
    board.occupied = board.occupiedBy[WHITE] | board.occupiedBy[BLACK];
}
}  // namespace KESTREL_LEVEL_NAMESPACE
// Rebuild helpers for positions set up outside DoMove.
void RebuildPieceOn();
void RebuildTimesMoved();
// ORs the rotated bit of every occupied square into zeroed rotated boards.
void RebuildRotatedBoards();

// Empties the game history: the current position becomes its first entry.
void ClearGameHistory();
// After the game state is cleared for a set-up position: the half-moves since the last
// capture or pawn move, and the number of the move the side to move plays
// next. Out-of-range figures are brought into range.
void StartGameAt(int halfMoveClock, int moveNumber);
// The number of the move made at history index i (historyTop + 1: the next).
inline int MoveNumberAt(int i) { return (gameStartPly + i) / 2 + 1; }
