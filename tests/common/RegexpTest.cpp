// The regex layer: whole-string and searching matches, groups, limits.
#include <gtest/gtest.h>

#include <string>

#include "Regexp.h"

namespace {

TEST(CommonRegexp, MatchExactAnchorsBothEnds)
{
    CRegexpT<char> re("\\[Channel(\\d{1,5}) (tcp|udp|serial)\\]");
    EXPECT_TRUE(re.MatchExact("[Channel12 tcp]").IsMatched());
    EXPECT_FALSE(re.MatchExact(" [Channel12 tcp]").IsMatched());
    EXPECT_FALSE(re.MatchExact("[Channel12 tcp] ").IsMatched());
    EXPECT_FALSE(re.MatchExact("[Channel12 tcp]\n").IsMatched());
    EXPECT_FALSE(re.MatchExact("[Channel123456 tcp]").IsMatched());
    // A lazy group still has to reach the end.
    CRegexpT<char> pair("(.*?)=(.*)");
    const std::string text = "a=b=c";
    MatchResultT m = pair.MatchExact(text);
    ASSERT_TRUE(m.IsMatched());
    EXPECT_EQ(m.Group(text, 1), "a");
    EXPECT_EQ(m.Group(text, 2), "b=c");
}

TEST(CommonRegexp, DotStopsAtLineFeedOnly)
{
    CRegexpT<char> re("a.b");
    EXPECT_FALSE(re.MatchExact("a\nb").IsMatched());
    EXPECT_TRUE(re.MatchExact("a\rb").IsMatched());
    EXPECT_TRUE(re.MatchExact(std::string("a\0b", 3)).IsMatched());
    EXPECT_TRUE(re.MatchExact("a\xff"
                              "b")
                    .IsMatched());  // bytes, not UTF-8
    CRegexpT<char> ws("x[ \\t\\r\\n]+y");
    EXPECT_TRUE(ws.MatchExact("x \t\r\ny").IsMatched());
}

TEST(CommonRegexp, MatchSearchesFromAStartPosition)
{
    CRegexpT<char> re("(\\d+)");
    const std::string text = "a12b345c";
    MatchResultT first = re.Match(text);
    ASSERT_TRUE(first.IsMatched());
    EXPECT_EQ(first.GetStart(), 1);
    EXPECT_EQ(first.GetEnd(), 3);
    MatchResultT next = re.Match(text, first.GetEnd());
    ASSERT_TRUE(next.IsMatched());
    EXPECT_EQ(next.GetStart(), 4);
    EXPECT_EQ(next.Group(text, 1), "345");
    // Offsets stay those of the whole text; a start inside a number is honoured.
    MatchResultT inside = re.Match(text, 5);
    EXPECT_EQ(inside.GetStart(), 5);
    EXPECT_EQ(inside.Group(text, 1), "45");
    EXPECT_FALSE(re.Match(text, 7).IsMatched());
    EXPECT_FALSE(re.Match(text, 8).IsMatched());
    EXPECT_FALSE(re.Match(text, 9).IsMatched());
    EXPECT_FALSE(re.Match(text, -1).IsMatched());
}

TEST(CommonRegexp, GroupsOneToFourAndUnsetGroups)
{
    CRegexpT<char> re("(\\w+)=(\\d+)(?:,(x))?(;(y))?");
    const std::string text = "key=42;y";
    MatchResultT m = re.MatchExact(text);
    ASSERT_TRUE(m.IsMatched());
    EXPECT_EQ(m.Group(text, 1), "key");
    EXPECT_EQ(m.Group(text, 2), "42");
    EXPECT_EQ(m.Group(text, 3), "");  // took no part
    EXPECT_EQ(m.GetGroupStart(3), -1);
    EXPECT_EQ(m.GetGroupEnd(3), -1);
    EXPECT_EQ(m.Group(text, 4), ";y");
    EXPECT_EQ(m.GetGroupStart(4), 6);
    EXPECT_EQ(m.Group(text, 9), "");  // no such group
    EXPECT_EQ(m.GetGroupStart(9), -1);

    MatchResultT none = re.MatchExact("nothing");
    EXPECT_FALSE(none.IsMatched());
    EXPECT_EQ(none.Group("nothing", 1), "");
    EXPECT_EQ(none.GetStart(), -1);
}

TEST(CommonRegexp, IgnoreCaseAndBadPattern)
{
    CRegexpT<char> ci("tag(\\d)", IGNORECASE);
    EXPECT_TRUE(ci.MatchExact("TAG1").IsMatched());
    CRegexpT<char> cs("tag(\\d)");
    EXPECT_FALSE(cs.MatchExact("TAG1").IsMatched());
    CRegexpT<char> bad("(unclosed");
    EXPECT_FALSE(bad.MatchExact("(unclosed").IsMatched());
    EXPECT_FALSE(bad.Match("x").IsMatched());
}

// A match gives up after a bounded amount of work, and that is no match. The
// engine counts the work in steps, so the bound holds however busy the
// machine: "(a+)+b|a+c" tries every split of the a's before its second branch
// matches, 160 thousand steps for sixteen a's (a match) and 2.6 million for
// twenty, past the bound. The library's own bound of ten million steps would
// let them match, and without any bound "(a+)+b" below runs for hours.
TEST(CommonRegexp, CatastrophicPatternGivesUpQuickly)
{
    CRegexpT<char> splits("(a+)+b|a+c");
    EXPECT_TRUE(splits.MatchExact(std::string(16, 'a') + "c").IsMatched());
    ASSERT_FALSE(splits.MatchExact(std::string(20, 'a') + "c").IsMatched())
        << "the match ran past the bound on its steps";

    CRegexpT<char> re("(a+)+b");
    const std::string text = std::string(40, 'a') + "c b";
    EXPECT_FALSE(re.Match(text).IsMatched());
    EXPECT_FALSE(re.MatchExact(std::string(40, 'a') + "c").IsMatched());
    CRegexpT<char> nested("(.*?)*=(.*)x");
    EXPECT_FALSE(nested.MatchExact(std::string(5000, 'a') + "=" + std::string(5000, 'b')).IsMatched());
}

}  // namespace
