// The book reader and probe on an arbitrary book.dat, in every book mode. The
// builder reads with the same ReadBookTable; its write-back walks 2^20 slots,
// far too slow to fuzz, and is covered by the unit tests.
#include <cstdint>
#include <cstdio>

#include "commands/lifecycle.h"
#include "fuzz_common.h"
#include "records/book.h"
#include "search/flags.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzStartEngine();
    if (size == 0) return 0;
    FILE* f = std::fopen("book.dat", "wb");
    if (!f) return 0;
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
    FreeBookTable();
    bookLoadTried = 0;
    NewGame();
    bookMode = int16_t(data[0] % 5);
    bookPreferCount = int16_t(data[0] & 8 ? 2 : 0);
    BookProbe(data[0] & 16 ? 1 : 0);
    return 0;
}
