// Shared set-up for the search tests: a freshly started engine (machine
// protocol, hash tables and null moves on, five seconds a move, no book table)
// before every test, whose messages are recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "commands/dispatch.h"
#include "commands/lifecycle.h"
#include "position/attacks.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "position/tables.h"
#include "records/epd.h"
#include "search/driver.h"
#include "search/flags.h"
#include "search/game_reset.h"
#include "search/hashtable.h"
#include "search/hooks.h"
#include "search/search.h"
#include "search/timecontrol.h"
#include "tests/support/test_helpers.h"

class SearchTest : public ::testing::Test {
   protected:
    void SetUp() override {
        StartEngine();
        messageHook = RecordMessage;
        messages().clear();
        messageText[0] = 0;
        gameEndHook = RecordGameEnd;
        gameEnds().clear();
        thinkingHook = RecordThinking;
        thinkingLines().clear();
    }

    void TearDown() override {
        messageHook = nullptr;
        pollHook = nullptr;
        gameEndHook = nullptr;
        thinkingHook = nullptr;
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

    static std::vector<std::string>& messages() {
        static std::vector<std::string> list;
        return list;
    }
    static void RecordMessage(const char* text) { messages().push_back(text); }

    static std::vector<GameEndReport>& gameEnds() {
        static std::vector<GameEndReport> list;
        return list;
    }
    static void RecordGameEnd(const GameEndReport& end) { gameEnds().push_back(end); }

    static std::vector<ThinkingLine>& thinkingLines() {
        static std::vector<ThinkingLine> list;
        return list;
    }
    static void RecordThinking(const ThinkingLine& line) { thinkingLines().push_back(line); }
};
