/*
 * Keeps the opening book as an open-addressing hash table of 2^bookHashBits entries, filled from a
 * file of fixed-size records. FindBookSlot is the one lookup: probes start at the key's low bits
 * and step by bits taken above them, ending at the key's own entry or the first empty one.
 * ReadBookTable replaces any table with a zeroed one and folds each record into its slot, so
 * bookHashBits must be set before it runs.
 */
#include <cstdlib>
#include <cstring>

#include "records/book.h"

BookEntry* bookTable = nullptr;
int bookHashBits = 0;
int bookPositions = 0;
int bookCollisions = 0;
int bookTableAllocated = 0;
int bookLoadTried = 0;

BookEntry* FindBookSlot(uint64_t key, bool countSteps) {
    if (!bookTable) return nullptr;
    uint64_t size = uint64_t(1) << bookHashBits;
    uint64_t mask = size - 1;
    uint64_t index = uint32_t(key) & mask;
    // The step is forced odd, so with a power-of-two size the probe reaches every slot before
    // tries runs out; with 20 bits, key 0x300005 starts at slot 5 with step 3, then 8, 11.
    uint64_t step = uint32_t(key >> bookHashBits) | 1u;
    for (uint64_t tries = 0; tries < size; ++tries) {
        BookEntry& e = bookTable[index];
        if (e.key == key || BookSlotEmpty(e)) return &e;
        index = (index + step) & mask;
        if (countSteps) ++bookCollisions;
    }
    return nullptr;
}

void FreeBookTable() {
    std::free(bookTable);
    bookTable = nullptr;
    bookTableAllocated = 0;
}

static uint16_t ReadBig16(const unsigned char* p) { return uint16_t(p[0] << 8 | p[1]); }

bool ReadBookHeader(FILE* file, uint32_t& count) {
    unsigned char magic[sizeof BOOK_MAGIC];
    if (std::fread(magic, 1, sizeof magic, file) != sizeof magic ||
        std::memcmp(magic, BOOK_MAGIC, sizeof magic) != 0)
        return false;
    unsigned char bytes[4];
    count = 0;
    // A file that ends right after the magic is still accepted, with a count of 0.
    if (std::fread(bytes, 1, sizeof bytes, file) == sizeof bytes)
        count = uint32_t(bytes[0]) << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
    return true;
}

int ReadBookTable(FILE* file) {
    FreeBookTable();
    bookTable = static_cast<BookEntry*>(std::calloc(size_t(1) << bookHashBits, sizeof(BookEntry)));
    if (!bookTable) return BOOK_NO_MEMORY;
    bookTableAllocated = 1;
    bookCollisions = 0;
    bookPositions = 0;
    unsigned char record[BOOK_RECORD_SIZE];
    while (std::fread(record, 1, sizeof record, file) == sizeof record) {
        uint64_t key = 0;
        for (int i = 6; i < 14; ++i) key = key << 8 | record[i];
        BookEntry* e = FindBookSlot(key, true);
        if (!e) return BOOK_FULL;
        // A key met twice adds its counts to the entry already there, each total kept to 16 bits;
        // bookPositions counts records, CountBookSlots distinct entries.
        e->wins = uint16_t(e->wins + ReadBig16(record));
        e->losses = uint16_t(e->losses + ReadBig16(record + 2));
        e->draws = uint16_t(e->draws + ReadBig16(record + 4));
        e->key = key;
        ++bookPositions;
    }
    return BOOK_OK;
}

int CountBookSlots() {
    int used = 0;
    if (bookTable)
        for (size_t i = 0, n = size_t(1) << bookHashBits; i < n; ++i)
            used += !BookSlotEmpty(bookTable[i]);
    return used;
}
