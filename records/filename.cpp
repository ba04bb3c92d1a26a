/*
 * Turns a typed operand into a file name, optionally split from a trailing count.
 */
#include "records/filename.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "records/words.h"

int FileNameOperand(const char* operand, char* name, size_t size) {
    name[0] = 0;
    if (!operand) return 0;
    while (IsOperandBlank(*operand)) ++operand;
    size_t n = std::strlen(operand);
    while (n > 0 && IsOperandBlank(operand[n - 1])) --n;
    if (n == 0) return 0;
    if (n >= size) {
        std::printf("File name too long: %.*s...\n", int(size > 40 ? 40 : size), operand);
        return -1;
    }
    std::memcpy(name, operand, n);
    name[n] = 0;
    return 1;
}

int FileNameAndNumber(const char* operand, char* name, size_t size, int* number) {
    *number = 1;
    int status = FileNameOperand(operand, name, size);
    if (status != 1) return status;
    struct stat info;
    // An operand that names an existing file wins, so "round 2" stays whole when such a file
    // exists.
    if (stat(name, &info) == 0) return 1;  // the whole text names a file
    char* last = std::strrchr(name, ' ');
    char* tab = std::strrchr(name, '\t');
    if (tab > last) last = tab;
    if (!last || last[1] == 0) return 1;
    char* end = nullptr;
    long n = std::strtol(last + 1, &end, 10);
    // The last blank-separated word must be all digits and start with a digit: "games.pgn 3" gives
    // "games.pgn" and 3, while "games.pgn 3b" or "games.pgn +3" stay whole names with number 1.
    if (*end != 0 || last[1] < '0' || last[1] > '9') return 1;
    char* cut = last;
    while (cut > name && IsOperandBlank(cut[-1])) --cut;
    if (cut == name) return 1;  // a name of digits alone
    if (n < 1 || n > 1000000000) {
        std::printf("Invalid number: %s\n", last + 1);
        return -1;
    }
    *cut = 0;
    *number = int(n);
    return 1;
}
