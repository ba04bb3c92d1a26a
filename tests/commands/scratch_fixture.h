// A started engine in a fresh game, working in an empty scratch directory
// (with an empty parent of its own) that is removed afterwards, with helpers that capture what a
// call prints.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "commands/dispatch.h"
#include "position/movegen.h"
#include "position/tables.h"
#include "records/epd.h"
#include "search/flags.h"
#include "search/hooks.h"

class ScratchTest : public ::testing::Test {
   protected:
    void SetUp() override {
        static bool started = false;
        if (!started) {
            EngineStart();
            started = true;
        }
        messageHook = nullptr;
        pollHook = nullptr;
        EngineFlags = 0;
        NewGame();
        ClearGameState();
        engineOutput = stdout;
        playerName[0] = 0;
        char pattern[] = "/tmp/kestrel-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        scratch = pattern;
        home = std::filesystem::current_path();
        // One level down, so that files named "../x" stay inside too.
        std::filesystem::create_directory(scratch / "work");
        std::filesystem::current_path(scratch / "work");
    }

    void TearDown() override {
        if (engineOutput != stdout) std::fclose(engineOutput);
        engineOutput = stdout;
        std::filesystem::current_path(home);
        std::filesystem::remove_all(scratch);
    }

    static void WriteFile(const std::string& name, const std::string& text) {
        std::filesystem::path path(name);
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
        std::ofstream(name, std::ios::binary) << text;
    }

    static std::string ReadFile(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // What body prints on standard output.
    static std::string Stdout(const std::function<void()>& body) {
        std::fflush(stdout);
        ::testing::internal::CaptureStdout();
        body();
        std::fflush(stdout);
        return ::testing::internal::GetCapturedStdout();
    }

    // What body prints on standard error.
    static std::string Stderr(const std::function<void()>& body) {
        std::fflush(stderr);
        ::testing::internal::CaptureStderr();
        body();
        std::fflush(stderr);
        return ::testing::internal::GetCapturedStderr();
    }

    // Runs one line through the dispatcher.
    static int Run(const std::string& line) {
        std::snprintf(inputstr, sizeof inputstr, "%s", line.c_str());
        return parse_input();
    }

    static void SetUpFen(const std::string& fen) {
        ASSERT_EQ(SetupFromEpd((fen + " ").c_str()), 0) << fen;
        ClearGameState();
    }

    std::filesystem::path scratch;
    std::filesystem::path home;
};
