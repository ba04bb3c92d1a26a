// Bit helpers and slider attack look-ups.
//
// FirstSquare and CountBits can be computed as look-ups of leadingZeros16 and
// bitCount16 over 16-bit quarters (the ...ByTable forms below); the hardware
// count-leading-zeros and population-count instructions give exactly the
// same results and are faster, so the hot paths use those and the table
// forms stay as the reference they are tested against.
#pragma once

#include "position/level_namespace.h"
#include "position/tables.h"

inline namespace KESTREL_LEVEL_NAMESPACE {

// Lowest-numbered square of a non-empty set.
inline int FirstSquare(Bitboard b) { return __builtin_clzll(b); }
// Highest-numbered square of a non-empty set.
inline int LastSquare(Bitboard b) { return 63 - __builtin_ctzll(b); }
inline int CountBits(Bitboard b) { return __builtin_popcountll(b); }

// The table forms, kept as the reference the fast forms are tested against.
inline int FirstSquareByTable(Bitboard b) {
    if (b >> 48) return leadingZeros16[b >> 48];
    if ((b >> 32) & 0xFFFF) return leadingZeros16[(b >> 32) & 0xFFFF] + 16;
    if ((b >> 16) & 0xFFFF) return leadingZeros16[(b >> 16) & 0xFFFF] + 32;
    return leadingZeros16[b & 0xFFFF] + 48;
}
inline int CountBitsByTable(Bitboard b) {
    return bitCount16[b >> 48] + bitCount16[(b >> 32) & 0xFFFF] + bitCount16[(b >> 16) & 0xFFFF] +
           bitCount16[b & 0xFFFF];
}

// Removes and returns the lowest-numbered square of b.
inline int PopFirstSquare(Bitboard& b) {
    int s = FirstSquare(b);
    b ^= Bitboard(1) << (63 - s);
    return s;
}

inline Bitboard BishopAttacks(int s) {
    return diagA1H8Attacks[s][(board.occupiedR45 >> shiftR45[s]) & maskR45[s]] |
           diagA8H1Attacks[s][(board.occupiedR315 >> shiftR315[s]) & maskR315[s]];
}
inline Bitboard RookAttacks(int s) {
    return rankAttacks[s][(board.occupied >> shiftR0[s]) & 255] |
           fileAttacks[s][(board.occupiedR90 >> shiftR90[s]) & 255];
}
inline Bitboard QueenAttacks(int s) { return BishopAttacks(s) | RookAttacks(s); }

}  // namespace KESTREL_LEVEL_NAMESPACE
