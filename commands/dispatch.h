// Input dispatcher and the engine-side state shared by the commands.
#pragma once

#include <cstdio>

// Defined in dispatch.cpp. The engine's text stream: standard output unless
// a log file is open.
extern FILE* engineOutput;
