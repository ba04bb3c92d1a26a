/*
 * Builds book.dat from a PGN file in three steps: BookBuilderStart loads the current book, or
 * creates an empty one, into a table of 2^BOOK_BUILD_BITS slots; BookBuilderAdd is called for each
 * position up to history index BOOK_LAST_INDEX; BookBuilderClose writes the table back through an
 * atomic file and frees it. BuildBookFromPgn drives them, scanning each game in PGN_BOOK mode and
 * resetting the game state between games. The two counters split the positions scanned into those
 * that were new and those that were already in the table.
 */
#include "records/bookbuild.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "position/tables.h"
#include "records/new_game.h"
#include "records/atomic_file.h"
#include "records/book.h"
#include "records/pgn.h"
#include "search/flags.h"
#include "search/game_reset.h"

// Both counters are reset at the start of each build and are reported at its end.
int newPositionCount = 0;
int knownPositionCount = 0;

// The last half-move (as a history index) whose position goes into the book.
constexpr int BOOK_LAST_INDEX = 20;
// The build stops adding once this share of the slots is used.
constexpr double BOOK_FILL_LIMIT = 0.95;

// Clearing bookLoadTried makes the next probe read the book file again instead of using the
// build's table.
static void FreeBuildTable() {
    FreeBookTable();
    bookLoadTried = 0;
}

int BookBuilderStart() {
    FILE* file = std::fopen(BOOK_FILE_NAME, "rb");
    // Only a file that does not exist gives a fresh book; any other open error stops the build.
    if (!file && errno != ENOENT) {
        // It exists but can't be read: never replace it with an empty book.
        std::fprintf(stderr, "Could not open %s for reading: %s\n", BOOK_FILE_NAME,
                     std::strerror(errno));
        return BOOK_FILE_ERROR;
    }
    if (file) {
        std::printf("Opened existing book!\n");
        uint32_t count = 0;
        if (!ReadBookHeader(file, count)) {
            std::fprintf(stderr,
                         "File %s does not conform to the current format.\n"
                         "Consider rebuilding your book.\n",
                         BOOK_FILE_NAME);
            std::fclose(file);
            return BOOK_BAD_FORMAT;
        }
        // The build always uses its own fixed size, so new positions have room whatever size the
        // file had.
        bookHashBits = BOOK_BUILD_BITS;
        // The build sizes its table itself: the record count is not needed.
        int status = ReadBookTable(file);
        std::fclose(file);
        if (status != BOOK_OK) {
            // Only BOOK_FULL gets its own message; every other status is returned as it is.
            if (status == BOOK_FULL)
                std::fprintf(stderr, "%s holds more positions than a build can take.\n",
                             BOOK_FILE_NAME);
            FreeBuildTable();
            return status;
        }
        std::printf("Read %d book positions\n", bookPositions);
        std::printf("Got %d hash collisions\n", bookCollisions);
        return BOOK_OK;
    }
    AtomicFile out;
    if (!OpenAtomicFile(out, BOOK_FILE_NAME, WriteMode::REPLACE)) {
        std::fprintf(stderr, "Could not create %s file: %s\n", BOOK_FILE_NAME, out.reason);
        return BOOK_FILE_ERROR;
    }
    // The new file holds only the magic bytes, so the read below meets the end of the file at once
    // and starts from an empty table.
    std::fwrite(BOOK_MAGIC, 1, 5, out.file);
    if (!CommitAtomicFile(out)) {
        std::fprintf(stderr, "Could not write to %s: %s\n", BOOK_FILE_NAME, out.reason);
        return BOOK_FILE_ERROR;
    }
    std::printf("Created new book %s!\n", BOOK_FILE_NAME);
    file = std::fopen(BOOK_FILE_NAME, "rb");
    if (!file) {
        std::fprintf(stderr, "Could not open %s for reading: %s\n", BOOK_FILE_NAME,
                     std::strerror(errno));
        return BOOK_FILE_ERROR;
    }
    bookHashBits = BOOK_BUILD_BITS;
    std::fseek(file, 5, SEEK_SET);
    int status = ReadBookTable(file);
    std::fclose(file);
    if (status != BOOK_OK) FreeBuildTable();
    // An empty read cannot fill the table, so any failure here counts as out of memory.
    return status == BOOK_OK ? BOOK_OK : BOOK_NO_MEMORY;
}

int BookBuilderAdd(int result, int side) {
    // Positions after history index 20 are not added.
    if (historyTop > BOOK_LAST_INDEX) return BOOK_TOO_LATE;
    ComputeHashKeys();
    // Steps are counted here, so bookCollisions includes the build's probes.
    BookEntry* e = FindBookSlot(hashKey, true);
    if (e && e->key == hashKey && !BookSlotEmpty(*e)) {
        ++knownPositionCount;
    } else {
        double slots = double(size_t(1) << bookHashBits);
        // The fill check runs before the count goes up. With 1024 slots, for example, the limit is
        // 972.8, so the 974th new position is refused and the table holds at most 973.
        if (!e || double(bookPositions) > BOOK_FILL_LIMIT * slots) return BOOK_FULL;
        // A non-zero key is enough to mark the slot as used, even before any result is counted.
        e->key = hashKey;
        ++newPositionCount;
        ++bookPositions;
    }
    // Result 3 adds a draw. Results 1 and 2 add a win for side when 1 goes with WHITE or 2 with
    // BLACK, and a loss otherwise. Any other result adds the position with no tally.
    if (result == 3) {
        ++e->draws;
    } else if (result == 1 || result == 2) {
        if ((result == 1) == (side == WHITE))
            ++e->wins;
        else
            ++e->losses;
    }
    return BOOK_OK;
}

// Writes value big-endian in bytes bytes, most significant first: 0x0102 in 2 bytes gives 0x01
// then 0x02.
static void PutBig(unsigned char* p, uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i, value >>= 8) p[i] = uint8_t(value);
}

int BookBuilderClose() {
    // The new book replaces book.dat only once it is completely written.
    int status = BOOK_FILE_ERROR;
    AtomicFile out;
    if (OpenAtomicFile(out, BOOK_FILE_NAME, WriteMode::REPLACE)) {
        FILE* file = out.file;
        // The count is the number of records written: a file read with
        // repeated keys holds fewer positions than records.
        int records = CountBookSlots();
        // Header: the 5 magic bytes, then the count of records as 4 big-endian bytes.
        unsigned char header[BOOK_HEADER_SIZE];
        std::memcpy(header, BOOK_MAGIC, 5);
        PutBig(header + 5, uint32_t(records), 4);
        bool good = std::fwrite(header, 1, sizeof header, file) == sizeof header;
        size_t slots = bookTable ? size_t(1) << bookHashBits : 0;
        // Records are written in slot order, and the first short write stops the loop.
        for (size_t i = 0; good && i < slots; ++i) {
            const BookEntry& e = bookTable[i];
            if (BookSlotEmpty(e)) continue;
            unsigned char record[BOOK_RECORD_SIZE];
            PutBig(record, e.wins, 2);
            PutBig(record + 2, e.losses, 2);
            PutBig(record + 4, e.draws, 2);
            PutBig(record + 6, e.key, 8);
            good = std::fwrite(record, 1, sizeof record, file) == sizeof record;
        }
        if (good) std::printf("Got %d hash collisions\n", bookCollisions);
        // The commit is tried even after a short write; such an earlier write error makes it fail,
        // and the old book stays.
        if (CommitAtomicFile(out)) status = BOOK_OK;
    }
    if (status != BOOK_OK) std::printf("Cannot write %s: %s\n", BOOK_FILE_NAME, out.reason);
    // The table is freed on both success and failure.
    FreeBuildTable();
    return status;
}

// Called before each game and after the build, so each game starts from the initial position with
// no leftover flags or ratings.
static void ResetGame() {
    StartNewGame();
    ClearGameState();
    ClearEngineFlag(MANUAL);
    ClearEngineFlag(MOVE_REQUESTED);
    myRating = 0;
    opponentRating = 0;
}

void BuildBookFromPgn(const char* name) {
    auto started = std::chrono::steady_clock::now();
    int fd = open(name, O_RDONLY);
    if (fd < 0) {
        std::fprintf(stderr, "Cannot open file %s: %s\n", name, std::strerror(errno));
        return;
    }
    SetPgnInput(fd);
    // If the start fails, the PGN input is detached before the descriptor is closed.
    if (BookBuilderStart() != BOOK_OK) {
        SetPgnInput(-1);
        close(fd);
        return;
    }
    pgnMode = PGN_BOOK;
    newPositionCount = knownPositionCount = 0;
    int games = 0, skipped = 0;
    const bool rewriteInPlace = isatty(fileno(stdout)) != 0;
    for (;;) {
        ResetGame();
        // A bad game is reported and skipped; the moves it made before the
        // error stay in the book. Only a full table ends the build early.
        pgnGameNumber = games + skipped + 1;
        int status = ScanNextGame();
        if (status == PGN_GAME_SKIPPED) {
            ++skipped;
            continue;
        }
        // Anything other than a game or a skipped game, such as the end of the input or a full
        // table, ends the loop.
        if (status != PGN_GAME) break;
        ++games;
        // A terminal shows the count rewritten in place; a log or a pipe gets
        // a line each.
        if (games % 10 == 0)
            std::printf("Games processed: %d%s", games, rewriteInPlace ? "\r" : "\n");
        std::fflush(stdout);
    }
    // Unhooked and back in PGN_LOAD before the book is written, so later PGN reads are normal
    // loads.
    pgnGameNumber = 0;
    SetPgnInput(-1);
    close(fd);
    pgnMode = PGN_LOAD;
    BookBuilderClose();  // says why it failed
    ResetGame();
    double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // A run under half a second is shown as 1 second, which keeps the rates from dividing by
    // almost nothing.
    if (elapsed < 0.5) elapsed = 1.0;
    int scanned = knownPositionCount + newPositionCount;
    std::printf("\n");
    std::printf("Time = %.0f seconds\n", elapsed);
    std::printf("Games compiled: %d\n", games);
    std::printf("Games skipped: %d\n", skipped);
    std::printf("Games per second: %f\n", games / elapsed);
    std::printf("Positions scanned: %d\n", scanned);
    std::printf("Positions per second: %f\n", scanned / elapsed);
    std::printf("New & unique added: %d positions\n", newPositionCount);
    std::printf("Duplicates not added: %d positions\n", knownPositionCount);
}
