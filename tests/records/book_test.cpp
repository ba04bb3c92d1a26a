/*
 * Tests for the opening book, both reading a book file to choose a move and building one from PGN
 * games. The fixture resets book mode, the prefer count and the engine protocol flag before each
 * test, and afterwards frees the book table and clears bookLoadTried so the next probe looks for a
 * file again. BookBytes writes the layout the tests assume: five magic bytes, a four-byte
 * big-endian count, then 14-byte records of three 16-bit counts and a 64-bit key. ParseBook reads
 * that layout back. KeyAfter gives the key a record needs, and Probe and Build capture stdout so
 * the printed messages can be compared.
 */
#include <fcntl.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstring>

#include "commands/lifecycle.h"
#include "position/makemove.h"
#include "position/notation.h"
#include "records/book.h"
#include "records/bookbuild.h"
#include "records_fixture.h"
#include "search/flags.h"
#include "search/search.h"
#include "search/search_state.h"

namespace {

// One book entry as the tests write it: win, loss and draw counts, and the key of the position the
// move reaches.
struct Record {
    int wins, losses, draws;
    uint64_t key;
};

class BookTest : public RecordsTest {
   protected:
    // Mode 2 is where the listing tests start, and no preferred moves are set. With the engine
    // protocol flag cleared, probes print their listings for people to read.
    void SetUp() override {
        RecordsTest::SetUp();
        bookMode = 2;
        bookPreferCount = 0;
        ClearEngineFlag(XBOARD);
    }
    void TearDown() override {
        // Without this reset a probe would treat the book as already tried, so a test could see an
        // earlier test's book or none at all.
        FreeBookTable();
        bookLoadTried = 0;
        ClearEngineFlag(XBOARD);
        RecordsTest::TearDown();
    }
    // The key of the position after the move text from the current position.
    static uint64_t KeyAfter(const char* text) {
        MoveListEntry* e = ParseMove(text);
        EXPECT_NE(e, nullptr) << text;
        Move m = e->move;
        int side = board.sideToMove;
        // The key is read between DoMove and UndoMove, so the board is left as it was for the next
        // KeyAfter call.
        DoMove(side, &m);
        uint64_t key = hashKey;
        UndoMove(side ^ 1, &m);
        return key;
    }
    static std::string BookBytes(const std::vector<Record>& records, int64_t count = -1) {
        // A count below zero means "use the number of records". An explicit count lets a test
        // write a header that disagrees with the records that follow.
        std::string s(reinterpret_cast<const char*>(BOOK_MAGIC), 5);
        uint32_t n = count < 0 ? uint32_t(records.size()) : uint32_t(count);
        // Big-endian: a count of 5 becomes the bytes 0, 0, 0, 5.
        for (int i = 3; i >= 0; --i) s += char(n >> (8 * i));
        for (const Record& r : records) {
            // Each count takes two bytes, high byte first, and the key takes eight, so each record
            // is 2*3 + 8 = 14 bytes.
            for (int v : {r.wins, r.losses, r.draws}) s += char(v >> 8), s += char(v);
            for (int i = 7; i >= 0; --i) s += char(r.key >> (8 * i));
        }
        return s;
    }
    static std::vector<Record> ParseBook(const std::string& bytes) {
        std::vector<Record> records;
        auto u = [&](size_t at) { return unsigned(uint8_t(bytes[at])); };
        // Records start after the 5 magic bytes and the 4 count bytes. The count is ignored, and a
        // partial record at the end is dropped.
        for (size_t at = 9; at + 14 <= bytes.size(); at += 14) {
            Record r{int(u(at) << 8 | u(at + 1)), int(u(at + 2) << 8 | u(at + 3)),
                     int(u(at + 4) << 8 | u(at + 5)), 0};
            for (int i = 0; i < 8; ++i) r.key = r.key << 8 | u(at + 6 + i);
            records.push_back(r);
        }
        return records;
    }
    // Probes with the output captured.
    int Probe(int listAll, std::string* out) {
        testing::internal::CaptureStdout();
        int status = BookProbe(listAll);
        // Buffered output has to be flushed before the capture ends, or part of it would be lost.
        std::fflush(stdout);
        *out = testing::internal::GetCapturedStdout();
        return status;
    }
    std::string Build(const std::string& pgn) {
        WriteFile("games.pgn", pgn);
        testing::internal::CaptureStdout();
        BuildBookFromPgn("games.pgn");
        std::fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(BookTest, MissingOrForeignFilesGiveNoBook) {
    std::string out;
    // The scratch folder holds no book.dat. The first probe reports the search, and the second
    // prints nothing because loading was already tried.
    EXPECT_EQ(Probe(1, &out), BOOK_NONE);
    EXPECT_EQ(out, "Looking for opening book in ./book.dat...\n No book found.\n\n");
    EXPECT_EQ(Probe(1, &out), BOOK_NONE);
    EXPECT_EQ(out, "");  // later probes are silent

    WriteFile("book.dat", "not a book at all");
    // Clearing the flag forces a fresh load. A file without the magic is reported on stderr, not
    // stdout.
    bookLoadTried = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Probe(0, &out), BOOK_NONE);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              " File ./book.dat does not conform to the current format.\n Consider rebuilding "
              "it.\n\n");
}

TEST_F(BookTest, MagicOnlyIsAnEmptyBook) {
    // Only the magic is kept, with no count. It still loads, as a book of 0 positions.
    WriteFile("book.dat", BookBytes({}).substr(0, 5));
    std::string out;
    EXPECT_EQ(Probe(1, &out), BOOK_NO_MOVE);
    EXPECT_EQ(out,
              "Looking for opening book in ./book.dat...\nRead opening book (./book.dat)...\n"
              "Loading book from ./book.dat.\n0 hash collisions...  Opening database: 0 book "
              "positions.\n In this position, there is no book move.\n\n");
    EXPECT_EQ(Probe(1, &out), BOOK_NO_MOVE);
}

TEST_F(BookTest, ListingScoresAndModes) {
    // Keys of the positions after four possible first moves for White, taken from the start
    // position.
    uint64_t e4 = KeyAfter("e4"), d4 = KeyAfter("d4"), c4 = KeyAfter("c4"), nf3 = KeyAfter("Nf3");
    // A repeated key adds to the first record; every record counts as a position.
    WriteFile(
        "book.dat",
        BookBytes({{2, 1, 1, d4}, {6, 2, 2, e4}, {3, 0, 1, c4}, {0, 0, 0, nf3}, {1, 0, 0, c4}}));
    std::string out;
    bookMode = 2;
    ASSERT_EQ(Probe(1, &out), BOOK_OK);
    // Generation order; four entries end with a newline and no trailer.
    EXPECT_NE(out.find(" Opening database: 5 book positions.\n In this position, there are 4 "
                       "book moves:\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(" Nf3( 0/0/0/0) "), std::string::npos) << out;
    // c4 has two records, 3/0/1 and 1/0/0. The listing shows 4/0/1, so the later record's win was
    // added to the first.
    EXPECT_NE(out.find(" c4(90/4/0/1) "), std::string::npos) << out;
    EXPECT_NE(out.find(" e4(70/6/2/2) "), std::string::npos) << out;
    EXPECT_NE(out.find(" d4(62/2/1/1) "), std::string::npos) << out;
    EXPECT_EQ(out.substr(out.size() - 3), ") \n");
    EXPECT_EQ(std::count(out.begin() + out.find("moves:\n") + 7, out.end(), '\n'), 1) << out;
    // Scores: c4 100*(4+0)/5+2 = 82, e4 100*(6+1)/10+3 = 73, d4 100*(2+0)/4+1 = 51, Nf3 0.
    EXPECT_EQ(searchState.rootBestMove, ParseMove("c4")->move);
    bookMode = 3;
    // Mode 3 chooses Nf3 instead, the move whose record holds no games.
    ASSERT_EQ(Probe(0, &out), BOOK_OK);
    EXPECT_EQ(searchState.rootBestMove, ParseMove("Nf3")->move);

    // Prefer: without a rating command nothing is chosen.
    bookMode = 4;
    // Mode 4 lists the scores from highest to lowest. With a prefer count of 0 it chooses nothing.
    EXPECT_EQ(Probe(1, &out), BOOK_NO_MOVE);
    EXPECT_NE(out.find(" c4(82)  e4(73)  d4(51)  Nf3(0)  \n \n"), std::string::npos) << out;

    // Engine protocol mode without a listing prints nothing.
    SetEngineFlag(XBOARD);
    bookMode = 2;
    // With the engine protocol flag set and no listing asked for, a move is still chosen but
    // nothing is printed.
    EXPECT_EQ(Probe(0, &out), BOOK_OK);
    EXPECT_EQ(out, "");
}

TEST_F(BookTest, PreferDrawsAmongTheBestByScore) {
    // Scores 30 and 10: 100 * (0 + 6 / 2) / 10 and 100 * (0 + 2 / 2) / 10.
    uint64_t e4 = KeyAfter("e4"), d4 = KeyAfter("d4");
    WriteFile("book.dat", BookBytes({{0, 8, 2, d4}, {0, 4, 6, e4}}));
    bookMode = 4;
    bookPreferCount = 2;
    std::string out;
    // The test reseeds, takes the same first rand() value the probe will take, and expects e4 for
    // values 0 to 29 out of 40 (the score total). For example, 12 gives e4 and 35 gives d4.
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        std::srand(seed);
        int r = std::rand() % 40;
        std::srand(seed);
        ASSERT_EQ(Probe(0, &out), BOOK_OK);
        EXPECT_EQ(searchState.rootBestMove, ParseMove(r < 30 ? "e4" : "d4")->move) << r;
    }
}

TEST_F(BookTest, RandomPickOfAMoveWithoutExperience) {
    // A single record with all counts zero. Mode 1 picks it at random and reports that it has no
    // experience behind it.
    WriteFile("book.dat", BookBytes({{0, 0, 0, KeyAfter("e4")}}));
    bookMode = 1;
    std::string out;
    ASSERT_EQ(Probe(1, &out), BOOK_OK);
    EXPECT_NE(out.find(" In this position, there is one book move:\n e4( 0/0/0/0)  \n \n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\n(Random picked move #0 e2e4 from above list)\np=NO EXPERIENCES\n"),
              std::string::npos)
        << out;
}

TEST_F(BookTest, CountsThatDisagreeWithTheFileLengthAreSafe) {
    uint64_t e4 = KeyAfter("e4");
    std::vector<Record> many;
    // A thousand filler keys, each a multiple of one odd constant, so no two are equal. The e4
    // record comes last, at position 1001.
    for (int i = 0; i < 1000; ++i) many.push_back({1, 0, 0, 0x9E3779B97F4A7C15ull * (i + 1)});
    many.push_back({5, 0, 0, e4});
    struct Case {
        std::string bytes;
        int status;
    };
    // Since e4 is the last record, BOOK_OK with e4 chosen shows the loader read every whole record
    // no matter what the header count says.
    const Case cases[] = {
        {BookBytes(many, 1), BOOK_OK},                 // more records than the count
        {BookBytes(many, 0xFFFFFFFF), BOOK_OK},        // a huge count
        {BookBytes(many).substr(0, 7), BOOK_NO_MOVE},  // the count itself cut short
        {BookBytes(many) + "tail", BOOK_OK},           // a partial record at the end
    };
    for (const Case& c : cases) {
        WriteFile("book.dat", c.bytes);
        // Each case must load its own file, not the table left by the previous case.
        FreeBookTable();
        bookLoadTried = 0;
        std::string out;
        EXPECT_EQ(Probe(0, &out), c.status) << c.bytes.size();
        if (c.status == BOOK_OK) {
            EXPECT_EQ(searchState.rootBestMove, ParseMove("e4")->move);
        }
    }
    // A full table: the slot search gives up instead of walking forever.
    bookHashBits = 2;
    WriteFile("four.dat",
              BookBytes({{1, 0, 0, 1}, {1, 0, 0, 2}, {1, 0, 0, 3}, {1, 0, 0, 4}, {1, 0, 0, 5}}));
    FILE* f = std::fopen("four.dat", "rb");
    // ReadBookTable starts at the records, so the 9 header bytes are skipped by hand.
    std::fseek(f, 9, SEEK_SET);
    EXPECT_EQ(ReadBookTable(f), BOOK_FULL);
    std::fclose(f);
    // Key 99 is absent and every slot is taken. The lookup has to return null rather than keep
    // probing.
    EXPECT_EQ(FindBookSlot(99, false), nullptr);
}

class BookBuildTest : public BookTest {};

// White wins and only White is taken as trusted, so only the positions after White's e4 and Nf3
// are added.
const char* const kGame =
    "[White \"Kasparov, Garry\"]\n[Black \"Nobody, A\"]\n[Result \"1-0\"]\n"
    "1. e4 e5 2. Nf3 Nc6 1-0\n";

TEST_F(BookBuildTest, OnlyTrustedPlayersMovesAreAddedWithTheirResults) {
    std::string out = Build(kGame);
    EXPECT_NE(out.find("Created new book book.dat!\n"), std::string::npos);
    EXPECT_NE(out.find("New & unique added: 2 positions\n"), std::string::npos) << out;
    std::vector<Record> records = ParseBook(ReadFile("book.dat"));
    ASSERT_EQ(records.size(), 2u);
    // Build leaves a new game on the board, and NewGame makes sure KeyAfter starts from the
    // initial position.
    NewGame();
    uint64_t afterE4 = KeyAfter("e4");
    bool found = false;
    for (const Record& r : records) {
        EXPECT_EQ(r.wins, 1);  // White won; only White's moves are trusted
        EXPECT_EQ(r.losses + r.draws, 0);
        found |= r.key == afterE4;
    }
    EXPECT_TRUE(found);

    // The same game again: every position is a duplicate and counts double.
    out = Build(kGame);
    // Reading the same game again adds its result to each existing record, so every win count
    // becomes 2.
    EXPECT_NE(out.find("Opened existing book!\nRead 2 book positions\n"), std::string::npos);
    EXPECT_NE(out.find("New & unique added: 0 positions\nDuplicates not added: 2 positions\n"),
              std::string::npos)
        << out;
    for (const Record& r : ParseBook(ReadFile("book.dat"))) EXPECT_EQ(r.wins, 2);

    // A titled Black player, an unknown result: positions go in without counts.
    Build("[White \"x\"]\n[Black \"y\"]\n[BlackTitle \"IM\"]\n1. d4 d5 *\n");
    std::vector<Record> after = ParseBook(ReadFile("book.dat"));
    ASSERT_EQ(after.size(), 3u);
    int empty = 0;
    for (const Record& r : after) empty += r.wins + r.losses + r.draws == 0;
    EXPECT_EQ(empty, 1);
}

TEST_F(BookBuildTest, TranspositionsShareOneRecordAndLateMovesStayOut) {
    std::string games =
        "[White \"Karpov\"]\n[Black \"Tal\"]\n[Result \"1/2-1/2\"]\n1. Nf3 Nf6 2. Nc3 1/2-1/2\n"
        "[White \"Karpov\"]\n[Black \"Tal\"]\n[Result \"0-1\"]\n1. Nc3 Nf6 2. Nf3 0-1\n";
    Build(games);
    std::vector<Record> records = ParseBook(ReadFile("book.dat"));
    ASSERT_EQ(records.size(), 5u);  // Nf3, Nf3 Nf6, the shared position, Nc3, Nc3 Nf6
    int shared = 0;
    // The position reached both ways takes the draw from the first game and the loss from the
    // second, in a single record.
    for (const Record& r : records) shared += r.draws == 1 && r.losses == 1;
    EXPECT_EQ(shared, 1);

    // Only the first 21 half-moves count.
    std::string longGame = "[White \"Karpov\"]\n[Black \"Karpov\"]\n";
    // Ten rounds of four half-moves make 40, but scanning stops at 21.
    for (int i = 0; i < 10; ++i) longGame += "Nf3 Nf6 Ng1 Ng8 ";
    // Removing the book keeps earlier records out of this build.
    std::remove("book.dat");
    std::string out = Build(longGame + "*\n");
    EXPECT_NE(out.find("Positions scanned: 21\n"), std::string::npos) << out;
}

TEST_F(BookBuildTest, ReportProgressAndTiming) {
    std::string nine, ten;
    for (int i = 0; i < 9; ++i) nine += "[White \"a\"]\n1. e4 *\n";
    ten = nine + "[White \"a\"]\n1. e4 *\n";
    // Nine games from an untrusted White: no positions scanned and no progress line. The rate is 9
    // games over the reported 1 second.
    std::string out = Build(nine);
    EXPECT_EQ(out.find("Games processed"), std::string::npos);
    EXPECT_NE(out.find("Time = 1 seconds\nGames compiled: 9\nGames skipped: 0\n"
                       "Games per second: 9.000000\n"
                       "Positions scanned: 0\n"),
              std::string::npos)
        << out;
    // The tenth game brings the first progress line.
    out = Build(ten);
    // Not a terminal: the progress is a line of its own.
    EXPECT_NE(out.find("Games processed: 10\n"), std::string::npos);
    // A build from untrusted games rewrites the book unchanged.
    std::string before = ReadFile("book.dat");
    Build(ten);
    // The untrusted games add nothing, so the rewritten file matches byte for byte.
    EXPECT_EQ(ReadFile("book.dat"), before);
    // And leaves a new game on the board.
    EXPECT_EQ(historyTop, -1);
}

TEST_F(BookBuildTest, ErrorsAndAFullTableEndTheBuildKeepingTheBook) {
    // Missing PGN.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    // A missing PGN is reported only on stderr, and no book is opened or written.
    BuildBookFromPgn("missing.pgn");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Cannot open file missing.pgn: "),
              std::string::npos);

    // A book of another format is left alone.
    WriteFile("book.dat", "old format");
    testing::internal::CaptureStderr();
    Build(kGame);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "File book.dat does not conform to the current format.\nConsider rebuilding your "
              "book.\n");
    // A book without the current magic is neither read nor overwritten.
    EXPECT_EQ(ReadFile("book.dat"), "old format");
    std::remove("book.dat");

    // Table full: the scanner reports the move and the build writes what it has.
    testing::internal::CaptureStdout();
    ASSERT_EQ(BookBuilderStart(), BOOK_OK);
    // One more than 95% of the table's 1 << BOOK_BUILD_BITS slots counts as full, so the next add
    // is refused even though the table has room.
    bookPositions = int(0.95 * (1 << BOOK_BUILD_BITS)) + 1;
    NewGame();
    Move m = ParseMove("e4")->move;
    DoMove(WHITE, &m);
    EXPECT_EQ(BookBuilderAdd(1, WHITE), BOOK_FULL);
    // A full table still closes successfully, writing what it holds.
    EXPECT_EQ(BookBuilderClose(), BOOK_OK);

    // The scanner's message when the table fills during a build.
    std::string pgn = "[White \"Karpov\"]\n1. e4 e5 *\n";
    WriteFile("full.pgn", pgn);
    ASSERT_EQ(BookBuilderStart(), BOOK_OK);
    // Discards the output of BookBuilderStart so only the scanner's message is checked.
    testing::internal::GetCapturedStdout();
    bookPositions = int(0.95 * (1 << BOOK_BUILD_BITS)) + 1;
    int fd = open("full.pgn", O_RDONLY);
    SetPgnInput(fd);
    // In book mode the scanner feeds each position of the game to the builder instead of loading
    // the game.
    pgnMode = PGN_BOOK;
    NewGame();
    testing::internal::CaptureStdout();
    EXPECT_EQ(ScanPgnGame(), 1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Book full - Failed to add move e4\n"),
              std::string::npos);
    // Restores input and mode so later tests scan PGN normally.
    SetPgnInput(-1);
    close(fd);
    pgnMode = PGN_LOAD;
    testing::internal::CaptureStdout();
    BookBuilderClose();
    testing::internal::GetCapturedStdout();
}

TEST_F(BookBuildTest, AFailedWriteLeavesTheOldBookWhole) {
    Build(kGame);
    std::string before = ReadFile("book.dat");
    testing::internal::CaptureStdout();
    ASSERT_EQ(BookBuilderStart(), BOOK_OK);
    testing::internal::GetCapturedStdout();
    // Two hundred more entries take the new book to 9 + 14 * 202 = 2837 bytes, well past the
    // 1000-byte limit set below.
    for (uint64_t k = 1; k <= 200; ++k) {
        BookEntry* e = FindBookSlot(k * 0x9E3779B97F4A7C15ull, true);
        e->key = k * 0x9E3779B97F4A7C15ull;
        e->wins = 1;
    }
    // Files may not grow past 1000 bytes: the new book can't be written.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    int status = BookBuilderClose();
    // The limit is restored before the checks, so a failing check cannot leave it in place.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(status, BOOK_FILE_ERROR);
    EXPECT_EQ(ReadFile("book.dat"), before);
    // std::system returns a wait status. ls exits with 2 when nothing matches, which shows up as 2
    // * 256 = 512.
    EXPECT_EQ(std::system("ls book.dat.* >/dev/null 2>&1"), 512 /* no temp file left */);
}

}  // namespace

namespace {

// The book that ships with the game answers the first moves of a new game.
TEST_F(BookTest, ShippedBookAnswersTheOpening) {
    std::string shipped = ReadFile(std::string(KESTREL_SOURCE_DIR) + "/book.dat");
    ASSERT_GT(shipped.size(), 9u);
    WriteFile("book.dat", shipped);
    bookMode = 2;
    std::string out;
    // Four plies from the start. Only the first probe lists moves, and each chosen move is played
    // so the next probe sees the new position.
    for (int ply = 0; ply < 4; ++ply) {
        ASSERT_EQ(Probe(ply == 0, &out), BOOK_OK) << ply;
        if (ply == 0) {
            EXPECT_NE(out.find(" book moves:\n"), std::string::npos) << out;
        }
        Move m = searchState.rootBestMove;
        bool legal = false;
        // The captured-piece bits are masked off both sides, so the book move matches a generated
        // move whatever those bits hold.
        for (MoveListEntry* e = moveListStart[1]; e < moveListStart[2]; ++e)
            legal |= (e->move & ~MOVE_CAPTURED_MASK) == (m & ~MOVE_CAPTURED_MASK);
        ASSERT_TRUE(legal) << ply;
        DoMove(board.sideToMove, &m);
    }
}

}  // namespace

namespace {

// An installed game reads the shipped book from its installed folder, while
// a book.dat in the working folder (one the player built) comes first.
TEST_F(BookTest, InstalledFolderBookAfterTheWorkingFolders) {
    std::string shipped = ReadFile(std::string(KESTREL_SOURCE_DIR) + "/book.dat");
    WriteFile("installed folder/book.dat", shipped);
    std::string installed = (scratch_.root / "installed folder").string();
    // With no book.dat in the working folder, the probe falls back to the folder set here. The
    // folder name contains a space on purpose.
    SetBookFolder(installed.c_str());
    std::string out;
    EXPECT_EQ(Probe(1, &out), BOOK_OK);
    EXPECT_NE(out.find("Loading book from " + installed + "/book.dat."), std::string::npos) << out;

    FreeBookTable();
    bookLoadTried = 0;
    // A book in the working folder wins over the installed one, even an empty one.
    WriteFile("book.dat", BookBytes({}).substr(0, 5));
    EXPECT_EQ(Probe(1, &out), BOOK_NO_MOVE);
    EXPECT_NE(out.find("Loading book from ./book.dat."), std::string::npos) << out;

    FreeBookTable();
    bookLoadTried = 0;
    std::remove("book.dat");
    // With the folder cleared and the working book removed, no book is found at all.
    SetBookFolder("");
    EXPECT_EQ(Probe(1, &out), BOOK_NONE);
    EXPECT_EQ(out, "Looking for opening book in ./book.dat...\n No book found.\n\n");
}

}  // namespace
