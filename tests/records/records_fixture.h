// Shared fixture of the game-record tests: the engine started once, each test
// in a fresh scratch directory (book.dat and game.log are written to the
// working directory), and helpers for files and captured output.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "position/tables.h"
#include "records/pgn.h"

class RecordsTest : public ::testing::Test {
   protected:
    void SetUp() override {
        static bool started = false;
        if (!started) {
            EngineStart();
            started = true;
        }
        char pattern[] = "/tmp/kestrel-records-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ASSERT_EQ(getcwd(oldDir_, sizeof oldDir_), oldDir_);
        ASSERT_EQ(chdir(dir_.c_str()), 0);
        NewGame();
        ClearGameState();
    }
    void TearDown() override {
        ASSERT_EQ(chdir(oldDir_), 0);
        std::string command = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    static void WriteFile(const std::string& name, const std::string& text) {
        std::ofstream(name, std::ios::binary) << text;
    }
    static std::string ReadFile(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::string Fixture(const std::string& name) {
        return std::string(KESTREL_SOURCE_DIR) + "/tests/records/data/" + name;
    }
    // Loads text as a PGN file; returns what the reader printed.
    static std::string Load(const std::string& text) {
        WriteFile("in.pgn", text);
        testing::internal::CaptureStdout();
        LoadPgn("in.pgn");
        std::fflush(stdout);
        return testing::internal::GetCapturedStdout();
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

    std::string dir_;
    char oldDir_[4096];
};
