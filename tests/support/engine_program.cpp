#include "tests/support/engine_program.h"

#include <iterator>

#include "engine_command.h"

std::vector<const char*> EngineArgv() {
    std::vector<const char*> argv(std::begin(KESTREL_ENGINE_COMMAND),
                                  std::end(KESTREL_ENGINE_COMMAND));
    argv.push_back(nullptr);
    return argv;
}

// Single quotes keep every character but the single quote itself, which is
// closed, escaped and reopened.
static std::string ShellQuoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string EngineShellCommand(const std::string& arguments) {
    std::string command;
    for (const char* word : KESTREL_ENGINE_COMMAND) command += ShellQuoted(word) + " ";
    return command + arguments;
}
