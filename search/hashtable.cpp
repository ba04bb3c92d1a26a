/*
 * Keeps two transposition tables, one per side to move, built from lock-free two-word entries.
 * StoreTransposition packs a result into a data word and writes it with a check word.
 * ProbeTransposition and TablePVMove read a bucket's two entries back and accept one only when its
 * check word unmasks the current hashKey. CalcHashSize sets hashSize before AllocateTables obtains
 * the tables. ClearTransposition zeroes them, and mate scores pass through ScoreToTable and
 * ScoreFromTable so that they read correctly at any ply.
 */
#include "search/hashtable.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "search/eval.h"
#include "search/flags.h"
#include "search/pawnterms.h"
#include "search/score.h"
#include "search/search_state.h"

static_assert(sizeof(TranspositionEntry) == 16, "the memory budget counts 16 bytes an entry");
static_assert(std::atomic<uint64_t>::is_always_lock_free, "entries are shared without a lock");

int hashSize = MIN_HASH_SIZE;
// hashSize is always a power of two, so hashSize - 1 has every index bit set and keeps any key
// within the table.
int hashMask = MIN_HASH_SIZE - 1;
int pawnHashMask = PAWN_TABLE_SIZE - 1;
TranspositionEntry* transpositionTable[2] = {nullptr, nullptr};

// A size asked for beyond this many entries gets MAX_HASH_SIZE.
constexpr long long MAX_HASH_REQUEST = 1073741823;
// 2^26 entries, given to every request above MAX_HASH_REQUEST.
constexpr long long MAX_HASH_SIZE = 67108864;

// The data word: the move in the low 32 bits, then the score (18 bits, two's
// complement: a mate score relative to the node stays within 2^17), the
// flag (3 bits) and the depth (8 bits). An all-zero word is an empty entry.
constexpr int SCORE_SHIFT = 32;
constexpr int SCORE_BITS = 18;
constexpr int FLAG_SHIFT = SCORE_SHIFT + SCORE_BITS;
constexpr int FLAG_BITS = 3;
constexpr int DEPTH_SHIFT = FLAG_SHIFT + FLAG_BITS;
constexpr uint64_t SCORE_FIELD = (uint64_t(1) << SCORE_BITS) - 1;
constexpr uint64_t FLAG_FIELD = (uint64_t(1) << FLAG_BITS) - 1;
constexpr uint64_t DEPTH_FIELD = 0xFF;
static_assert(MATE_SCORE + MAX_PLY < (1 << (SCORE_BITS - 1)), "a stored score fits its field");
static_assert(TT_QUIESCENCE <= int(FLAG_FIELD), "every flag fits its field");

// The score is masked to its 18 low bits, so a negative score keeps its two's-complement pattern:
// -1 packs as 0x3FFFF. Only depths 0 to 255 survive the 8-bit mask.
static constexpr uint64_t PackData(Move move, int score, int flag, int depth) {
    return uint64_t(uint32_t(move)) | (uint64_t(uint32_t(score)) & SCORE_FIELD) << SCORE_SHIFT |
           uint64_t(flag) << FLAG_SHIFT | uint64_t(depth & DEPTH_FIELD) << DEPTH_SHIFT;
}

static constexpr int FlagOf(uint64_t data) { return int((data >> FLAG_SHIFT) & FLAG_FIELD); }
static constexpr int DepthOf(uint64_t data) { return int((data >> DEPTH_SHIFT) & DEPTH_FIELD); }
static constexpr int ScoreOf(uint64_t data) {
    const int raw = int((data >> SCORE_SHIFT) & SCORE_FIELD);
    // Sign-extends the 18-bit field: a raw value of 2^17 or more is negative, so 0x3FFFF gives
    // 0x3FFFF - 0x40000 = -1.
    return raw >= (1 << (SCORE_BITS - 1)) ? raw - (1 << SCORE_BITS) : raw;
}
static_assert(ScoreOf(PackData(0, -MATE_SCORE - MAX_PLY, 0, 0)) == -MATE_SCORE - MAX_PLY);
static_assert(DepthOf(PackData(0x7FFFFF, -1, TT_QUIESCENCE, 255)) == 255);

static inline void WriteEntry(TranspositionEntry& entry, uint64_t key, uint64_t data) {
    entry.data.store(data, std::memory_order_relaxed);
    // The check binds the key to exactly this data word, so a reader that pairs it with any other
    // data gets a different key back.
    entry.check.store(key ^ data, std::memory_order_relaxed);
}

TableRecord ReadEntry(const TranspositionEntry& entry) {
    const uint64_t data = entry.data.load(std::memory_order_relaxed);
    // XOR with the data word just read undoes the XOR in WriteEntry; the key comes back only when
    // both words are from one write.
    const uint64_t key = entry.check.load(std::memory_order_relaxed) ^ data;
    return TableRecord{key, Move(uint32_t(data)), ScoreOf(data), uint8_t(FlagOf(data)),
                       uint8_t(DepthOf(data))};
}

// The entry's record when it is the current position's.
static inline bool ReadCurrent(const TranspositionEntry& entry, TableRecord* record) {
    *record = ReadEntry(entry);
    return record->key == hashKey;
}

static inline TranspositionEntry* BucketOf(int side) {
    // Clearing the low bit makes the index even, so the bucket is entries i and i+1. With hashMask
    // 1023 and a key whose low word is 0x1235, the index is 0x235 & ~1 = 564, and entry 565 is its
    // partner.
    return &transpositionTable[side][uint32_t(hashKey) & uint32_t(hashMask) & ~1u];
}

// Mate scores count from the node when stored and from the root when read.
static inline int ScoreToTable(int score, int ply) {
    // Adding ply to a win and subtracting it from a loss removes the root-to-node distance;
    // ScoreFromTable reverses this at the reading ply. A win S found at ply 3 is stored as S+3 and
    // reads at ply 5 as S-2.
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
    // Rounds down to a power of two: n = 3000 gives 2048. Requests above MAX_HASH_REQUEST skip the
    // loop and take MAX_HASH_SIZE.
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
        // Nulling each pointer lets ClearTransposition skip a freed table and lets a later
        // FreeTables pass null to free, which does nothing.
        t = nullptr;
    }
}

void AllocateTables() {
    for (;;) {
        // Each try first frees whatever the last one obtained, so a pair with one table missing is
        // never kept. calloc zeroes the entries, so every entry starts empty.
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
        // The size halves after each failure; once it is down to MIN_HASH_SIZE, the next failure
        // ends the program with status 1.
        CalcHashSize(hashSize / 2);
    }
    if (!TestEngineFlag(XBOARD))
        std::printf("Transposition table:  Entries=%dK Size=%dK\n", hashSize / 1024,
                    int(hashSize * 2LL * sizeof(TranspositionEntry) / 1024));
    // The pawn tables are fixed arrays a colour: nothing to obtain.
    if (!TestEngineFlag(XBOARD))
        std::printf("Pawn hash table: Entries=%dK Size=%dK\n", PAWN_TABLE_SIZE / 1024, 32);
}

void ClearPawnTables() { std::memset(searchState.pawnTable, 0, sizeof searchState.pawnTable); }

void ClearTransposition() {
    for (auto* t : transpositionTable)
        if (t) std::memset(static_cast<void*>(t), 0, size_t(hashSize) * sizeof(TranspositionEntry));
}

int ProbeTransposition(int side, int depth, int ply, int* score, Move* move) {
    searchState.hashProbes++;
    const TranspositionEntry* t = BucketOf(side);
    TableRecord r;
    // The second entry is read only when the first holds another position or a torn pair.
    if (!ReadCurrent(t[0], &r) && !ReadCurrent(t[1], &r)) return TT_MISS;
    searchState.hashHits++;
    *move = r.move;
    *score = r.score;
    // A quiescence entry gives its raw score and move whatever depth was asked for.
    if (r.depth == 0) return TT_QUIESCENCE;
    // A shallower entry reports TT_SHALLOW with its raw score, unless that score is a mate, which
    // is used at any depth.
    if (r.depth < depth && !IsMateScore(r.score)) return TT_SHALLOW;
    *score = ScoreFromTable(r.score, ply);
    return r.flag;
}

void StoreTransposition(int side, int depth, int ply, int alpha, int beta, int score, Move move) {
    TranspositionEntry* t = BucketOf(side);
    const uint64_t first = t->data.load(std::memory_order_relaxed);
    // A shallower result goes to the second entry and replaces whatever it held. Otherwise,
    // including at equal depth, the first entry's old content moves to the second slot and the new
    // result takes the first, so the first stays the deeper one. An empty first entry is written
    // over in place.
    if (depth < DepthOf(first)) {
        t++;
        if (FlagOf(t->data.load(std::memory_order_relaxed)) != TT_MISS)
            searchState.hashOverwrites++;
    } else if (FlagOf(first) != TT_MISS) {
        // The first entry moves down whole: its two words as they were read
        // together, so a torn pair stays torn rather than becoming valid.
        const uint64_t check = t->check.load(std::memory_order_relaxed);
        t[1].data.store(first, std::memory_order_relaxed);
        t[1].check.store(check, std::memory_order_relaxed);
        searchState.hashOverwrites++;
    }
    searchState.hashStores++;
    int flag;
    // With alpha 10 and beta 20, a score of 25 stores TT_LOWER, 15 stores TT_EXACT and 10 stores
    // TT_UPPER; depth 0 always stores TT_QUIESCENCE.
    if (depth == 0)
        flag = TT_QUIESCENCE;
    else if (score >= beta)
        flag = TT_LOWER;
    else if (score > alpha)
        flag = TT_EXACT;
    else
        flag = TT_UPPER;
    // The key is the global hashKey, so the position being stored must still be the one on the
    // board.
    WriteEntry(*t, hashKey, PackData(move, ScoreToTable(score, ply), flag, depth));
}

bool TablePVMove(int side, int ply, int score, Move* move) {
    const TranspositionEntry* t = BucketOf(side);
    TableRecord r;
    for (int i = 0; i < 2; i++) {
        if (!ReadCurrent(t[i], &r)) continue;
        const int stored = ScoreFromTable(r.score, ply);
        // Along the principal variation the score is expected to change sign each ply: an entry at
        // an odd ply must hold score, at an even ply -score, after the mate adjustment for ply.
        if ((ply & 1) ? stored == score : stored == -score) {
            *move = r.move;
            return true;
        }
    }
    return false;
}
