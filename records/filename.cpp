#include "records/filename.h"

#include <cstdio>
#include <cstring>

int FileNameOperand(const char* operand, char* name, size_t size) {
    name[0] = 0;
    if (!operand) return 0;
    while (*operand == ' ' || *operand == '\t') ++operand;
    size_t n = std::strcspn(operand, " \t\r\n");
    if (n == 0) return 0;
    if (n >= size) {
        std::printf("File name too long: %.*s...\n", int(size > 40 ? 40 : size), operand);
        return -1;
    }
    std::memcpy(name, operand, n);
    name[n] = 0;
    return 1;
}
