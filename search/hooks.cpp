#include "search/hooks.h"

#include <cstdarg>
#include <cstdio>

#include "search/flags.h"

char messageText[MESSAGE_SIZE] = "";
MessageKind messageKind = MessageKind::NOTE;
void (*messageHook)(const char* text) = nullptr;
int (*pollHook)() = nullptr;
void (*interruptHook)() = nullptr;
FILE* engineOutput = stdout;
int (*bookProbeHook)(int listAll) = nullptr;
void (*thinkingHook)(const ThinkingLine& line) = nullptr;
void (*gameEndHook)(const GameEndReport& end) = nullptr;

static void WriteMessage(MessageKind kind, const char* format, va_list args) {
    std::vsnprintf(messageText, sizeof messageText, format, args);
    messageKind = kind;
    if (messageHook) messageHook(messageText);
}

void SetMessage(const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteMessage(MessageKind::NOTE, format, args);
    va_end(args);
}

void SetMessageOf(MessageKind kind, const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteMessage(kind, format, args);
    va_end(args);
}

int EnginePollHook() {
    bool interrupted = TakeInterrupt();
    if (interrupted) {
        SetEngineFlag(STOP_SEARCH);
        if (interruptHook) interruptHook();
    }
    int stop = pollHook ? pollHook() : 0;
    return stop || interrupted;
}
