// Query decoding of the console CGIs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "CCGIDecode.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Walks the parsed pairs in order, with Current filling the name and the value of the pair under
// the cursor.
Pairs AllPairs(CCGIDecode& query)
{
    Pairs pairs;
    for (query.First(); !query.AtEnd(); query.Next()) {
        std::string name, value;
        query.Current(name, value);
        pairs.emplace_back(name, value);
    }
    return pairs;
}

struct QueryCase {
    const char* label;
    const char* query;
    int result;
    Pairs pairs;  // taken, including those before a malformed piece
};

// gtest calls this to print a failing parameter, showing just the query.
void PrintTo(const QueryCase& c, std::ostream* os)
{
    *os << '"' << c.query << '"';
}

class ConsoleQueryDecode : public ::testing::TestWithParam<QueryCase> {
protected:
    // Unsetting here keeps one case's query from reaching later tests in the same process.
    void TearDown() override { unsetenv("QUERY_STRING"); }
};

TEST_P(ConsoleQueryDecode, SplitsAndDecodes)
{
    const QueryCase& c = GetParam();
    setenv("QUERY_STRING", c.query, 1);
    CCGIDecode query;
    // ParseQuery returns 0 for a well-formed query and -1 for a malformed one.
    EXPECT_EQ(c.result, query.ParseQuery());
    EXPECT_EQ(c.pairs, AllPairs(query));
}

// Test names come from each label. In HexEitherCase, %4a and %4A both decode to 'J' and %7e to
// '~'. In the malformed cases, pairs before the bad piece are still expected from AllPairs.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConsoleQueryDecode,
    ::testing::Values(
        QueryCase{"Empty", "", 0, {}}, QueryCase{"RepeatedNames", "key=13&key=65", 0, {{"key", "13"}, {"key", "65"}}},
        QueryCase{"EmptyValue", "a=", 0, {{"a", ""}}}, QueryCase{"EmptyName", "=v", 0, {{"", "v"}}},
        QueryCase{"EqualsInValue", "a=b=c", 0, {{"a", "b=c"}}}, QueryCase{"PlusIsBlank", "a=x+y", 0, {{"a", "x y"}}},
        QueryCase{"HexEitherCase", "a=%4a%4A%7e", 0, {{"a", "JJ~"}}},
        QueryCase{"EscapeAtEnd", "a=%41", 0, {{"a", "A"}}},
        QueryCase{"EscapedNul", "a=%00b", 0, {{"a", std::string("\0b", 2)}}},
        QueryCase{"EscapedPercent", "a=%25", 0, {{"a", "%"}}},
        // names are taken as written
        QueryCase{"NameNotDecoded", "%41+b=1", 0, {{"%41+b", "1"}}},
        // malformed pieces end the parse; earlier pairs stay
        QueryCase{"TrailingAmpersand", "a=1&", -1, {{"a", "1"}}},
        QueryCase{"DoubleAmpersand", "a=1&&b=2", -1, {{"a", "1"}}}, QueryCase{"LeadingAmpersand", "&a=1", -1, {}},
        QueryCase{"PieceWithoutEquals", "a=1&b", -1, {{"a", "1"}}}, QueryCase{"NoEquals", "a", -1, {}},
        QueryCase{"PercentAtEnd", "a=%", -1, {}}, QueryCase{"PercentOneDigit", "a=%4", -1, {}},
        QueryCase{"PercentOneDigitAfterText", "a=x%4", -1, {}}, QueryCase{"NonHexSecond", "a=%4g", -1, {}},
        QueryCase{"NonHexFirst", "a=%G1", -1, {}}, QueryCase{"BadEscapeInMiddle", "a=1&b=%zz&c=3", -1, {{"a", "1"}}}),
    [](const ::testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.label); });

TEST(ConsoleQueryEnv, UnsetQueryFails)
{
    unsetenv("QUERY_STRING");
    CCGIDecode query;
    // An unset QUERY_STRING fails the parse and leaves no pairs to walk.
    EXPECT_EQ(-1, query.ParseQuery());
    EXPECT_TRUE(query.AtEnd());
}

TEST(ConsoleQueryEnv, ReparseStartsAfresh)
{
    CCGIDecode query;
    setenv("QUERY_STRING", "a=1&b=2", 1);
    ASSERT_EQ(0, query.ParseQuery());
    setenv("QUERY_STRING", "c=3", 1);
    ASSERT_EQ(0, query.ParseQuery());
    // The second parse must drop a and b from the first, leaving only c.
    EXPECT_EQ((Pairs{{"c", "3"}}), AllPairs(query));
    unsetenv("QUERY_STRING");
}

TEST(ConsoleQueryLookup, FirstExactNameWins)
{
    setenv("QUERY_STRING", "Key=1&console=5&console=7&key=9", 1);
    CCGIDecode query;
    ASSERT_EQ(0, query.ParseQuery());
    // The lookups below run with QUERY_STRING unset, so they rely only on what ParseQuery stored.
    unsetenv("QUERY_STRING");

    std::string value = "untouched";
    // The first exact match wins, giving 5 and not 7; "key" skips "Key" and matches the later
    // key=9.
    EXPECT_EQ(0, query.Lookup("console", value));
    EXPECT_EQ("5", value);
    EXPECT_EQ(0, query.Lookup("key", value));
    EXPECT_EQ("9", value);

    value = "untouched";
    // Lookup is case-sensitive and needs the whole name, and a failed lookup returns -1 without
    // touching value.
    EXPECT_EQ(-1, query.Lookup("KEY", value));
    EXPECT_EQ(-1, query.Lookup("consol", value));
    EXPECT_EQ(-1, query.Lookup("console ", value));
    EXPECT_EQ("untouched", value);
}

}  // namespace
