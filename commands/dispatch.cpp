#include "commands/dispatch.h"

FILE* engineOutput = stdout;
