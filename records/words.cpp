/*
 * Classifies blank characters and compares the first words of strings.
 */
#include "records/words.h"

#include <cctype>

bool IsOperandBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsWhiteSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

static bool EndsWord(char c) { return c == 0 || IsWhiteSpace(c); }

bool MatchWord(const char* a, const char* b) {
    while (!EndsWord(*a) && *a == *b) ++a, ++b;
    // Both must end here, so "go" against "gone" fails.
    return EndsWord(*a) && EndsWord(*b);
}
