/*
 * Holds the hook pointers a host installs, each null until it does, and the shared message buffer.
 * SetMessage and PostMessage format into messageText and hand it to messageHook. EnginePollHook
 * merges a pending interrupt with the host's own poll.
 */
#include "search/hooks.h"

#include <cstdarg>
#include <cstdio>

#include "search/flags.h"

char messageText[MESSAGE_SIZE] = "";
void (*messageHook)(const Message& message) = nullptr;
int (*pollHook)() = nullptr;
void (*interruptHook)() = nullptr;
FILE* engineOutput = stdout;
int (*bookProbeHook)(int listAll) = nullptr;
void (*thinkingHook)(const ThinkingLine& line) = nullptr;

static void WriteMessage(MessageKind kind, const char* subject, const char* format, va_list args) {
    // vsnprintf cuts the text to MESSAGE_SIZE - 1 characters and terminates it. The Message points
    // into this shared buffer, so its text is overwritten by the next message.
    std::vsnprintf(messageText, sizeof messageText, format, args);
    if (messageHook) messageHook(Message{kind, messageText, subject ? subject : ""});
}

void SetMessage(const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteMessage(MessageKind::NOTE, nullptr, format, args);
    va_end(args);
}

void PostMessage(MessageKind kind, const char* subject, const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteMessage(kind, subject, format, args);
    va_end(args);
}

int EnginePollHook() {
    bool interrupted = TakeInterrupt();
    if (interrupted) {
        SetEngineFlag(STOP_SEARCH);
        if (interruptHook) interruptHook();
    }
    // The host's poll runs even after an interrupt; a stop is asked for when either one requests
    // it.
    int stop = pollHook ? pollHook() : 0;
    return stop || interrupted;
}
