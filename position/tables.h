// Precomputed tables, Zobrist keys and engine initialisation.
//
// All bit and geometry knowledge of the engine lives in tables that are built
// once by InitializeEngine(), so that attack tests, generation and evaluation
// are look-ups on 64-bit masks. The key tables come from a fixed lagged
// Fibonacci generator: the opening book stores position keys, so the
// generator and the order in which keys are drawn fix the book's contents.
#pragma once

#include <cstdint>

#include "position/position.h"

// Constant tables.
extern const int32_t rot90[64];
extern const int32_t rot45[64];
extern const int32_t rot315[64];
extern const int16_t shiftR0[64];
extern const int16_t shiftR90[64];
extern const int16_t shiftR45[64];
extern const int16_t shiftR315[64];
extern const int32_t maskR45[64];
extern const int32_t maskR315[64];
extern const int32_t mailbox120[120];
extern const int32_t stepOffsets[8][8];
extern const int32_t stepCount[8];
extern const int32_t startPieceOn[64];
extern const uint32_t randomSeedTable[55];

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

// Builds every table, the initial position and the hash tables, in the fixed order.
void InitializeEngine();
// The host's one call into engine start-up.
void EngineStart();
// Puts the initial position on the board and resets the per-game engine state.
void NewGame();
void EngineShutdown();

// Rotated-board bit of square s in each numbering.
inline Bitboard R90Bit(int s) { return Bitboard(1) << (63 - rot90[s]); }
inline Bitboard R45Bit(int s) { return Bitboard(1) << (63 - rot45[s]); }
inline Bitboard R315Bit(int s) { return Bitboard(1) << (63 - rot315[s]); }
