#include "records/words.h"

#include <cctype>

namespace {

bool EndsWord(char c) { return c == 0 || std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

int MatchWord(const char* a, const char* b) {
    while (!EndsWord(*a) && *a == *b) ++a, ++b;
    return EndsWord(*a) && EndsWord(*b);
}
