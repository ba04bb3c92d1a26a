#include <cstdio>

#include "commands/commands.h"

void ShowEvaluation() { std::printf("show eval: not available yet\n"); }
