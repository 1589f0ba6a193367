// The driver text of the overview.
#include <gtest/gtest.h>

#include "QuorvelOverview.h"

namespace {

TEST(QuorvelOverview, DriverTitleDropsTheFirstParentheses)
{
    const struct {
        const char* description;
        const char* title;
    } cases[] = {
        {"(Драйвер X)", "Драйвер X"},
        {"(X (Y))", "X (Y)"},
        {"X)", "X)"},
        {"X", "X"},
        {"A)(B", "A)B"},
        {"a(b)c(d)", "abc(d)"},
        {"(", ""},
        {"()", ""},
        {"((", "("},
        {")(", ")"},
    };
    // Only the first "(" and the first ")" after it are dropped: in "A)(B" the leading ")" has no
    // "(" before it and stays, giving "A)B".
    for (const auto& c : cases) EXPECT_EQ(c.title, DriverTitle(c.description, "T", "Q")) << c.description;
    // An empty description yields the two types joined as "T(Q)", even when both are empty.
    EXPECT_EQ("T(Q)", DriverTitle("", "T", "Q"));
    EXPECT_EQ("()", DriverTitle("", "", ""));
}

}  // namespace
