/*
 * Finds the book file, loads it into the shared table on first use, and answers each probe by
 * hashing the position after every legal move and looking it up. The moves found are listed when
 * someone at the console or a bk command asks, then one is picked by bookMode and left in
 * searchState.rootBestMove. Loading happens once: bookLoadTried is set on the first attempt, so a
 * missing or bad book is reported once and later probes just find no table. The book command
 * switches the mode or hands a PGN file to the builder.
 */
#include "records/book.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "records/bookbuild.h"
#include "records/filename.h"
#include "records/words.h"
#include "search/flags.h"
#include "search/hooks.h"
#include "search/search.h"
#include "search/search_state.h"

// "prefer" picks among the two best book moves from the start, so that
// "book on" plays; the rating command sets the same count.
int16_t bookPreferCount = 2;

// The places the book is looked for, in order; the second is empty until a
// program names its installed folder.
static char installedBook[256 + sizeof "/book.dat"] = "";
// Tried in this order; the first file that opens with the right magic bytes is the one loaded, and
// an empty entry is skipped.
static const char* const bookFileNames[] = {"./book.dat", installedBook};

// Legal moves beyond this many are not looked up.
constexpr int MAX_CANDIDATES = 200;
constexpr int MAX_FOUND = 101;

// One book hit: the move, its tallies, the score it is ranked by, and its SAN, which is filled in
// only when the list is printed.
struct FoundMove {
    Move move;
    int score;
    int wins, losses, draws;
    char san[8];
};

static bool Quiet() { return TestEngineFlag(XBOARD); }

// First probe: finds and reads the book file. BOOK_OK or why not.
static int LoadBook(int listAll) {
    // Set before any file is tried, so a failed load is never repeated by a later probe.
    bookLoadTried = 1;
    for (const char* name : bookFileNames) {
        if (!name[0]) continue;
        if (!Quiet()) std::fprintf(engineOutput, "Looking for opening book in %s...\n", name);
        FILE* file = std::fopen(name, "rb");
        if (!file) continue;
        if (!Quiet()) std::fprintf(engineOutput, "Read opening book (%s)...\n", name);
        uint32_t count = 0;
        if (!ReadBookHeader(file, count)) {
            // A file with the wrong magic bytes is passed over and the next name is tried.
            std::fprintf(stderr,
                         " File %s does not conform to the current format.\n"
                         " Consider rebuilding it.\n\n",
                         name);
            std::fclose(file);
            continue;
        }
        if (!Quiet()) std::fprintf(engineOutput, "Loading book from %s.\n", name);
        // The table is sized from the records the file really holds, so a
        // count that disagrees with the file's length can neither leave the
        // table without an empty slot nor ask for a huge table.
        struct stat info;
        if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode)) {
            long long records = info.st_size > BOOK_HEADER_SIZE
                                    ? (info.st_size - BOOK_HEADER_SIZE) / BOOK_RECORD_SIZE
                                    : 0;
            count = uint32_t(std::min<long long>(records, 0xFFFFFFFFll));
        }
        // The table gets at least twice the records' slots. For example, 1000 records give 1060,
        // which takes 11 bits, so bookHashBits is 12 and the table has 4096 slots.
        long long x = static_cast<long long>(count * 1.06);
        int bits = 0;
        while (x >> bits) ++bits;
        bookHashBits = x == 0 ? 1 : 1 + bits;
        int status = ReadBookTable(file);
        std::fclose(file);
        // A failed read ends the load here; the remaining names are not tried.
        if (status != BOOK_OK) {
            FreeBookTable();
            return status;
        }
        if (!Quiet()) std::fprintf(engineOutput, "%d hash collisions... ", bookCollisions);
        return BOOK_OK;
    }
    if (listAll || !Quiet()) std::fprintf(engineOutput, " No book found.\n\n");
    return BOOK_NONE;
}

// Percent of points, with a draw as half a win, plus half the wins, so more games won ranks
// higher. For example, 10 wins, 5 losses and 5 draws give 100 * 12 / 20 + 5 = 65. An unplayed
// entry scores 0.
static int Score(int w, int l, int d) { return 100 * (w + d / 2) / std::max(1, w + l + d) + w / 2; }

void SetBookFolder(const char* folder) {
    // An over-long name leaves the folder set earlier in place; only an empty one clears it.
    if (!folder[0]) installedBook[0] = 0;
    if (!folder[0] || std::strlen(folder) > 255) return;
    std::snprintf(installedBook, sizeof installedBook, "%s/%s", folder, BOOK_FILE_NAME);
}

void PrepareBook() {
    // A person at the console sees the reading reported at the first probe.
    if (bookLoadTried || bookMode == BOOK_MODE_OFF || !Quiet()) return;
    LoadBook(0);
}

int BookProbe(int listAll) {
    if (!bookLoadTried) {
        int status = LoadBook(listAll);
        // Only the very first probe can return a load status; after that, a missing table gives
        // BOOK_NONE.
        if (status != BOOK_OK) return status;
    }
    if (!bookTableAllocated) return BOOK_NONE;

    int side = board.sideToMove;
    int legal = GenerateLegalMoves(1);
    int candidates = std::min(legal, MAX_CANDIDATES);
    uint64_t keys[MAX_CANDIDATES];
    // Each move is made and unmade to get the key of the position it leads to, which is the key
    // the book stores.
    for (int i = 0; i < candidates; ++i) {
        Move copy = moveListStart[1][i].move;
        DoMove(side, &copy);
        keys[i] = hashKey;
        UndoMove(side ^ 1, &copy);
    }

    FoundMove found[MAX_FOUND];
    int count = 0;
    for (int i = 0; i < candidates; ++i) {
        BookEntry* e = FindBookSlot(keys[i], false);
        // The slot's key is checked because FindBookSlot can return the empty slot where the key
        // would go.
        if (!e || e->key != keys[i] || BookSlotEmpty(*e)) continue;
        FoundMove& f = found[count++];
        f.move = moveListStart[1][i].move;
        f.wins = e->wins;
        f.losses = e->losses;
        f.draws = e->draws;
        f.score = Score(f.wins, f.losses, f.draws);
        f.san[0] = 0;
        // This note is printed even when quiet.
        if (count == MAX_FOUND) {
            std::fprintf(engineOutput, " Too many matches in book.\n\n");
            break;
        }
    }

    bool list = listAll || !Quiet();
    if (list) {
        std::fprintf(engineOutput, " Opening database: %d book positions.\n", bookPositions);
        if (count == 0) {
            std::fprintf(engineOutput, " In this position, there is no book move.\n\n");
            return BOOK_NO_MOVE;
        }
        if (count == 1)
            std::fprintf(engineOutput, " In this position, there is one book move:\n");
        else
            std::fprintf(engineOutput, " In this position, there are %d book moves:\n", count);
        for (int i = 0; i < count; ++i) {
            FoundMove& f = found[i];
            // SAN is cut to 7 characters so it fits san with its terminator.
            std::strncpy(f.san, MoveToSan(f.move, 1), 7);
            f.san[7] = 0;
            int total = f.wins + f.losses + f.draws;
            double percent = total ? (f.wins + 0.5 * f.draws) * 100 / total : 0.0;
            std::fprintf(engineOutput, " %s(%2.0f/%d/%d/%d) ", f.san, percent, f.wins, f.losses,
                         f.draws);
            if ((i + 1) % 4 == 0) std::fprintf(engineOutput, "\n");
        }
        if (count % 4 != 0) std::fprintf(engineOutput, " \n \n");
    } else if (count == 0) {
        return BOOK_NO_MOVE;
    }

    // Sorts by score, highest first; stable_sort keeps generation order among equal scores, so the
    // choice is repeatable.
    auto byScore = [](const FoundMove& a, const FoundMove& b) { return a.score > b.score; };
    switch (bookMode) {
        case BOOK_MODE_RANDOM: {
            int r = std::rand() % count;
            const FoundMove& f = found[r];
            searchState.rootBestMove = f.move;
            if (!Quiet()) {
                // These lines go to stdout, not engineOutput.
                std::printf("\n(Random picked move #%d %s%s from above list)\n", r,
                            squareName[MoveFrom(f.move)], squareName[MoveTo(f.move)]);
                int t = f.wins + f.losses + f.draws;
                if (t != 0)
                    std::printf("B p=%2.0f\n", (f.wins + f.draws) * 100.0 / t);
                else
                    std::printf("p=NO EXPERIENCES\n");
            }
            return BOOK_OK;
        }
        case BOOK_MODE_BEST:
            std::stable_sort(found, found + count, byScore);
            searchState.rootBestMove = found[0].move;
            return BOOK_OK;
        case BOOK_MODE_WORST:
            std::stable_sort(found, found + count, byScore);
            searchState.rootBestMove = found[count - 1].move;
            return BOOK_OK;
        case BOOK_MODE_PREFER: {
            std::stable_sort(found, found + count, byScore);
            if (list) {
                for (int i = 0; i < count; ++i) {
                    std::fprintf(engineOutput, " %s(%d) ", found[i].san, found[i].score);
                    if ((i + 1) % 8 == 0) std::fprintf(engineOutput, "\n");
                }
                if (count % 8 != 0) std::fprintf(engineOutput, " \n \n");
            }
            // Weighted draw among the top n: each move is picked with a chance in proportion to
            // its score. For example, scores 65 and 35 make sum 100; r below 65 picks the first
            // move, otherwise the second. A move scoring 0 is never picked.
            int n = std::min<int>(count, bookPreferCount);
            // A bookPreferCount of 0 or less gives no move.
            if (n <= 0) return BOOK_NO_MOVE;
            int sum = 0;
            for (int i = 0; i < n; ++i) sum += found[i].score;
            if (sum == 0) return BOOK_NO_MOVE;
            int r = std::rand() % sum;
            int running = 0;
            for (int i = 0; i < n; ++i) {
                if (running <= r && r < running + found[i].score) {
                    searchState.rootBestMove = found[i].move;
                    break;
                }
                running += found[i].score;
            }
            return BOOK_OK;
        }
        default:
            // No mode picks a move: say so rather than report a choice.
            return BOOK_NO_MOVE;
    }
}

int BookModeOfWord(const char* word) {
    // "on" is checked before the names, so it always means prefer.
    if (MatchWord(word, "on")) return BOOK_MODE_PREFER;
    for (int m = 0; m < BOOK_MODE_COUNT; ++m)
        if (MatchWord(word, bookModeName[m])) return m;
    return BOOK_MODE_COUNT;
}

void BkCommand() {
    // Lists every book move; the mode still picks one, which is left in rootBestMove.
    BookProbe(1);
    std::printf("\n");
    std::fflush(stdout);
}

void BookCommand(const char* operand, const char* operand2) {
    while (*operand == ' ' || *operand == '\t') ++operand;
    if (MatchWord(operand, "add")) {
        char name[FILE_NAME_SIZE];
        int status = FileNameOperand(operand2, name, sizeof name);
        // A negative status returns with no message from here.
        if (status < 0) return;
        if (status == 0) {
            std::printf("The syntax to add a new book is:\n\n\tbook add file.pgn\n");
            return;
        }
        struct stat info;
        // A missing file or a folder is refused before the current book is touched.
        if (stat(name, &info) != 0 || S_ISDIR(info.st_mode)) {
            std::printf("Cannot open file %s\n", name);
            return;
        }
        BuildBookFromPgn(name);
        return;
    }
    int mode = BookModeOfWord(operand);
    // A word naming no mode leaves the mode unchanged and gives no reply.
    if (mode == BOOK_MODE_COUNT) return;
    bookMode = int16_t(mode);
    // "on" is the usual way to say prefer, and what the reply calls it; an
    // interface reads no such line.
    if (!TestEngineFlag(XBOARD))
        std::printf("book now %s.\n", mode == BOOK_MODE_PREFER ? "on" : bookModeName[mode]);
}
