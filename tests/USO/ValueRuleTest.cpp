// The value rules of a group save: how a value becomes a rule, and the values
// a rule gives the devices of a group one after the other.
#include <gtest/gtest.h>

#include <vector>

#include "ValueRule.h"

namespace {

// The values a single rule parsed from value gives n devices.
std::vector<std::string> Values(const std::string& value, int n)
{
    ValueRules rules;
    ParseValueRules({{"paramname1", "key"}, {"value1", value}}, rules);
    std::vector<std::string> values;
    if (rules.count("key") == 0) return values;
    for (int k = 0; k < n; ++k) values.push_back(NextRuleValue(rules["key"]));
    return values;
}

typedef std::vector<std::string> V;

TEST(ValueRule, NumbersTheDevicesOfAGroup)
{
    struct Case {
        const char* value;
        V values;
    } cases[] = {
        {"10++5", {"10", "15", "20"}},
        {"10--3", {"10", "7", "4", "1", "-2"}},
        {"5++", {"5", "6", "7"}},
        {"2.5++", {"2.5", "3.5", "4.5"}},
        {"2.5--", {"2.5", "1.5", "0.5", "-0.5"}},
        {"1.5++0.25", {"1.5", "1.75", "2", "2.25"}},
        {"1.0++1", {"1", "2", "3"}},
        {"0.1++0.2", {"0.1", "0.3", "0.5"}},
        {"1.++1000000", {"1", "1e+06", "2e+06"}},
        {"123456.7++1", {"123457", "123458"}},
        // An integer start cuts a fractional step.
        {"5++0.5", {"5", "5", "5"}},
        {"5++1.9", {"5", "6", "7"}},
        {"007++1", {"7", "8"}},
        // Plain values: the whole value, as it comes, for every device.
        {"-5++1", {"-5++1", "-5++1"}},
        {" 5++1", {" 5++1", " 5++1"}},
        {"5++1 ", {"5++1 ", "5++1 "}},
        {"5+++1", {"5+++1", "5+++1"}},
        {"5+-1", {"5+-1", "5+-1"}},
        {"++1", {"++1", "++1"}},
        {"abc", {"abc", "abc"}},
        {"", {"", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.values, Values(c.value, static_cast<int>(c.values.size()))) << c.value;
}

// Integer rules stay in the 32-bit range: start and step are clamped before
// they are cut, and the result saturates instead of wrapping.
TEST(ValueRule, IntegerRulesSaturateAtThe32BitRange)
{
    struct Case {
        const char* value;
        V values;
    } cases[] = {
        {"99999999999++1", {"2147483647", "2147483647"}},
        {"3000000000--1", {"2147483647", "2147483646"}},
        {"2147483646++1", {"2147483646", "2147483647", "2147483647"}},
        {"0--3000000000", {"0", "-2147483647", "-2147483648", "-2147483648"}},
        {"0++99999999999999999999", {"0", "2147483647", "2147483647"}},
        {"1--2147483647", {"1", "-2147483646", "-2147483648"}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.values, Values(c.value, static_cast<int>(c.values.size()))) << c.value;
}

// A rule per paramname<k> of one to five digits, for the key its value
// names; CURRENT_VALUE makes none; of two pairs on one key the later one in
// name order wins (paramname10 sorts before paramname2); k is taken as written.
TEST(ValueRule, ParsesTheRequestPairs)
{
    ValueRules rules;
    ParseValueRules({{"paramname1", "a"},
                     {"value1", "1++2"},
                     {"paramname2", "b"},
                     {"value2", "<тек. зн.>"},
                     {"paramname10", "c"},
                     {"value10", "x"},
                     {"paramname2x", "d"},
                     {"paramname123456", "e"},
                     {"paramname01", "f"},
                     {"value01", "9--"},
                     {"paramname3", "g"},
                     {"paramname20", "h"},
                     {"value20", "first"},
                     {"paramname21", "h"},
                     {"value21", "second"},
                     {"mode", "savemulti"}},
                    rules);
    ASSERT_EQ((V{"a", "c", "f", "g", "h"}), [&] {
        V names;
        for (const auto& r : rules) names.push_back(r.first);
        return names;
    }());
    EXPECT_EQ("1", rules["a"].start);
    EXPECT_EQ(RULE_INCREMENT, rules["a"].kind);
    EXPECT_EQ("2", rules["a"].step);
    EXPECT_EQ(RULE_PLAIN, rules["c"].kind);
    EXPECT_EQ("x", rules["c"].start);
    EXPECT_EQ("0", rules["c"].step);
    EXPECT_EQ(RULE_DECREMENT, rules["f"].kind);
    EXPECT_EQ("1", rules["f"].step);
    EXPECT_EQ("", rules["g"].start) << "a missing value is the empty plain value";
    EXPECT_EQ("second", rules["h"].start);
    EXPECT_EQ(0, rules["a"].counter);
}

// A CURRENT_VALUE pair neither makes nor replaces a rule.
TEST(ValueRule, CurrentValueKeepsAnEarlierRule)
{
    ValueRules rules;
    ParseValueRules({{"paramname1", "a"}, {"value1", "5"}, {"paramname2", "a"}, {"value2", "<тек. зн.>"}}, rules);
    ASSERT_EQ(1u, rules.size());
    EXPECT_EQ("5", rules["a"].start);
}

}  // namespace
