// Precomputed tables, Zobrist keys and engine initialisation.
//
// All bit and geometry knowledge of the engine lives in tables that are built
// once by InitializeEngine(), so that attack tests, generation and evaluation
// are look-ups on 64-bit masks. The key tables come from a fixed lagged
// Fibonacci generator: the opening book stores position keys, so the
// generator and the order in which keys are drawn fix the book's contents.
#pragma once

#include <array>
#include <cstdint>

#include "position/position.h"

// Constant tables, computed at compile time from their definitions.
namespace table_detail {

// Each line of the board becomes a run of consecutive indices in one of the
// rotated numberings, so one shift and mask extracts a line's occupancy.
constexpr std::array<int32_t, 64> MakeRot90() {
    std::array<int32_t, 64> r{};
    for (int s = 0; s < 64; ++s) r[s] = 8 * (7 - FileOf(s)) + RankOf(s);
    return r;
}

// a1-h8 diagonals (file - rank constant) from the one through h1 to the one
// through a8, squares in ascending rank.
constexpr std::array<int32_t, 64> MakeRot45() {
    std::array<int32_t, 64> r{};
    int index = 0;
    for (int d = 7; d >= -7; --d)
        for (int rank = 0; rank < 8; ++rank) {
            int file = rank + d;
            if (file >= 0 && file < 8) r[rank * 8 + file] = index++;
        }
    return r;
}

// a8-h1 diagonals (file + rank constant) from a1 to h8, squares in ascending file.
constexpr std::array<int32_t, 64> MakeRot315() {
    std::array<int32_t, 64> r{};
    int index = 0;
    for (int d = 0; d <= 14; ++d)
        for (int file = 0; file < 8; ++file) {
            int rank = d - file;
            if (rank >= 0 && rank < 8) r[rank * 8 + file] = index++;
        }
    return r;
}

// For the diagonal through each square: 64 - start - length (wantMask false)
// or 2^length - 1 (wantMask true), start being its first rotated index.
constexpr std::array<int32_t, 64> MakeDiagonal(bool a1h8, bool wantMask) {
    std::array<int32_t, 64> rot = a1h8 ? MakeRot45() : MakeRot315();
    std::array<int32_t, 64> r{};
    for (int s = 0; s < 64; ++s) {
        int start = 64, length = 0;
        for (int t = 0; t < 64; ++t) {
            bool same = a1h8 ? FileOf(s) - RankOf(s) == FileOf(t) - RankOf(t)
                             : FileOf(s) + RankOf(s) == FileOf(t) + RankOf(t);
            if (!same) continue;
            if (rot[t] < start) start = rot[t];
            ++length;
        }
        r[s] = wantMask ? (1 << length) - 1 : 64 - start - length;
    }
    return r;
}

constexpr std::array<int16_t, 64> MakeShiftR0() {
    std::array<int16_t, 64> r{};
    for (int s = 0; s < 64; ++s) r[s] = int16_t(56 - 8 * RankOf(s));
    return r;
}

constexpr std::array<int16_t, 64> MakeShiftR90() {
    std::array<int16_t, 64> r{};
    for (int s = 0; s < 64; ++s) r[s] = int16_t(8 * FileOf(s));
    return r;
}

constexpr std::array<int16_t, 64> ToInt16(const std::array<int32_t, 64>& a) {
    std::array<int16_t, 64> r{};
    for (int s = 0; s < 64; ++s) r[s] = int16_t(a[s]);
    return r;
}

constexpr std::array<int32_t, 120> MakeMailbox() {
    std::array<int32_t, 120> r{};
    for (int& v : r) v = -1;
    for (int s = 0; s < 64; ++s) r[21 + 10 * RankOf(s) + FileOf(s)] = s;
    return r;
}

}  // namespace table_detail

inline constexpr std::array<int32_t, 64> rot90 = table_detail::MakeRot90();
inline constexpr std::array<int32_t, 64> rot45 = table_detail::MakeRot45();
inline constexpr std::array<int32_t, 64> rot315 = table_detail::MakeRot315();
inline constexpr std::array<int16_t, 64> shiftR0 = table_detail::MakeShiftR0();
inline constexpr std::array<int16_t, 64> shiftR90 = table_detail::MakeShiftR90();
inline constexpr std::array<int16_t, 64> shiftR45 =
    table_detail::ToInt16(table_detail::MakeDiagonal(true, false));
inline constexpr std::array<int16_t, 64> shiftR315 =
    table_detail::ToInt16(table_detail::MakeDiagonal(false, false));
inline constexpr std::array<int32_t, 64> maskR45 = table_detail::MakeDiagonal(true, true);
inline constexpr std::array<int32_t, 64> maskR315 = table_detail::MakeDiagonal(false, true);
inline constexpr std::array<int32_t, 120> mailbox120 = table_detail::MakeMailbox();

inline constexpr int32_t stepOffsets[8][8] = {{},
                                              {9, 11},
                                              {-21, -19, -12, -8, 8, 12, 19, 21},
                                              {-11, -9, 9, 11},
                                              {-10, -1, 1, 10},
                                              {-11, -10, -9, -1, 1, 9, 10, 11},
                                              {-11, -10, -9, -1, 1, 9, 10, 11},
                                              {-9, -11}};
inline constexpr int32_t stepCount[8] = {0, 2, 8, 4, 4, 8, 8, 2};

inline constexpr int32_t startPieceOn[64] = {
    ROOK, KNIGHT, BISHOP, QUEEN, KING, BISHOP, KNIGHT, ROOK,  //
    PAWN, PAWN,   PAWN,   PAWN,  PAWN, PAWN,   PAWN,   PAWN,  //
    0,    0,      0,      0,     0,    0,      0,      0,     //
    0,    0,      0,      0,     0,    0,      0,      0,     //
    0,    0,      0,      0,     0,    0,      0,      0,     //
    0,    0,      0,      0,     0,    0,      0,      0,     //
    PAWN, PAWN,   PAWN,   PAWN,  PAWN, PAWN,   PAWN,   PAWN,  //
    ROOK, KNIGHT, BISHOP, QUEEN, KING, BISHOP, KNIGHT, ROOK};

inline constexpr uint32_t randomSeedTable[55] = {
    0x5414D5F4, 0xB3935330, 0xD0773E27, 0xAC62A182, 0x5DB20C92, 0xC1E618AC, 0xD003926A, 0x171FA3B3,
    0x9AD12101, 0x762172C1, 0xBC5D9DC3, 0x07B72A70, 0x6E5AC890, 0xF7BE54D1, 0x0D6332FA, 0x56BA8FBE,
    0xEBA585EC, 0x571421C5, 0x96B3C079, 0x12EB9B92, 0xC07C0978, 0x0700C5BD, 0x31A43513, 0x74EBA4AA,
    0x4EC55DB5, 0x2C91C2E9, 0x208771F6, 0x304EE204, 0x1E004673, 0xF3AC22F9, 0xA8561FEB, 0xDED13435,
    0xD03E7513, 0xDAE66BC2, 0x01C20BE1, 0x46638997, 0xFB26CE62, 0x01F87FC3, 0xC0016099, 0x44429270,
    0xB04F4481, 0xF31B8AD7, 0x86DD7A46, 0x03E72091, 0x96A22589, 0x74DCB7D4, 0x12D0FC03, 0x474A16E8,
    0x2FF5717C, 0x54BDED92, 0x783A9487, 0xE767978C, 0x3052D5CD, 0x16ECA191, 0x8EAF6D15};

// Tables built at start-up (defined in tables.cpp).
extern uint8_t leadingZeros16[65536];
extern uint8_t bitCount16[65536];
extern Bitboard squareBit[64];
extern Bitboard squareClear[64];
extern Bitboard pieceReach[8][64];
extern Bitboard rays[64][8];
extern int16_t lineDirection[64][64];
extern Bitboard rayTo[64][64];
extern Bitboard rankMask[8];
extern Bitboard fileMask[8];
extern Bitboard adjacentFiles[8];
extern Bitboard passedPawnMask[2][64];
extern Bitboard pawnSquareMask[2][64];
extern int16_t kingDistance[64][64];
extern int16_t manhattanDistance[64][64];
extern Bitboard withinDistance[64][8];
extern Bitboard rankAttacks[64][256];
extern Bitboard fileAttacks[64][256];
extern Bitboard diagA1H8Attacks[64][256];
extern Bitboard diagA8H1Attacks[64][256];
// Squares where an own rook is shut in beside its king: [index 0..2].
extern Bitboard cornerMaskWhiteH[3];
extern Bitboard cornerMaskWhiteA[3];
extern Bitboard cornerMaskBlackH[3];
extern Bitboard cornerMaskBlackA[3];

// Zobrist keys.
extern uint64_t pieceKeys[2][7][64];
extern uint64_t epKeys[64];
extern uint64_t castleKeys[4];  // for castleRights bits 1, 2, 4, 8
extern uint64_t sideKey;

uint32_t Random32();
uint64_t Random64();
void ComputeHashKeys();

// Builds the bit and geometry tables (not the random keys).
void InitializePositionTables();
// Draws the random keys from their fixed generator.
void BuildHashKeyTables();
// Puts the initial position on the board with an empty game history; the
// engine's start-up and a new game call it together with the other layers'
// resets.
void SetUpStartPosition();

// Rotated-board bit of square s in each numbering.
inline Bitboard R90Bit(int s) { return Bitboard(1) << (63 - rot90[s]); }
inline Bitboard R45Bit(int s) { return Bitboard(1) << (63 - rot45[s]); }
inline Bitboard R315Bit(int s) { return Bitboard(1) << (63 - rot315[s]); }
