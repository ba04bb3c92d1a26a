/*
 * Exercises the console's command dispatcher, from the word matching and the command table it
 * scans up to the state that whole command lines leave behind. Each TEST_F starts from the
 * EngineTest fixture's fresh game in console mode, and Run sends one line through the dispatcher.
 * The tests then read the globals the handlers write: messageText, historyTop, hashKey, the clocks
 * and the engine flags. A result of 1 from Run marks a refused line; 0 marks an accepted one.
 */
#include <cstring>

#include "commands/commands.h"
#include "engine_fixture.h"
#include "position/makemove.h"
#include "position/movegen.h"

namespace {

using DispatchTest = EngineTest;

// The cases pin MatchWord down as a case-sensitive comparison of the first word of each text,
// where a blank, a tab or the end ends the word. So "hashsize 9" never matches "hash", and "go"
// matches "go extra".
TEST(MatchWordTest, ComparesFirstWordsExactly) {
    struct Case {
        const char* a;
        const char* b;
        int match;
    } cases[] = {
        {"go", "go", 1},
        {"go now", "go", 1},
        {"go\tnow", "go", 1},
        {"go", "go extra", 1},
        {"Go", "go", 0},
        {"goo", "go", 0},
        {"g", "go", 0},
        {"", "", 1},
        {"", "go", 0},
        {"?", "?", 1},
        {"hashsize 9", "hash", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchWord(c.a, c.b), c.match) << c.a << " / " << c.b;
}

// names gives the expected row order. The inner loop checks that no earlier row's name matches a
// later row's name as a first word, so a scan that stops at the first match reaches every row.
TEST(CommandTableTest, HoldsEveryRowOnceAndEachNameReachesItsOwnRow) {
    constexpr const char* names[COMMAND_COUNT] = {
        "?",        "accepted", "activate", "analyze", "annotate", "bk",      "black",    "book",
        "computer", "cores",    "depth",    "draw",    "easy",     "edit",    "epd",      "epdload",
        "epdsave",  "exit",     "force",    "go",      "hard",     "hash",    "hashsize", "help",
        "hint",     "level",    "list",     "load",    "manual",   "memory",  "name",     "new",
        "nopost",   "null",     "option",   "otim",    "pgnload",  "pgnsave", "ping",     "post",
        "protover", "quit",     "random",   "rating",  "rejected", "remove",  "result",   "save",
        "sd",       "setboard", "show",     "solve",   "solveepd", "st",      "strength", "switch",
        "test",     "time",     "undo",     "usage",   "variant",  "version", "white",    "xboard"};
    for (int i = 0; i < COMMAND_COUNT; ++i) {
        ASSERT_NE(commandTable[i].name, nullptr);
        EXPECT_STREQ(commandTable[i].name, names[i]);
        EXPECT_NE(commandTable[i].handler, nullptr);
        // No earlier row may shadow this one.
        for (int j = 0; j < i; ++j) EXPECT_FALSE(MatchWord(names[i], commandTable[j].name));
    }
    // One extra row past COMMAND_COUNT has a null name and handler; loops over the table stop on
    // it.
    EXPECT_EQ(commandTable[COMMAND_COUNT].name, nullptr);
    EXPECT_EQ(commandTable[COMMAND_COUNT].handler, nullptr);
}

// Each inputToken[i] points at the rest of the line from its word on, with leading and trailing
// blanks, tabs and the newline removed. The rating handler reads myRating from token 1 and
// opponentRating from token 2.
TEST_F(DispatchTest, TokensRunToTheLineEndAndTrailingBlanksAreCut) {
    std::snprintf(inputstr, sizeof inputstr, "%s", "  rating   2100  1900 \t \n");
    ASSERT_EQ(parse_input(), 0);
    EXPECT_STREQ(inputToken[0], "rating   2100  1900");
    EXPECT_STREQ(inputToken[1], "2100  1900");
    EXPECT_STREQ(inputToken[2], "1900");
    EXPECT_EQ(myRating, 2100);
    EXPECT_EQ(opponentRating, 1900);

    std::snprintf(inputstr, sizeof inputstr, "%s", "book    best   ");
    ASSERT_EQ(parse_input(), 0);
    EXPECT_STREQ(inputToken[1], "best");
    EXPECT_STREQ(inputToken[2], "");

    // Tokens past the last word are empty texts.
    std::snprintf(inputstr, sizeof inputstr, "%s", "ping");
    parse_input();
    EXPECT_STREQ(inputToken[1], "");
    EXPECT_STREQ(inputToken[2], "");
}

// A line that matches no table name and is no legal move is answered with "Illegal move " plus the
// line and leaves the position, history and flags as they were. The empty line is refused the same
// way.
TEST_F(DispatchTest, UnknownOrMiscasedCommandIsAnIllegalMoveAndChangesNothing) {
    for (const char* line : {"Go", "goo", "e2e5", "xyzzy", ""}) {
        uint64_t key = hashKey;
        EXPECT_EQ(Run(line), 1) << line;
        EXPECT_EQ(std::string(messageText), std::string("Illegal move ") + line);
        EXPECT_EQ(hashKey, key);
        EXPECT_EQ(historyTop, -1);
        EXPECT_FALSE(TestEngineFlag(MOVE_REQUESTED));
    }
}

// The echo is the move number followed by the input; the history entry at index 0 keeps the SAN.
// MOVE_REQUESTED is then set so the engine answers.
TEST_F(DispatchTest, LegalMoveIsMadeEchoedAndRequestsAnAnswer) {
    ASSERT_EQ(Run("e2e4"), 0);
    EXPECT_STREQ(messageText, "  1. e2e4");
    EXPECT_EQ(historyTop, 0);
    EXPECT_STREQ(gameHistory[0].san, "e4");
    EXPECT_TRUE(TestEngineFlag(MOVE_REQUESTED));
    // SAN input is echoed as typed; the history keeps SAN.
    ASSERT_EQ(Run("Nf6"), 0);
    EXPECT_STREQ(messageText, "  2. Nf6");
    EXPECT_STREQ(gameHistory[1].san, "Nf6");
}

// Undo with an empty history only prints a message, and both clocks stay at 0. Under TIME_CONTROL,
// undoing Black's half-move gives back its elapsed time and one move: 10 + 2.5 = 12.5 seconds and
// 5 + 1 = 6 moves, while White's clock is untouched.
TEST_F(DispatchTest, UndoTakesBackOneHalfMoveAndReturnsItsTime) {
    Run("undo");
    EXPECT_STREQ(messageText, "No moves to undo !");
    EXPECT_EQ(movesLeft[WHITE], 0);
    EXPECT_FLOAT_EQ(timeLeft[WHITE], 0);

    uint64_t start = hashKey;
    Run("e2e4");
    Run("e7e5");
    // Moves are charged to a clock, and given back, under a time control.
    SetEngineFlag(TIME_CONTROL);
    gameHistory[1].elapsed = 2.5f;
    timeLeft[BLACK] = 10;
    movesLeft[BLACK] = 5;
    Run("undo");
    EXPECT_EQ(historyTop, 0);
    EXPECT_EQ(board.sideToMove, BLACK);
    EXPECT_EQ(movesLeft[BLACK], 6);
    EXPECT_FLOAT_EQ(timeLeft[BLACK], 12.5f);
    EXPECT_EQ(movesLeft[WHITE], 0);
    Run("undo");
    EXPECT_EQ(hashKey, start);
    EXPECT_EQ(historyTop, -1);
    ClearEngineFlag(TIME_CONTROL);
}

// new clears the history, both ratings, MANUAL and MOVE_REQUESTED. After analyze, however, MANUAL
// stays set.
TEST_F(DispatchTest, NewResetsTheGameButKeepsForceModeWhileAnalysing) {
    Run("e2e4");
    Run("rating 2000 1800");
    Run("force");
    Run("new");
    EXPECT_EQ(historyTop, -1);
    EXPECT_EQ(myRating, 0);
    EXPECT_EQ(opponentRating, 0);
    EXPECT_FALSE(TestEngineFlag(MANUAL));
    EXPECT_FALSE(TestEngineFlag(MOVE_REQUESTED));

    Run("analyze");
    Run("new");
    EXPECT_TRUE(TestEngineFlag(MANUAL));
}

// go clears MANUAL, GAME_OVER and STOP_SEARCH, sets MOVE_REQUESTED and gives the engine the side
// to move, which is Black after e2e4.
TEST_F(DispatchTest, GoHandsTheSideToMoveToTheEngine) {
    Run("e2e4");
    SetEngineFlag(MANUAL);
    SetEngineFlag(GAME_OVER);
    SetEngineFlag(STOP_SEARCH);
    Run("go");
    EXPECT_TRUE(TestEngineFlag(MOVE_REQUESTED));
    EXPECT_FALSE(TestEngineFlag(MANUAL) || TestEngineFlag(GAME_OVER) ||
                 TestEngineFlag(STOP_SEARCH));
    EXPECT_EQ(computerSide, BLACK);
}

// Every four half-moves the knight cycle restores the start position, so each of its moves stays
// legal for as long as GameHasRoom allows.
TEST_F(DispatchTest, FullGameHistoryRefusesFurtherMoves) {
    // Knights shuffle out and back until the history is full.
    const char* cycle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    int i = 0;
    while (GameHasRoom()) ASSERT_EQ(Run(cycle[i++ % 4]), 0);
    EXPECT_EQ(historyTop + 1, GAME_HALF_MOVE_LIMIT);
    uint64_t key = hashKey;
    // At the limit, a legal move is refused with GAME_FULL_MESSAGE, and hashKey and historyTop
    // stay unchanged.
    EXPECT_EQ(Run(cycle[i % 4]), 1);
    EXPECT_EQ(std::strncmp(messageText, GAME_FULL_MESSAGE, std::strlen(GAME_FULL_MESSAGE)), 0)
        << messageText;
    EXPECT_EQ(hashKey, key);
    EXPECT_EQ(historyTop + 1, GAME_HALF_MOVE_LIMIT);
    // Taking a move back makes room again.
    Run("undo");
    // cycle[(i - 1) % 4] is the half-move that undo just removed, so replaying it is legal again.
    EXPECT_EQ(Run(cycle[(i - 1) % 4]), 0);
}

// inputstr is filled with no terminator at all; parse_input returns 1 and cuts the text so it
// keeps INPUT_SIZE - 1 characters.
TEST_F(DispatchTest, OverlongInputIsCutAtTheBufferEnd) {
    std::memset(inputstr, 'a', sizeof inputstr);  // no terminator at all
    EXPECT_EQ(parse_input(), 1);
    EXPECT_EQ(std::strlen(inputstr), size_t(INPUT_SIZE - 1));
}

}  // namespace
