// What the test fixtures share: the engine's start, a scratch directory to
// work in, small files, and captured output.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "commands/lifecycle.h"
#include "position/tables.h"
#include "tests/support/engine_reset.h"

// An empty directory of its own under /tmp, the working directory from Enter
// until Leave, which removes it with everything in it.
struct ScratchDirectory {
    std::filesystem::path root;
    std::filesystem::path home;

    // With `below` the working directory is that folder inside it instead.
    void Enter(const char* prefix, const char* below = nullptr) {
        std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        home = std::filesystem::current_path();
        std::filesystem::path work = below ? root / below : root;
        std::filesystem::create_directories(work);
        std::filesystem::current_path(work);
    }

    void Leave() {
        if (root.empty()) return;
        std::filesystem::current_path(home);
        std::filesystem::remove_all(root);
        root.clear();
    }
};

inline void WriteFile(const std::string& name, const std::string& text) {
    std::filesystem::path path(name);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream(name, std::ios::binary) << text;
}

inline std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What body prints on standard output.
inline std::string CapturedStdout(const std::function<void()>& body) {
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    body();
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

// What body prints on standard error.
inline std::string CapturedStderr(const std::function<void()>& body) {
    std::fflush(stderr);
    ::testing::internal::CaptureStderr();
    body();
    std::fflush(stderr);
    return ::testing::internal::GetCapturedStderr();
}
