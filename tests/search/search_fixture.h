// Shared set-up for the search tests: a freshly started engine (machine
// protocol, hash tables and null moves on, no book table) before every test,
// whose messages and thinking lines are recorded, and Think checked against
// what it promises its host on every call.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "commands/dispatch.h"
#include "commands/lifecycle.h"
#include "position/attacks.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "position/snapshot.h"
#include "position/tables.h"
#include "records/epd.h"
#include "search/driver.h"
#include "search/flags.h"
#include "search/game_reset.h"
#include "search/hashtable.h"
#include "search/hooks.h"
#include "search/limits.h"
#include "search/search.h"
#include "search/threads.h"
#include "search/timecontrol.h"
#include "tests/support/test_helpers.h"

// A message as the host got it, kept past the message line's next change.
struct PostedMessage {
    MessageKind kind;
    std::string text;
    std::string subject;
};

// Everything of the game and of the engine's settings that a search must
// hand back as it found it. Large (it holds the history): keep it off the
// stack.
struct GameWitness {
    BoardHistorySnapshot game;
    float timeLeft[2];
    int movesLeft[2];
    // The flags but the two a search raises and drops for itself.
    uint32_t flags;
    int searchesSinceBook, searchDepth, depthLimit, multiPv, threads, tcMoves;
    float searchTime, tcIncrement, moveOverhead;
    int16_t bookMode;
    std::string messageText;
    size_t messagesPosted;

    static uint32_t LastingFlags() { return EngineFlags & ~(STOP_SEARCH | PONDERING); }

    void Take(size_t posted) {
        SaveBoardHistory(game);
        std::memcpy(timeLeft, ::timeLeft, sizeof timeLeft);
        std::memcpy(movesLeft, ::movesLeft, sizeof movesLeft);
        flags = LastingFlags();
        searchesSinceBook = ::searchesSinceBook;
        searchDepth = ::searchDepth;
        depthLimit = ::depthLimit;
        multiPv = ::multiPv;
        threads = searchThreads;
        tcMoves = ::tcMoves;
        searchTime = ::searchTime;
        tcIncrement = ::tcIncrement;
        moveOverhead = ::moveOverhead;
        bookMode = ::bookMode;
        messageText = ::messageText;
        messagesPosted = posted;
    }

    void ExpectUnchanged(size_t posted) const {
        EXPECT_TRUE(SameAsCurrent(game)) << "the board or the game's counters moved";
        EXPECT_EQ(historyTop, game.historyTop);
        if (historyTop == game.historyTop && historyTop >= 0) {
            EXPECT_EQ(std::memcmp(gameHistory, game.history,
                                  size_t(historyTop + 1) * sizeof(HistoryEntry)),
                      0)
                << "a move of the game was rewritten";
        }
        EXPECT_EQ(::timeLeft[WHITE], timeLeft[WHITE]);
        EXPECT_EQ(::timeLeft[BLACK], timeLeft[BLACK]);
        EXPECT_EQ(::movesLeft[WHITE], movesLeft[WHITE]);
        EXPECT_EQ(::movesLeft[BLACK], movesLeft[BLACK]);
        EXPECT_EQ(LastingFlags(), flags);
        EXPECT_FALSE(TestEngineFlag(PONDERING));
        EXPECT_EQ(::searchesSinceBook, searchesSinceBook);
        EXPECT_EQ(::searchDepth, searchDepth);
        EXPECT_EQ(::depthLimit, depthLimit);
        EXPECT_EQ(::multiPv, multiPv);
        EXPECT_EQ(searchThreads, threads);
        EXPECT_EQ(::tcMoves, tcMoves);
        EXPECT_EQ(::searchTime, searchTime);
        EXPECT_EQ(::tcIncrement, tcIncrement);
        EXPECT_EQ(::moveOverhead, moveOverhead);
        EXPECT_EQ(::bookMode, bookMode);
        EXPECT_EQ(std::string(::messageText), messageText);
        EXPECT_EQ(posted, messagesPosted) << "the search posted a message";
    }
};

class SearchTest : public ::testing::Test {
   protected:
    void SetUp() override {
        StartEngine();
        savedBookProbe = bookProbeHook;
        messageHook = RecordMessage;
        messages().clear();
        messageText[0] = 0;
        thinkingHook = RecordThinking;
        thinkingLines().clear();
    }

    void TearDown() override {
        messageHook = nullptr;
        pollHook = nullptr;
        thinkingHook = nullptr;
        bookProbeHook = savedBookProbe;
        engineOutput = stdout;
    }

    // Sets up a FEN position as a new game.
    static void Position(const char* fen) {
        ASSERT_EQ(SetupFromEpd(fen), 0) << fen;
        ClearGameState();
        moveListStart[0] = moveListStart[1] = moveStack;
    }

    // The legal move written in coordinates (e2e4, e7e8q), from ply 1's list.
    static Move M(const char* text) {
        MoveListEntry* e = ParseMove(text);
        EXPECT_NE(e, nullptr) << text;
        return e ? e->move & MOVE_KEY_MASK : 0;
    }

    // Plays moves given in coordinates as game moves.
    static void Play(std::initializer_list<const char*> moves) {
        for (const char* text : moves) {
            Move m = M(text);
            ASSERT_NE(m, 0) << text;
            DoMove(board.sideToMove, &m);
        }
    }

    static bool IsLegalHere(Move move) {
        moveListStart[2] = moveListStart[1];
        GenerateAllMoves(1);
        RemoveIllegalMoves(1);
        for (MoveListEntry* e = moveListStart[1]; e < moveListStart[2]; e++)
            if ((e->move & MOVE_KEY_MASK) == (move & MOVE_KEY_MASK)) return true;
        return false;
    }

    static bool HasLegalMove() {
        moveListStart[2] = moveListStart[1];
        GenerateAllMoves(1);
        RemoveIllegalMoves(1);
        return moveListStart[2] > moveListStart[1];
    }

    static SearchLimits AtDepth(int depth) {
        SearchLimits limits;
        limits.depth = depth;
        return limits;
    }

    // A fixed time a move that the search may not pass.
    static SearchLimits ForSeconds(float seconds) {
        SearchLimits limits;
        limits.moveTime = seconds;
        limits.moveTimeIsHard = true;
        return limits;
    }

    // Think, held to its promise on every call: the game and the settings
    // as they were, no message posted, and the answer a legal move of the
    // position, or 0 only when there is none or no room left to search.
    static SearchResult ThinkChecked(const SearchLimits& limits) {
        auto witness = std::make_unique<GameWitness>();
        witness->Take(messages().size());
        const SearchResult result = Think(limits);
        witness->ExpectUnchanged(messages().size());
        const bool noRoom = historyTop + 2 >= HISTORY_SIZE;
        if (result.best) {
            EXPECT_FALSE(noRoom);
            EXPECT_TRUE(IsLegalHere(result.best)) << MoveToCoordinates(result.best);
        } else {
            EXPECT_TRUE(noRoom || !HasLegalMove()) << "no move from a position that has one";
        }
        return result;
    }

    static std::vector<PostedMessage>& messages() {
        static std::vector<PostedMessage> list;
        return list;
    }
    static void RecordMessage(const Message& message) {
        messages().push_back({message.kind, message.text, message.subject});
    }

    static std::vector<ThinkingLine>& thinkingLines() {
        static std::vector<ThinkingLine> list;
        return list;
    }
    static void RecordThinking(const ThinkingLine& line) { thinkingLines().push_back(line); }

    int (*savedBookProbe)(int) = nullptr;
};
