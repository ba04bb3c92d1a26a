#include "search/hashtable.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "search/flags.h"

int hashSize = 1024;
int hashMask = 1023;
int pawnHashMask = 511;

// Placeholder storage until the transposition table lands: 24 bytes an entry.
static unsigned char* transpositionTable[2] = {nullptr, nullptr};

void CalcHashSize(long long n) {
    if (n < 1024) n = 1024;
    long long size = 67108864;
    if (n <= 1073741823) {
        size = 1;
        while (size * 2 <= n) size *= 2;
    }
    hashSize = int(size);
    hashMask = hashSize - 1;
    pawnHashMask = 511;
}

void FreeTables() {
    for (auto& t : transpositionTable) {
        std::free(t);
        t = nullptr;
    }
}

void AllocateTables() {
    for (;;) {
        FreeTables();
        transpositionTable[0] = static_cast<unsigned char*>(std::calloc(hashSize, 24));
        transpositionTable[1] = static_cast<unsigned char*>(std::calloc(hashSize, 24));
        if (transpositionTable[0] && transpositionTable[1]) break;
        std::printf("Not enough memory for transposition table, trying again.\n");
        if (hashSize == 1024) {
            std::fprintf(stderr, "Memory exhausted, goodbye, my friend.\n");
            std::exit(1);
        }
        CalcHashSize(hashSize / 2);
    }
    if (!TestEngineFlag(XBOARD))
        std::printf("Transposition table:  Entries=%dK Size=%dK\n", hashSize / 1024,
                    hashSize * 48 / 1024);
}

void ClearTransposition() {
    for (auto* t : transpositionTable)
        if (t) std::memset(t, 0, size_t(hashSize) * 24);
}
