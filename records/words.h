// The words of command lines and operands: the blanks between them and the
// matching of a typed word against a command's.
#pragma once

// Space, tab, carriage return or line feed: what surrounds a file name or
// a word of a typed operand.
bool IsOperandBlank(char c);
// Any white-space character of the C library (IsOperandBlank's four, vertical
// tab and form feed too): what separates the words of a command line.
bool IsWhiteSpace(char c);
// True when the first words of a and b are equal (a word ends at white space).
bool MatchWord(const char* a, const char* b);
