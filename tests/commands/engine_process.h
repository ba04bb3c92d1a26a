// kestrel-engine as a child process on two pipes, the way an interface runs
// it: lines go to its standard input, answers are read back up to a marker.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/engine_program.h"

class EngineProcess {
   public:
    // Only a guard against a hung engine: every answer awaited comes far sooner.
    static constexpr int ANSWER_DEADLINE_MS = 60000;

    // Starts the engine in the source folder, where book.dat lies, or in the
    // current directory; its standard error joins standard output.
    void Start(bool inSourceFolder = true) {
        std::vector<const char*> argv = EngineArgv();
        int toEngine[2], fromEngine[2];
        ASSERT_EQ(pipe(toEngine), 0);
        ASSERT_EQ(pipe(fromEngine), 0);
        pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            dup2(toEngine[0], 0);
            dup2(fromEngine[1], 1);
            dup2(fromEngine[1], 2);
            close(toEngine[1]);
            close(fromEngine[0]);
            if (inSourceFolder && chdir(KESTREL_SOURCE_DIR) != 0) _exit(126);
            execvp(argv[0], const_cast<char* const*>(argv.data()));
            _exit(127);
        }
        close(toEngine[0]);
        close(fromEngine[1]);
        input = toEngine[1];
        output = fromEngine[0];
        signal(SIGPIPE, SIG_IGN);
    }

    ~EngineProcess() { Stop(); }

    void Stop() {
        if (input >= 0) close(input);
        input = -1;
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        pid = -1;
        if (output >= 0) close(output);
        output = -1;
    }

    void Send(const std::string& text) {
        ASSERT_EQ(write(input, text.data(), text.size()), ssize_t(text.size()));
    }
    void SendLine(const std::string& line) { Send(line + "\n"); }
    void CloseInput() {
        close(input);
        input = -1;
    }

    // Everything printed up to and including marker (a failure when it does
    // not come).
    std::string ReadUntil(const std::string& marker) {
        auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(ANSWER_DEADLINE_MS);
        for (;;) {
            size_t at = pending.find(marker);
            if (at != std::string::npos) {
                std::string answer = pending.substr(0, at + marker.size());
                pending.erase(0, at + marker.size());
                return answer;
            }
            if (!ReadMore(deadline)) break;
        }
        ADD_FAILURE() << "no \"" << marker << "\" in:\n" << pending;
        std::string all = pending;
        pending.clear();
        return all;
    }

    // Everything printed up to and including marker when it comes within
    // milliseconds; otherwise false, nothing used up and no failure: for
    // what the engine may rightly not print.
    bool ReadUntilWithin(const std::string& marker, int milliseconds, std::string* out) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        for (;;) {
            size_t at = pending.find(marker);
            if (at != std::string::npos) {
                *out = pending.substr(0, at + marker.size());
                pending.erase(0, at + marker.size());
                return true;
            }
            if (!ReadMore(deadline)) return false;
        }
    }

    // Everything printed until the engine exits.
    std::string ReadToEnd() {
        auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(ANSWER_DEADLINE_MS);
        while (ReadMore(deadline)) {
        }
        std::string all = pending;
        pending.clear();
        return all;
    }

    // The engine's exit status once it has ended by itself; -1 if it has not.
    int ExitStatus() {
        int status = 0;
        for (int i = 0; i < 600; ++i) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            usleep(100000);
        }
        return -1;
    }

   private:
    bool ReadMore(std::chrono::steady_clock::time_point deadline) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        pollfd p = {output, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, int(left)) <= 0) return false;
        char buffer[4096];
        ssize_t n = read(output, buffer, sizeof buffer);
        if (n <= 0) return false;
        pending.append(buffer, size_t(n));
        return true;
    }

    pid_t pid = -1;
    int input = -1;
    int output = -1;
    std::string pending;
};

inline bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}
