// The PGN scanner on arbitrary bytes, in every mode, for several games,
// going on past bad games as a book build does.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "commands/lifecycle.h"
#include "fuzz_common.h"
#include "records/book.h"
#include "records/pgn.h"
#include "search/game_reset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzStartEngine();
    if (size == 0) return 0;
    static constexpr int modes[4] = {PGN_LOAD, PGN_BOOK, PGN_SKIP, PGN_LOAD};
    int mode = modes[data[0] & 3];
    int fd = memfd_create("pgn", 0);
    if (fd < 0) return 0;
    if (write(fd, data + 1, size - 1) != ssize_t(size - 1)) {
        close(fd);
        return 0;
    }
    lseek(fd, 0, SEEK_SET);
    if (mode == PGN_BOOK && !bookTable) {
        bookHashBits = 12;  // small, so that it fills up too
        FILE* empty = std::tmpfile();
        ReadBookTable(empty);
        std::fclose(empty);
    }
    SetPgnInput(fd);
    NewGame();
    pgnMode = mode;
    for (int game = 0; game < 64; ++game) {
        NewGame();
        ClearGameState();
        pgnGameNumber = game + 1;
        int status = ScanNextGame();
        if (status == PGN_NO_GAME || status == PGN_BOOK_FULL) break;
    }
    if (mode == PGN_LOAD) WritePgn("out.pgn", "1-0 {fuzz}", 0);
    if (bookPositions > 3000) FreeBookTable();
    pgnGameNumber = 0;
    pgnMode = PGN_LOAD;
    SetPgnInput(-1);
    close(fd);
    return 0;
}
