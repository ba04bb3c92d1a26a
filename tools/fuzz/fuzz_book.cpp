// The book reader and probe on an arbitrary book.dat, in every book mode;
// first bytes with bits 5 and 6 set also run the builder's load and
// write-back (rarely: its 2^20-slot table makes that slow).
#include <cstdint>
#include <cstdio>

#include "fuzz_common.h"
#include "records/book.h"
#include "records/bookbuild.h"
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
    if ((data[0] & 0x60) == 0x60) {
        if (BookBuilderStart() == BOOK_OK) BookBuilderClose();
    }
    return 0;
}
