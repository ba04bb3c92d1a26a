/*
 * Strict readers for command operands. Each skips leading blanks, reads one word as a number, and
 * refuses the word if it is empty, has trailing characters, overflows or falls outside [low,
 * high]; *out changes only on success.
 */
#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "commands/commands.h"

static bool EndsWord(char c) { return c == 0 || std::isspace(static_cast<unsigned char>(c)); }

bool ReadNumber(const char* text, long long low, long long high, long long* out) {
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    if (EndsWord(*text)) return false;
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(text, &end, 10);
    // "12x" stops at x and is refused; a value too large for long long sets ERANGE and is refused
    // as well.
    if (end == text || errno == ERANGE || !EndsWord(*end)) return false;
    if (value < low || value > high) return false;
    *out = value;
    return true;
}

bool ReadDecimal(const char* text, double low, double high, double* out) {
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    if (EndsWord(*text)) return false;
    char* end = nullptr;
    double value = std::strtod(text, &end);
    // The comparisons also refuse nan; infinities fall outside any range.
    if (end == text || !EndsWord(*end) || !(value >= low && value <= high)) return false;
    *out = value;
    return true;
}

void CopyWord(const char* text, char* out, int size) {
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    int n = 0;
    // At most size-1 characters are copied and the text is always terminated, so size must be at
    // least 1.
    while (n < size - 1 && !EndsWord(text[n])) {
        out[n] = text[n];
        ++n;
    }
    out[n] = 0;
}
