// Numbers read as on the 32-bit controller.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#include "KordalNumbers.h"

namespace {

// Values past the 32-bit range clamp to 2147483647 or -2147483648 even where the host's long is
// wider, so "4294967296" gives the maximum instead of wrapping to 0.
TEST(CommonNumbers, ReadLongSaturatesAt32Bits)
{
    struct Case {
        std::string text;
        long value;
    };
    // Leading whitespace is skipped, one sign is taken and reading stops at the first non-digit:
    // "0x1A" stops after its 0, text without digits gives 0, and the embedded NUL ends "5\0 9" at
    // 5.
    const std::vector<Case> cases = {
        {"0", 0},
        {"42", 42},
        {"-17", -17},
        {"+8", 8},
        {"  \t\n12", 12},
        {"007", 7},
        {"12abc", 12},
        {"1 2", 1},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"+ 5", 0},
        {"0x1A", 0},
        {"2147483647", 2147483647L},
        {"-2147483648", -2147483647L - 1},
        {"2147483648", 2147483647L},
        {"4294967296", 2147483647L},
        {"4294967299", 2147483647L},
        {"99999999999", 2147483647L},
        {"99999999999999999999999", 2147483647L},
        {"-2147483649", -2147483647L - 1},
        {"-4294967297", -2147483647L - 1},
        {std::string("5\0"
                     "9",
                     3),
         5},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadLong(c.text), c.value) << "text: " << c.text;
}

// errno is ERANGE after a clamp and 0 after a clean read. end points past the digits, or back at
// the start, spaces included, when none were read.
TEST(CommonNumbers, StrToLong32KeepsEndPointerAndErrno)
{
    const char* text = "  99999999999xyz";
    char* end = nullptr;
    EXPECT_EQ(StrToLong32(text, &end, 10), 2147483647L);
    EXPECT_EQ(errno, ERANGE);
    EXPECT_STREQ(end, "xyz");

    const char* small = "-12 rest";
    EXPECT_EQ(StrToLong32(small, &end, 10), -12);
    EXPECT_EQ(errno, 0);
    EXPECT_STREQ(end, " rest");

    const char* none = "  x";
    EXPECT_EQ(StrToLong32(none, &end, 10), 0);
    EXPECT_EQ(end, none);

    EXPECT_EQ(StrToLong32("ff", nullptr, 16), 255);
    EXPECT_EQ(StrToLong32("100000000", nullptr, 16), 2147483647L);
}

TEST(CommonNumbers, LongToTextIsPlainDecimal)
{
    EXPECT_EQ(LongToText(0), "0");
    EXPECT_EQ(LongToText(-5), "-5");
    EXPECT_EQ(LongToText(99999), "99999");
}

}  // namespace
