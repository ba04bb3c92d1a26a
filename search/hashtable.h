// Transposition and pawn hash tables.
//
// The transposition table remembers search results by position, one table
// per side to move. Entries are used in pairs: a position's bucket is the
// even-aligned pair chosen by the low word of its key, and the first entry of
// a pair keeps the deeper result. The entry holds the whole 64-bit key, so no
// separate check field is needed. Mate scores are stored relative to the
// node (distance from it) and converted back on reading, so a mate found at
// one ply reads correctly at another.
//
// The pawn tables (their entries and use belong to the evaluation) are only
// cleared from here.
#pragma once

#include <atomic>
#include <cstdint>

#include "position/position.h"

// Entry flags; ProbeTransposition returns them, or TT_MISS / TT_SHALLOW.
constexpr int TT_MISS = 0;  // also the flag of an empty entry
constexpr int TT_EXACT = 1;
constexpr int TT_LOWER = 2;       // the search failed high
constexpr int TT_UPPER = 3;       // the search failed low
constexpr int TT_SHALLOW = 4;     // probe code only: stored depth below the one asked for
constexpr int TT_QUIESCENCE = 5;  // stored by the quiescence search (depth 0)

constexpr int MIN_HASH_SIZE = 1024;

// What an entry holds.
struct TableRecord {
    uint64_t key;   // the full hashKey of the position
    Move move;      // best move, as the search list held it
    int32_t score;  // mate scores relative to the node
    uint8_t flag;
    uint8_t depth;  // remaining depth; 0 for the quiescence search
};

// An entry is two words that every thread reads and writes on its own, with
// no lock: `data` packs the record but its key, `check` is the key XORed
// with `data`. When two threads write an entry at once and its words come
// from different writes, the check no longer gives the position's key and
// the entry reads as a miss, never as another position's result.
struct TranspositionEntry {
    std::atomic<uint64_t> check;
    std::atomic<uint64_t> data;
};

// The entry's record; the key of a torn entry matches no position.
TableRecord ReadEntry(const TranspositionEntry& entry);

// Defined in hashtable.cpp.
extern int hashSize;  // entries per table, a power of two, at least 1024
extern int hashMask;
extern int pawnHashMask;
extern TranspositionEntry* transpositionTable[2];  // [side to move]
// Each thread counts its probes, hits, stores and overwrites in its
// SearchState (search_state.h).

void CalcHashSize(long long n);
void AllocateTables();
void FreeTables();
void ClearTransposition();
void ClearPawnTables();

// Returns a TT_ code; for codes other than TT_MISS also the stored score
// (mate-adjusted for ply when the code is an entry flag) and move.
int ProbeTransposition(int side, int depth, int ply, int* score, Move* move);
void StoreTransposition(int side, int depth, int ply, int alpha, int beta, int score, Move move);
// True and *move when the bucket holds the position with the score the
// principal variation expects at ply.
bool TablePVMove(int side, int ply, int score, Move* move);
