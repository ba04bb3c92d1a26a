// Transposition and pawn hash tables.
#pragma once

#include <cstdint>

// Defined in hashtable.cpp.
extern int hashSize;
extern int hashMask;
extern int pawnHashMask;

void CalcHashSize(long long n);
void AllocateTables();
void FreeTables();
void ClearTransposition();
void ClearPawnTables();
