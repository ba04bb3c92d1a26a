// kestrel-engine as a program of its own, started the way the build says:
// directly, or in a cross build under the emulator that runs the other
// architecture's programs here.
#pragma once

#include <string>
#include <vector>

// The words of the command that starts the engine, for execv: the program to
// run is the first, a null pointer ends them.
std::vector<const char*> EngineArgv();

// The same command for a shell, each word quoted, then the arguments as
// given (shell text: redirections, quoted FENs).
std::string EngineShellCommand(const std::string& arguments = "");
