// File names typed as command operands.
#pragma once

#include <climits>
#include <cstddef>

// Longest file name a command takes, with its terminator: the system's path
// limit.
constexpr size_t FILE_NAME_SIZE = PATH_MAX;

// A file name is the whole operand with the blanks at both ends removed, so
// names may hold blanks. Copies it into name (size bytes). 1: done; 0: the
// operand is empty (nothing printed); -1: the name is too long ("File name
// too long" is printed).
int FileNameOperand(const char* operand, char* name, size_t size);
// A file name that may be followed by a number ("games.pgn 3"): a last word
// of digits is the number, unless the whole operand names an existing file
// (then it is all name and the number is 1). Returns as FileNameOperand; -1
// also for a number that is 0 or too large ("Invalid number" printed).
int FileNameAndNumber(const char* operand, char* name, size_t size, int* number);
