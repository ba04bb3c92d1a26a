#include "commands/input_lines.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

ConsoleInput consoleInput = {0, {}, 0, false, false};

// Takes in input: blocking, or only what has already arrived. False when
// nothing more could be read.
static bool FillInput(bool block) {
    ConsoleInput& in = consoleInput;
    if (in.endOfInput || in.length == INPUT_BUFFER_SIZE) return false;
    if (!block) {
        pollfd p = {in.fd, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0) return false;
    }
    ssize_t n = read(in.fd, in.buffer + in.length, size_t(INPUT_BUFFER_SIZE - in.length));
    if (n < 0 && errno == EINTR) return true;
    if (n <= 0) {
        in.endOfInput = true;
        return false;
    }
    in.length += int(n);
    return true;
}

static void DropBytes(int start, int count) {
    ConsoleInput& in = consoleInput;
    std::memmove(in.buffer + start, in.buffer + start + count, size_t(in.length - start - count));
    in.length -= count;
}

static const char* FindNewline(int from) {
    const ConsoleInput& in = consoleInput;
    return static_cast<const char*>(std::memchr(in.buffer + from, '\n', size_t(in.length - from)));
}

// Where the first line that can be handed out starts: past the rest of an
// over-long line being dropped. -1 while that line has not ended yet.
static int FirstLineStart() {
    if (!consoleInput.discarding) return 0;
    const char* nl = FindNewline(0);
    return nl ? int(nl - consoleInput.buffer) + 1 : -1;
}

// Copies buffer[start, end) without a final carriage return into out.
// False when it does not fit.
static bool CopyLine(int start, int end, char* out, int size) {
    const ConsoleInput& in = consoleInput;
    int length = end - start;
    if (length > 0 && in.buffer[end - 1] == '\r') --length;
    if (length > size - 1) return false;
    std::memcpy(out, in.buffer + start, size_t(length));
    out[length] = 0;
    return true;
}

// 1: a line into out; -1: an over-long line was dropped; 0: no whole line yet.
static int ExtractLine(char* out, int size) {
    ConsoleInput& in = consoleInput;
    if (in.discarding) {
        int start = FirstLineStart();
        if (start < 0) {
            in.length = 0;
            return 0;
        }
        DropBytes(0, start);
        in.discarding = false;
    }
    const char* newline = FindNewline(0);
    int end = 0, consumed = 0;
    if (newline) {
        end = int(newline - in.buffer);
        consumed = end + 1;
    } else if (in.length > size) {
        // Too long already, even allowing for a carriage return.
        in.length = 0;
        in.discarding = true;
        return -1;
    } else if (in.endOfInput && in.length > 0) {
        end = consumed = in.length;  // the last line may lack its newline
    } else {
        return 0;
    }
    int status = CopyLine(0, end, out, size) ? 1 : -1;
    DropBytes(0, consumed);
    return status;
}

int ReadInputLine(char* out, int size) {
    for (;;) {
        int status = ExtractLine(out, size);
        if (status != 0) return status;
        if (consoleInput.endOfInput) return 0;
        FillInput(true);
    }
}

void ReadAvailableInput() {
    while (FillInput(false)) {
    }
}

bool WaitForInput() { return FillInput(true); }

int NextQueuedLine(int* cursor, char* out, int size, QueuedLine* line) {
    const ConsoleInput& in = consoleInput;
    if (*cursor == 0) {
        int start = FirstLineStart();
        if (start < 0) return 0;
        *cursor = start;
    }
    while (*cursor < in.length) {
        const char* nl = FindNewline(*cursor);
        if (!nl) return 0;
        int start = *cursor;
        int end = int(nl - in.buffer);
        *cursor = end + 1;
        // An over-long line is refused when its turn comes; it is not a command now.
        if (CopyLine(start, end, out, size)) {
            *line = {start, end};
            return 1;
        }
    }
    return 0;
}

void DropQueuedLine(const QueuedLine& line) {
    DropBytes(line.start, line.newline + 1 - line.start);
}
