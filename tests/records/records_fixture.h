// Shared fixture of the game-record tests: a freshly started engine, each test
// in a fresh scratch directory (book.dat and game.log are written to the
// working directory), and helpers for files and captured output.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "commands/lifecycle.h"
#include "position/tables.h"
#include "records/pgn.h"
#include "search/game_reset.h"
#include "tests/support/test_helpers.h"

class RecordsTest : public ::testing::Test {
   protected:
    void SetUp() override {
        StartEngine();
        scratch_.Enter("kestrel-records");
    }
    void TearDown() override { scratch_.Leave(); }

    static std::string Fixture(const std::string& name) {
        return std::string(KESTREL_SOURCE_DIR) + "/tests/records/data/" + name;
    }
    // Loads text as a PGN file; returns what the reader printed.
    static std::string Load(const std::string& text) {
        WriteFile("in.pgn", text);
        return CapturedStdout([] { LoadPgn("in.pgn"); });
    }
    // The SAN texts of the game in memory, blank-separated.
    static std::string Moves() {
        std::string s;
        for (int i = 0; i <= historyTop; ++i) {
            if (i) s += ' ';
            s += gameHistory[i].san;
        }
        return s;
    }
    static std::string Comment(int index) {
        const char* c = gameHistory[index].comment;
        return c ? c : "(none)";
    }
    static std::string Text(const char* s) { return s ? s : "(absent)"; }

    ScratchDirectory scratch_;
};
