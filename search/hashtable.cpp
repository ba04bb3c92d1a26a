#include "search/hashtable.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "search/eval.h"
#include "search/flags.h"
#include "search/pawnterms.h"

static_assert(sizeof(TranspositionEntry) == 24, "the memory budget counts 24 bytes an entry");

int hashSize = MIN_HASH_SIZE;
int hashMask = MIN_HASH_SIZE - 1;
int pawnHashMask = PAWN_TABLE_SIZE - 1;
TranspositionEntry* transpositionTable[2] = {nullptr, nullptr};
uint32_t hashProbes = 0;
uint32_t hashHits = 0;
uint32_t hashStores = 0;
uint32_t hashOverwrites = 0;

// A size asked for beyond this many entries gets MAX_HASH_SIZE.
constexpr long long MAX_HASH_REQUEST = 1073741823;
constexpr long long MAX_HASH_SIZE = 67108864;

static inline TranspositionEntry* BucketOf(int side) {
    return &transpositionTable[side][uint32_t(hashKey) & uint32_t(hashMask) & ~1u];
}

// Mate scores count from the node when stored and from the root when read.
static inline int ScoreToTable(int score, int ply) {
    if (score > MATE_BOUND) return score + ply;
    if (score < -MATE_BOUND) return score - ply;
    return score;
}

static inline int ScoreFromTable(int score, int ply) {
    if (score > MATE_BOUND) return score - ply;
    if (score < -MATE_BOUND) return score + ply;
    return score;
}

void CalcHashSize(long long n) {
    if (n < MIN_HASH_SIZE) n = MIN_HASH_SIZE;
    long long size = MAX_HASH_SIZE;
    if (n <= MAX_HASH_REQUEST) {
        size = 1;
        while (size * 2 <= n) size *= 2;
    }
    hashSize = int(size);
    hashMask = hashSize - 1;
    pawnHashMask = PAWN_TABLE_SIZE - 1;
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
        transpositionTable[0] = static_cast<TranspositionEntry*>(
            std::calloc(size_t(hashSize), sizeof(TranspositionEntry)));
        transpositionTable[1] = static_cast<TranspositionEntry*>(
            std::calloc(size_t(hashSize), sizeof(TranspositionEntry)));
        if (transpositionTable[0] && transpositionTable[1]) break;
        std::printf("Not enough memory for transposition table, trying again.\n");
        if (hashSize == MIN_HASH_SIZE) {
            std::fprintf(stderr, "Memory exhausted, goodbye, my friend.\n");
            std::exit(1);
        }
        CalcHashSize(hashSize / 2);
    }
    if (!TestEngineFlag(XBOARD))
        std::printf("Transposition table:  Entries=%dK Size=%dK\n", hashSize / 1024,
                    int(hashSize * 48LL / 1024));
    // The pawn tables are fixed arrays a colour: nothing to obtain.
    if (!TestEngineFlag(XBOARD))
        std::printf("Pawn hash table: Entries=%dK Size=%dK\n", PAWN_TABLE_SIZE / 1024, 32);
}

void ClearTransposition() {
    for (auto* t : transpositionTable)
        if (t) std::memset(static_cast<void*>(t), 0, size_t(hashSize) * sizeof(TranspositionEntry));
}

int ProbeTransposition(int side, int depth, int ply, int* score, Move* move) {
    hashProbes++;
    TranspositionEntry* t = BucketOf(side);
    if (t->key != hashKey) {
        t++;
        if (t->key != hashKey) return TT_MISS;
    }
    hashHits++;
    *move = t->move;
    *score = t->score;
    if (t->depth == 0) return TT_QUIESCENCE;
    if (t->depth < depth && !IsMateScore(t->score)) return TT_SHALLOW;
    *score = ScoreFromTable(t->score, ply);
    return t->flag;
}

void StoreTransposition(int side, int depth, int ply, int alpha, int beta, int score, Move move) {
    TranspositionEntry* t = BucketOf(side);
    if (depth < t->depth) {
        t++;
        if (t->flag != TT_MISS) hashOverwrites++;
    } else if (t->flag != TT_MISS) {
        t[1] = t[0];
        hashOverwrites++;
    }
    t->move = move;
    t->key = hashKey;
    t->depth = uint8_t(depth);
    hashStores++;
    if (depth == 0)
        t->flag = TT_QUIESCENCE;
    else if (score >= beta)
        t->flag = TT_LOWER;
    else if (score > alpha)
        t->flag = TT_EXACT;
    else
        t->flag = TT_UPPER;
    t->score = ScoreToTable(score, ply);
}

bool TablePVMove(int side, int ply, int score, Move* move) {
    TranspositionEntry* t = BucketOf(side);
    for (int i = 0; i < 2; i++, t++) {
        int stored = ScoreFromTable(t->score, ply);
        if (t->key == hashKey && ((ply & 1) ? stored == score : stored == -score)) {
            *move = t->move;
            return true;
        }
    }
    return false;
}
