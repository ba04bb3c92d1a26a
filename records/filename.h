// File names typed as command operands.
#pragma once

#include <cstddef>

// Longest file name a command takes (the name buffers hold 128 bytes).
constexpr size_t FILE_NAME_SIZE = 128;

// Copies the first word of operand into name (size bytes). 1: done; 0: the
// operand is empty (nothing printed); -1: the word is too long ("File name too
// long" is printed).
int FileNameOperand(const char* operand, char* name, size_t size);
