// Word matching for the command rows the records answer and the rows above.
#pragma once

// 1 when the first words of a and b are equal (a word ends at whitespace).
int MatchWord(const char* a, const char* b);
