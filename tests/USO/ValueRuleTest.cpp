// The value rules of a group save: how a value becomes a rule, and the values
// a rule gives the devices of a group one after the other.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <vector>

#include "Regexp.h"
#include "TimeScale.h"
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

// ---- one pass, the same results as the patterns ------------------------------

// A rule as a comparable value; a pair that made no rule reads "none".
struct Rule {
    std::string start;
    int kind = 0;
    std::string step;
    bool operator==(const Rule& o) const { return start == o.start && kind == o.kind && step == o.step; }
};

std::ostream& operator<<(std::ostream& os, const Rule& r)
{
    if (r.kind == 0) return os << "none";
    return os << "[" << ::testing::PrintToString(r.start) << " " << r.kind << " " << ::testing::PrintToString(r.step)
              << "]";
}

// The rule the page makes of the pairs.
Rule Parsed(const std::map<std::string, std::string>& params)
{
    ValueRules rules;
    ParseValueRules(params, rules);
    Rule r;
    if (rules.count("key") == 0) return r;
    r.start = rules["key"].start;
    r.kind = rules["key"].kind;
    r.step = rules["key"].step;
    return r;
}

// The rule the whole-text matches of the value patterns make of a value.
Rule ValueByPattern(std::string value)
{
    static const CRegexpT<char> withoutStep("(\\d+\\.?\\d*)(\\+{2}|-{2})");
    static const CRegexpT<char> withStep("(\\d+\\.?\\d*)(\\+{2}|-{2})(\\d+\\.?\\d*)");
    if (withoutStep.MatchExact(value).IsMatched()) value += "1";
    const MatchResultT m = withStep.MatchExact(value);
    if (!m.IsMatched()) return {value, RULE_PLAIN, "0"};
    return {m.Group(value, 1), m.Group(value, 2) == "++" ? RULE_INCREMENT : RULE_DECREMENT, m.Group(value, 3)};
}

// The rule for "key" that the pairs make when the names are read with the
// name pattern and the values with the value patterns.
Rule ByPatterns(const std::map<std::string, std::string>& params)
{
    static const CRegexpT<char> paramName("paramname(\\d{1,5})");
    Rule r;
    for (const auto& p : params) {
        const MatchResultT m = paramName.MatchExact(p.first);
        if (!m.IsMatched() || p.second != "key") continue;
        const auto value = params.find("value" + m.Group(p.first, 1));
        const std::string v = value == params.end() ? "" : value->second;
        if (v != "<тек. зн.>") r = ValueByPattern(v);
    }
    return r;
}

std::string RandomText(std::mt19937& random, const std::vector<std::string>& alphabet, int maxPieces)
{
    std::string text;
    const int pieces = random() % (maxPieces + 1);
    for (int k = 0; k < pieces; ++k) text += alphabet[random() % alphabet.size()];
    return text;
}

const std::string kNul(1, '\0');

// Values at the edges of the forms: where the start ends, a second "." or
// operator, a missing or odd step, blanks, a line feed (the whole value must
// match, a final line feed too), NUL bytes, and digits outside ASCII.
TEST(ValueRule, ReadsTheFormsAsThePatterns)
{
    const Rule plain{"", RULE_PLAIN, "0"};
    struct Case {
        std::string value;
        Rule rule;  // start "" in a plain rule: the value itself
    } cases[] = {
        {"1.2++3", {"1.2", RULE_INCREMENT, "3"}},
        {"12.++.5", plain},
        {"12.++5.", {"12.", RULE_INCREMENT, "5."}},
        {"5++5.", {"5", RULE_INCREMENT, "5."}},
        {"1.--", {"1.", RULE_DECREMENT, "1"}},
        {"0--0", {"0", RULE_DECREMENT, "0"}},
        {"1..2++", plain},
        {"1.2.3++1", plain},
        {"1++2.3.4", plain},
        {".5++1", plain},
        {"5++.5", plain},
        {"5+++", plain},
        {"5++++", plain},
        {"5++-3", plain},
        {"5--+3", plain},
        {"5+-", plain},
        {"5-+1", plain},
        {"5+", plain},
        {"++5", plain},
        {"++", plain},
        {"5", plain},
        {"5++ 1", plain},
        {"5++1\n", plain},
        {"5++\n", plain},
        {"\n5++1", plain},
        {"5++1" + kNul, plain},
        {"5" + kNul + "++1", plain},
        {kNul + "5++", plain},
        {"5++" + kNul, plain},
        {"\xd9\xa1++1", plain},  // ARABIC-INDIC DIGIT ONE
        {"1++\xb2", plain},
        {"x5++1", plain},
    };
    for (Case& c : cases) {
        if (c.rule.kind == RULE_PLAIN) c.rule.start = c.value;
        const Rule got = Parsed({{"paramname1", "key"}, {"value1", c.value}});
        EXPECT_EQ(c.rule, got) << ::testing::PrintToString(c.value);
        EXPECT_EQ(ValueByPattern(c.value), got) << ::testing::PrintToString(c.value);
    }
}

// Random values and parameter names over the bytes that matter give what the
// patterns give.
TEST(ValueRule, AgreesWithThePatterns)
{
    const std::vector<std::string> values = {"0", "1", "5",  "9",  ".",    "+",          "-",  "++", "--",
                                             "x", " ", "\n", kNul, "\xb2", "<тек. зн.>", "12", "3.4"};
    const std::vector<std::string> names = {"paramname", "param", "name", "1", "23", "456", "0", "x", "\n", kNul, " "};
    std::mt19937 random(6102);
    for (int n = 0; n < 50000; ++n) {
        const std::map<std::string, std::string> params = {{"paramname1", "key"},
                                                           {"value1", RandomText(random, values, 8)}};
        ASSERT_EQ(ByPatterns(params), Parsed(params)) << ::testing::PrintToString(params.at("value1"));
    }
    // One to three names for the key, each with the value its digits would name.
    for (int n = 0; n < 20000; ++n) {
        std::map<std::string, std::string> params;
        const int pairs = 1 + random() % 3;
        for (int k = 0; k < pairs; ++k) {
            const std::string name = RandomText(random, names, 4);
            params[name] = "key";
            if (name.compare(0, 9, "paramname") == 0) params["value" + name.substr(9)] = RandomText(random, values, 4);
        }
        ASSERT_EQ(ByPatterns(params), Parsed(params)) << ::testing::PrintToString(params);
    }
}

// Reads three values of n digits each: a rule with the digits as its start,
// the digits alone (no rule) and a rule starting with the digits, a point and
// the digits again; numbers the first device of the two rules. Returns how
// long that took.
std::chrono::steady_clock::duration ReadLongValues(size_t n)
{
    SCOPED_TRACE(std::to_string(n) + " digits");
    const std::string digits(n, '7');
    const std::map<std::string, std::string> params = {
        {"paramname1", "rule"}, {"value1", digits + "++1"}, {"paramname2", "plain"},
        {"value2", digits},     {"paramname3", "point"},    {"value3", digits + "." + digits + "--"}};
    const auto begin = std::chrono::steady_clock::now();
    ValueRules rules;
    ParseValueRules(params, rules);
    const std::string first = NextRuleValue(rules["rule"]);
    const std::string second = NextRuleValue(rules["point"]);
    const auto elapsed = std::chrono::steady_clock::now() - begin;

    EXPECT_EQ(3u, rules.size());
    EXPECT_EQ(RULE_INCREMENT, rules["rule"].kind);
    EXPECT_TRUE(rules["rule"].start == digits);
    EXPECT_EQ("1", rules["rule"].step);
    EXPECT_EQ("2147483647", first);
    EXPECT_EQ(RULE_PLAIN, rules["plain"].kind);
    EXPECT_TRUE(rules["plain"].start == digits);
    EXPECT_EQ(RULE_DECREMENT, rules["point"].kind);
    EXPECT_EQ(2 * digits.size() + 1, rules["point"].start.size());
    EXPECT_EQ("1", rules["point"].step);
    EXPECT_EQ("inf", second);
    return elapsed;
}

// Values of request size (16 MiB) are read right, and values of a megabyte at
// once: the patterns that read them before took time growing with the square
// of the length until their match limit stopped them, minutes for a megabyte.
// The time is taken on the megabyte: the larger values are a hundred
// megabytes to copy, which a busy machine slows too much to tell apart.
TEST(ValueRule, LongValuesAreReadPromptly)
{
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(ReadLongValues(1u << 20));
    ASSERT_LT(elapsed.count(), kordal_test::Scaled(std::chrono::seconds(5)).count()) << "milliseconds";
    ReadLongValues(16u << 20);
}

}  // namespace
