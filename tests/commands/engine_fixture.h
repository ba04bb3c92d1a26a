// A started engine, reset to a new game in console mode before each test,
// and helpers that run command lines and capture what they print.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "commands/dispatch.h"
#include "position/tables.h"
#include "records/epd.h"
#include "search/flags.h"
#include "search/game_reset.h"
#include "search/hooks.h"
#include "search/timecontrol.h"
#include "tests/support/test_helpers.h"

class EngineTest : public ::testing::Test {
   protected:
    void SetUp() override {
        StartEngine();
        // The console's mode, its turn clock started as "new" starts it.
        ClearEngineFlag(XBOARD);
        StartTurnClock();
    }

    // Runs one line through the dispatcher; returns parse_input's result.
    static int Run(const std::string& line) { return RunCommandLine(line.c_str()); }

    // Runs one line and returns what it printed on standard output.
    static std::string Output(const std::string& line) {
        return CapturedStdout([&] { Run(line); });
    }

    static void SetUpFen(const std::string& fen) {
        ASSERT_EQ(SetupFromEpd(fen.c_str()), 0) << fen;
        ClearGameState();
    }
};
