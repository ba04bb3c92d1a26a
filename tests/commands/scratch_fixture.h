// A started engine in a fresh game in console mode, working in an empty
// scratch directory (with an empty parent of its own) that is removed
// afterwards, with helpers that capture what a call prints.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "commands/dispatch.h"
#include "commands/lifecycle.h"
#include "position/movegen.h"
#include "position/tables.h"
#include "records/epd.h"
#include "search/flags.h"
#include "search/game_reset.h"
#include "search/hooks.h"
#include "tests/support/test_helpers.h"

class ScratchTest : public ::testing::Test {
   protected:
    void SetUp() override {
        StartEngine();
        ClearEngineFlag(XBOARD);
        // One level down, so that files named "../x" stay inside too.
        scratch.Enter("kestrel-test", "work");
    }

    void TearDown() override {
        if (engineOutput != stdout) std::fclose(engineOutput);
        engineOutput = stdout;
        scratch.Leave();
    }

    static std::string Stdout(const std::function<void()>& body) { return CapturedStdout(body); }
    static std::string Stderr(const std::function<void()>& body) { return CapturedStderr(body); }

    // Runs one line through the dispatcher.
    static int Run(const std::string& line) { return RunCommandLine(line.c_str()); }

    static void SetUpFen(const std::string& fen) {
        ASSERT_EQ(SetupFromEpd((fen + " ").c_str()), 0) << fen;
        ClearGameState();
    }

    ScratchDirectory scratch;
};
