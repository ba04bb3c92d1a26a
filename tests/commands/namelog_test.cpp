/*
 * Tests how naming a game handles its logs. NameGame stores the player's name, takes the first
 * log.NNN slot that no file holds yet, makes it the engine's output and sets the game.NNN name
 * that goes with it. Result ends that log, appends the game and counts it in the players file.
 * Slot numbers depend on the files each test writes first in the scratch directory. Any
 * engineOutput other than stdout counts as an open log, and the fixture's TearDown closes it and
 * resets the output.
 */
#include <unistd.h>

#include <filesystem>
#include <string>

#include "commands/namelog.h"
#include "commands/players.h"
#include "scratch_fixture.h"
#include "search/eval.h"
#include "search/search_state.h"

namespace {

using NamedGame = ScratchTest;

bool LogIsOpen() { return engineOutput != stdout; }

}  // namespace

TEST_F(NamedGame, NameOpensTheFirstFreeLogAndFixesTheGameFile) {
    // log.000 and log.001 exist, so slot 2 is the first free one. game.002 also exists but does
    // not block the slot: only the log file decides.
    WriteFile("log.000", "old\n");
    WriteFile("log.001", "old\n");
    WriteFile("game.002", "");
    EXPECT_EQ(NameGame("Club Player"), 0);
    EXPECT_STREQ(playerName, "Club Player");
    EXPECT_STREQ(logFileName, "log.002");
    EXPECT_STREQ(gameFileName, "game.002");
    ASSERT_TRUE(LogIsOpen());
    // Written through engineOutput so the second NameGame can be shown to have closed log.002 with
    // exactly this text in it.
    std::fprintf(engineOutput, "thinking\n");

    // A second name ends that log and takes the next slot.
    EXPECT_EQ(NameGame("Second"), 0);
    EXPECT_STREQ(logFileName, "log.003");
    // log.002 holds just the line written, so the earlier log was flushed and closed when the next
    // slot opened. log.000 is untouched, so a taken slot is never overwritten.
    EXPECT_EQ(ReadFile("log.002"), "thinking\n");
    EXPECT_EQ(ReadFile("log.000"), "old\n");
}

TEST_F(NamedGame, ResultClosesTheLogAppendsTheGameAndCountsIt) {
    ASSERT_EQ(Run("name Club Player"), 0);
    ASSERT_TRUE(LogIsOpen());
    ASSERT_EQ(Run("e2e4"), 0);
    ASSERT_EQ(Run("e7e5"), 0);
    // With the engine as White, 1-0 lands in the first count of the players record, as checked
    // below; the stored name loses its blank.
    searchState.rootSide = WHITE;
    std::string out = Stdout([] { Run("result 1-0 {Black resigns}"); });
    EXPECT_EQ(out, "Save to game.000\n");
    EXPECT_FALSE(LogIsOpen());
    std::string log = ReadFile("log.000");
    const std::string last = "result: 1-0 {Black resigns}\n";
    ASSERT_GE(log.size(), last.size());
    // The result line must be the last thing in the log before it is closed.
    EXPECT_EQ(log.substr(log.size() - last.size()), last);
    std::string game = ReadFile("game.000");
    EXPECT_NE(game.find("1. e4 e5"), std::string::npos) << game;
    EXPECT_NE(game.find("1-0"), std::string::npos) << game;
    EXPECT_EQ(ReadFile(PLAYERS_FILE), "ClubPlayer 1 0 0\n");

    // Without a log open there is nothing to end.
    EXPECT_EQ(Stdout([] { Run("result 0-1"); }), "");
    EXPECT_EQ(ReadFile(PLAYERS_FILE), "ClubPlayer 1 0 0\n");
}

TEST_F(NamedGame, TooLongANameChangesNothing) {
    ASSERT_EQ(NameGame("Before"), 0);
    // One character over PLAYER_NAME_LIMIT; a name exactly at the limit, name.substr(1), is
    // accepted afterwards.
    std::string name(PLAYER_NAME_LIMIT + 1, 'n');
    std::string out = Stdout([&] { EXPECT_EQ(NameGame(name.c_str()), -1); });
    EXPECT_NE(out.find("at most 49"), std::string::npos);
    EXPECT_STREQ(playerName, "Before");
    EXPECT_STREQ(logFileName, "log.000");
    // The refused name opened no new slot and left the old log current.
    EXPECT_FALSE(std::filesystem::exists("log.001"));
    EXPECT_EQ(NameGame(name.substr(1).c_str()), 0);
    EXPECT_EQ(std::string(playerName), name.substr(1));
}

TEST_F(NamedGame, ALogThatCannotBeOpenedLeavesStandardOutput) {
    // A link into a missing directory: no file there, and none can be made.
    ASSERT_EQ(symlink("missing/log", "log.000"), 0);
    std::string err = Stderr([] { EXPECT_EQ(NameGame("Somebody"), -1); });
    // The message goes to stderr with the system's reason text, and engineOutput stays stdout.
    EXPECT_EQ(err, "Failed to open log.000 for writing: No such file or directory\n");
    EXPECT_FALSE(LogIsOpen());
    EXPECT_EQ(Stdout([] { Run("result 1-0"); }), "");
}

TEST_F(NamedGame, AllSlotsTakenKeepsTheCurrentOutput) {
    ASSERT_EQ(NameGame("First"), 0);
    FILE* firstLog = engineOutput;
    // Slot 0 is already the first game's open log, so this fills every other slot up to LOG_SLOTS
    // - 1.
    for (int n = 1; n < LOG_SLOTS; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "log.%03d", n);
        WriteFile(name, "");
    }
    std::string err = Stderr([] { EXPECT_EQ(NameGame("Second"), -1); });
    EXPECT_EQ(err,
              "Could not create logfile, all slots occupied.\n"
              "You may consider deleting or renaming your existing logfiles.\n");
    // The failed search keeps the first log as the output, but the file names are left at the last
    // slot tried, log.999 and game.999.
    EXPECT_EQ(engineOutput, firstLog);
    EXPECT_STREQ(logFileName, "log.999");
    EXPECT_STREQ(gameFileName, "game.999");
}
