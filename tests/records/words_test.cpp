#include <gtest/gtest.h>

#include "records/words.h"

namespace {

// The two meanings of a blank differ only in vertical tab and form feed.
TEST(Words, TheTwoKindsOfBlank) {
    struct Case {
        char c;
        bool operandBlank, whiteSpace;
    } const cases[] = {
        {' ', true, true},   {'\t', true, true},  {'\r', true, true},
        {'\n', true, true},  {'\v', false, true}, {'\f', false, true},
        {'a', false, false}, {0, false, false},   {'\xa0', false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsOperandBlank(c.c), c.operandBlank) << int(c.c);
        EXPECT_EQ(IsWhiteSpace(c.c), c.whiteSpace) << int(c.c);
    }
}

}  // namespace
