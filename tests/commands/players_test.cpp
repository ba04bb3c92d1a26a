/*
 * Tests the players file. RecordResult counts one game for a name, deciding how from the result
 * text and searchState.rootSide, and writes the whole file back. LoadPlayers fills playerTable and
 * playerCount, FindPlayer matches a stored name that begins the one asked for, and ListPlayers
 * prints in the order a key picks. Tests that pause the list give consoleInput a file descriptor
 * to read from, and TearDown resets it so no later test reads that file.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "commands/console.h"
#include "commands/players.h"
#include "records/atomic_file.h"
#include "scratch_fixture.h"
#include "search/eval.h"
#include "search/search_state.h"

namespace {

class Players : public ScratchTest {
   protected:
    void TearDown() override {
        // consoleInput is global; putting it back to descriptor 0 with an empty buffer keeps the
        // fed file out of later tests.
        consoleInput = {0, {}, 0, false, false};
        ScratchTest::TearDown();
    }

    // The list pause reads its line through the console's input.
    void FeedConsole(const std::string& text) {
        // The typed text is a scratch file, opened read-only and handed to the console as its
        // descriptor.
        WriteFile("typed", text);
        int fd = open("typed", O_RDONLY);
        ASSERT_GE(fd, 0);
        consoleInput = {fd, {}, 0, false, false};
    }

    static std::string List(const char* key) {
        return Stdout([key] { ListPlayers(key); });
    }

    static void Record(const char* name, const char* result, int side) {
        // RecordResult reads rootSide to decide whose win a decisive result is, so it is set
        // before each record.
        searchState.rootSide = side;
        RecordResult(name, result);
    }
};

}  // namespace

TEST_F(Players, FirstResultCreatesTheFileWithTheNameWithoutBlanks) {
    Record("Club Player", "1-0", WHITE);
    // The blank inside Club Player is dropped so the name stays one field of the line.
    EXPECT_EQ(ReadFile(PLAYERS_FILE), "ClubPlayer 1 0 0\n");
    // Nothing is left beside it: the temporary became the file.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(".")) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(Players, ResultTextAndEngineSideDecideWhatIsCounted) {
    struct Case {
        const char* result;
        int side;
        const char* line;
    };
    // As White, 1-0 goes to the first count and 0-1 to the second; as Black, the reverse. Text
    // after the score, such as a comment in braces, changes nothing. A draw, *, an empty result or
    // a side that is neither goes to the third count.
    const Case cases[] = {
        {"1-0", WHITE, "P 1 0 0\n"},
        {"1-0 {White mates}", BLACK, "P 0 1 0\n"},
        {"0-1", BLACK, "P 1 0 0\n"},
        {"0-1", WHITE, "P 0 1 0\n"},
        {"1/2-1/2", WHITE, "P 0 0 1\n"},
        {"*", BLACK, "P 0 0 1\n"},
        {"", WHITE, "P 0 0 1\n"},
        // No side searched for yet: neither a win nor a loss.
        {"1-0", 2, "P 0 0 1\n"},
    };
    for (const Case& c : cases) {
        // Removing the file between cases leaves each case with a single fresh record.
        std::filesystem::remove(PLAYERS_FILE);
        Record("P", c.result, c.side);
        EXPECT_EQ(ReadFile(PLAYERS_FILE), c.line) << c.result << " side " << c.side;
    }
}

TEST_F(Players, AStoredNameAbsorbsEveryLongerNameItBegins) {
    Record("Club", "1-0", WHITE);
    Record("Clubber", "0-1", WHITE);
    Record("Clu", "1-0", WHITE);
    LoadPlayers();
    ASSERT_EQ(playerCount, 2);
    EXPECT_EQ(FindPlayer("Clubber"), FindPlayer("Club"));
    EXPECT_EQ(FindPlayer("Cl"), -1);
    // Clubber is found as Club, so its 0-1 adds to Club's second count. Clu does not begin with
    // Club and gets its own record. Saving sorts Clu at 100 ahead of Club at 1 of 2 games, 50.
    EXPECT_EQ(ReadFile(PLAYERS_FILE), "Clu 1 0 0\nClub 1 1 0\n");
}

TEST_F(Players, SaveOrdersBestFirstAndEachKeyListsInItsOwnOrder) {
    WriteFile(PLAYERS_FILE,
              "Zed 1 3 0\n"    // 25%
              "Amy 2 0 1\n"    // 83%, score key 66
              "Bob 0 0 2\n"    // 50%, score key 50
              "Cat 3 1 0\n");  // 75%
    Record("Dan", "1/2-1/2", WHITE);
    // The keys halve the draws in whole numbers: Amy's single draw counts
    // nothing there, though her percentage shows it.
    EXPECT_EQ(ReadFile(PLAYERS_FILE), "Cat 3 1 0\nAmy 2 0 1\nBob 0 0 2\nZed 1 3 0\nDan 0 0 1\n");
    // The saved file is already in score order, so file order and score order print alike here.
    EXPECT_EQ(List("rscore"),
              "Cat 75% 3 1 0\nAmy 83% 2 0 1\nBob 50% 0 0 2\nZed 25% 1 3 0\nDan 50% 0 0 1\n");
    EXPECT_EQ(List("name"),
              "Amy 83% 2 0 1\nBob 50% 0 0 2\nCat 75% 3 1 0\nDan 50% 0 0 1\nZed 25% 1 3 0\n");
    EXPECT_EQ(List("score"),
              "Cat 75% 3 1 0\nAmy 83% 2 0 1\nBob 50% 0 0 2\nZed 25% 1 3 0\nDan 50% 0 0 1\n");
    // Any other key keeps the file's order.
    EXPECT_EQ(List("wins"), List("rscore"));
}

TEST_F(Players, LinesThatAreNotRecordsAreSkipped) {
    // Only Good, the name exactly at the limit, Idle and the unterminated Last are kept. Lines
    // with missing, short or non-numeric counts, an oversized count, an over-long name or nothing
    // at all are skipped.
    const std::string longName(PLAYER_NAME_LIMIT + 1, 'x');
    WriteFile(PLAYERS_FILE,
              "Good 1 2 3\n"
              "NoCounts\n"
              "Short 1 2\n"
              "Word 1 two 3\n"
              "Huge 99999999999 0 0\n" +
                  longName + " 1 1 1\n" + longName.substr(1) +
                  " 4 5 6\n"
                  "\n"
                  "Idle 0 0 0\n"
                  "Last 7 8 9");
    LoadPlayers();
    ASSERT_EQ(playerCount, 4);
    EXPECT_STREQ(playerTable[0].name, "Good");
    EXPECT_STREQ(playerTable[1].name, longName.substr(1).c_str());
    EXPECT_EQ(playerTable[3].draws, 9);
    // A record without games has no percentage to show.
    EXPECT_NE(List("rscore").find("Idle  0% 0 0 0\n"), std::string::npos);
}

TEST_F(Players, ListPausesAfterEveryTenRecordsUntilALineIsTyped) {
    std::string file;
    // Eleven records, Pa to Pk: one past the ten that fill a page.
    for (char c = 'a'; c <= 'k'; ++c) file += std::string("P") + c + " 1 0 0\n";
    WriteFile(PLAYERS_FILE, file);
    FeedConsole("x\nnext line\n");
    std::string out = List("name");
    std::string prompt = "[Type a character to continue.]\n";
    size_t at = out.find(prompt);
    ASSERT_NE(at, std::string::npos);
    // Pj, the tenth record, ends right before the prompt; its line "Pj 100% 1 0 0\n" is 14
    // characters.
    EXPECT_EQ(out.substr(0, at).find("Pj 100% 1 0 0\n"), at - 14);
    EXPECT_EQ(out.substr(at + prompt.size()), "Pk 100% 1 0 0\n");
    // The pause took the typed line only: the next one is still there.
    char line[INPUT_SIZE];
    ASSERT_EQ(ReadConsoleLine(line), 1);
    // ReadConsoleLine returns 1 for a line read and gives it without its newline.
    EXPECT_STREQ(line, "next line");
}

TEST_F(Players, ListDoesNotWaitWhenInputHasEnded) {
    std::string file;
    // With 25 records the list pauses after the 10th and the 20th. The input is at its end, so
    // neither pause blocks: both prompts print and the list runs on to P124.
    for (int i = 0; i < 25; ++i) file += "P" + std::to_string(100 + i) + " 0 1 0\n";
    WriteFile(PLAYERS_FILE, file);
    FeedConsole("");
    std::string out = List("name");
    EXPECT_NE(out.find("P124  0% 0 1 0\n"), std::string::npos);
    size_t prompts = 0;
    for (size_t at = out.find("[Type"); at != std::string::npos; at = out.find("[Type", at + 1))
        ++prompts;
    EXPECT_EQ(prompts, 2u);
}

TEST_F(Players, RecordsPastTheTableAreKeptInTheFile) {
    std::string file;
    // Two more records than the table holds, so P1500 and P1501 fall past it.
    for (int i = 0; i < PLAYER_LIMIT + 2; ++i) file += "P" + std::to_string(1000 + i) + " 0 0 1\n";
    WriteFile(PLAYERS_FILE, file);
    std::string err = Stderr([] { LoadPlayers(); });
    EXPECT_EQ(playerCount, PLAYER_LIMIT);
    EXPECT_NE(err.find("more than 500 players"), std::string::npos);
    // The warning is printed once, not once for each extra record.
    EXPECT_EQ(err.find("more than"), err.rfind("more than"));

    // A new player has no room and the file is untouched.
    err = Stderr([] { Record("Newcomer", "1-0", WHITE); });
    EXPECT_NE(err.find("Newcomer is not recorded"), std::string::npos);
    EXPECT_EQ(ReadFile(PLAYERS_FILE), file);

    // A known one is counted and the two records past the table survive.
    Stderr([] { Record("P1000", "1-0", WHITE); });
    std::string saved = ReadFile(PLAYERS_FILE);
    // P1000 now has a win and a draw, key (1 + 1/2 → 0) × 100 / 2 = 50, against 0 for every
    // single-draw record, so the sort puts it first. The untabled records are written back after
    // the table.
    EXPECT_EQ(saved.substr(0, 12), "P1000 1 0 1\n");
    EXPECT_EQ(saved.substr(saved.size() - 24), "P1500 0 0 1\nP1501 0 0 1\n");
}

TEST_F(Players, AFailedSaveKeepsTheOldFile) {
    WriteFile(PLAYERS_FILE, "Old 1 0 0\n");
    LoadPlayers();
    // Only the write stage fails, with ENOSPC, so the message carries that error's text; the other
    // stages return 0 and go ahead. The hook is cleared right after the save so that later writes
    // work.
    writeFaultHook = [](WriteStage stage) { return stage == WriteStage::WRITE ? ENOSPC : 0; };
    int status = 0;
    std::string err = Stderr([&] { status = SavePlayers(); });
    writeFaultHook = nullptr;
    EXPECT_EQ(status, -1);
    EXPECT_EQ(err, std::string("Could not write ") + PLAYERS_FILE + ": No space left on device\n");
    EXPECT_EQ(ReadFile(PLAYERS_FILE), "Old 1 0 0\n");
}

TEST_F(Players, NoNameRecordsNothing) {
    // Blanks and a tab are dropped like any blank, leaving no name at all.
    std::string err = Stderr([] { Record(" \t", "1-0", WHITE); });
    EXPECT_NE(err.find("not recorded"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(PLAYERS_FILE));
}

TEST_F(Players, ListCommandExplainsItsKeysOnAQuestionMark) {
    WriteFile(PLAYERS_FILE, "B 1 0 0\nA 0 1 0\n");
    struct Case {
        const char* line;
        std::string expected;
    };
    const Case cases[] = {
        {"list ?",
         "name    - list known players alphabetically\n"
         "score   - list by Kestrel best result first \n"
         "reverse - list by Kestrel worst result first\n"},
        {"list", "B 100% 1 0 0\nA  0% 0 1 0\n"},
        {"list name", "A  0% 0 1 0\nB 100% 1 0 0\n"},
    };
    for (const Case& c : cases) {
        // CmdList reads its argument from inputToken[1]. This points past "list " at the key, or
        // at the end of "list" when nothing follows, which keeps the file's order.
        inputToken[1] = const_cast<char*>(c.line) + (c.line[4] ? 5 : 4);
        EXPECT_EQ(Stdout(CmdList), c.expected) << c.line;
    }
}
