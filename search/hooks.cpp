#include "search/hooks.h"

#include <cstdarg>
#include <cstdio>

char messageText[MESSAGE_SIZE] = "";
void (*messageHook)(const char* text) = nullptr;
int (*pollHook)() = nullptr;
void (*interruptHook)() = nullptr;
FILE* engineOutput = stdout;
int (*bookProbeHook)(int listAll) = nullptr;
void (*thinkingHook)(char marker, int score, const Move* pv, int length) = nullptr;

void SetMessage(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(messageText, sizeof messageText, format, args);
    va_end(args);
    if (messageHook) messageHook(messageText);
}

int EnginePollHook() { return pollHook ? pollHook() : 0; }
