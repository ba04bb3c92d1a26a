// Lines of standard input for the console and the UCI mode.
//
// Input is read with plain read() and poll() into one buffer, so that a
// search can look at the lines that have arrived without taking them: the
// console and the UCI mode decide which queued lines act at once (move now,
// stop, isready) and which wait their turn. A line longer than the reader's
// limit is dropped whole, however long it is.
#pragma once

constexpr int INPUT_BUFFER_SIZE = 32768;

// Bytes read from the input but not yet handed out as lines.
struct ConsoleInput {
    int fd;
    char buffer[INPUT_BUFFER_SIZE];
    int length;
    bool endOfInput;
    bool discarding;  // inside an over-long line: drop bytes up to its newline
};

// The place of a whole line in the buffer: from start to its newline.
struct QueuedLine {
    int start;
    int newline;
};

// Defined in input_lines.cpp.
extern ConsoleInput consoleInput;

// Blocks for the next line (without its newline) into out, which holds size
// bytes (size < INPUT_BUFFER_SIZE). 1: a line; 0: end of input; -1: the line
// was longer than size - 1 characters and has been dropped.
int ReadInputLine(char* out, int size);
// Takes in whatever input has arrived, without blocking.
void ReadAvailableInput();
// Blocks until more input arrives. False at the end of input or when the
// buffer is full.
bool WaitForInput();
// Walks the whole lines waiting in the buffer, oldest first; *cursor starts
// at 0. 1: the next line, cut to size - 1 characters, into out and its place
// into *line; 0: no more whole lines.
int NextQueuedLine(int* cursor, char* out, int size, QueuedLine* line);
// Takes a line found by NextQueuedLine out of the buffer; cursors taken
// before are no longer valid.
void DropQueuedLine(const QueuedLine& line);
