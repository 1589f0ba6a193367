// Reading tag entries into their fields, and finding their descriptions.
#include <gtest/gtest.h>

#include <string>

#include "TagEntry.h"

using Kordal::ReadTagEntry;
using Kordal::TagEntry;

namespace {

struct EntryCase {
    const char* entry;
    const char* name;
    const char* base;
    int count;
    const char* koef;
    const char* sch;
    const char* per;
    const char* dep;
    const char* var;
    const char* start;
};

// name, base, count, koef, sch, per, dep, var, start
const EntryCase kEntries[] = {
    {"P(1,2),koef=3,per=<x>+start", "P(1,2)", "P", 2, "3", "", "x", "", "", "start"},
    {"P", "P", "P", 0, "", "", "", "", "", ""},
    {"P,koef=5", "P", "P", 0, "5", "", "", "", "", ""},
    {"P()", "P()", "P", 1, "", "", "", "", "", ""},
    {"", "", "", 0, "", "", "", "", "", ""},
    // The factor runs to the next ",", a "+" does not end it; the first one counts.
    {"P(1),koef=2+start", "P(1)", "P", 1, "2+start", "", "", "", "", "start"},
    {"P(1),koef=1,koef=2", "P(1)", "P", 1, "1", "", "", "", "", ""},
    {"P(1),koef=", "P(1)", "P", 1, "", "", "", "", "", ""},
    // koef= is looked for only after the name.
    {"koef=7(1)", "koef=7(1)", "koef=7", 1, "", "", "", "", "", ""},
    // Activators: lists joined by ";", values between "<" and ">".
    {"P(1),sch=a,sch=<b>", "P(1)", "P", 1, "", "a;b", "", "", "", ""},
    {"P(1),var=x;y", "P(1)", "P", 1, "", "", "", "", "x;y", ""},
    {"P(1),dep=4+per=5,var=<e>", "P(1)", "P", 1, "", "", "5", "4", "e", ""},
    {"P(var=1)", "P(var=1)", "P", 1, "", "", "", "", "1)", ""},
    // The name must be followed by "=" at once, but may end a longer word.
    {"P(1),period=5", "P(1)", "P", 1, "", "", "", "", "", ""},
    {"P(1),xsch=5", "P(1)", "P", 1, "", "5", "", "", "", ""},
    // The start flag: a separator, any white space, "start".
    {"P(1), start", "P(1)", "P", 1, "", "", "", "", "", "start"},
    {"P(1),\t\r\n start", "P(1)", "P", 1, "", "", "", "", "", "start"},
    {"P(1),starting", "P(1)", "P", 1, "", "", "", "", "", "start"},
    {"P(1)start", "P(1)", "P", 1, "", "", "", "", "", ""},
    {"P(1),,  ,start", "P(1)", "P", 1, "", "", "", "", "", "start"},
    {"P(+start)", "P(+start)", "P", 1, "", "", "", "", "", "start"},
    {"P(1),Start", "P(1)", "P", 1, "", "", "", "", "", ""},
    // Off the grammar: parentheses out of order, no closing one.
    {"a)b(c)", "a)", "a)", 0, "", "", "", "", "", ""},
    {"P(1,2", "P(1", "P", 0, "", "", "", "", "", ""},
    {"P(1,2,koef=3", "P(1", "P", 0, "3", "", "", "", "", ""},
    {")", ")", ")", 0, "", "", "", "", "", ""},
    {",", "", "", 0, "", "", "", "", "", ""},
};

TEST(ReadTagEntry, ReadsEveryField)
{
    for (const EntryCase& c : kEntries) {
        SCOPED_TRACE(c.entry);
        const TagEntry tag = ReadTagEntry("Смп1.Перо1", c.entry);
        EXPECT_EQ("Смп1.Перо1", tag.key);
        EXPECT_EQ(c.name, tag.name);
        EXPECT_EQ(c.base, tag.base);
        EXPECT_EQ(c.count, tag.argumentCount);
        EXPECT_EQ(c.koef, tag.koef);
        EXPECT_EQ(c.sch, tag.sch);
        EXPECT_EQ(c.per, tag.per);
        EXPECT_EQ(c.dep, tag.dep);
        EXPECT_EQ(c.var, tag.var);
        EXPECT_EQ(c.start, tag.start);
    }
}

// Long entries read at once, without a stack or a regular-expression limit
// cutting the result.
TEST(ReadTagEntry, LongEntriesAreReadWhole)
{
    const std::string blanks(200000, ' ');
    EXPECT_EQ("start", ReadTagEntry("k", "P(1)," + blanks + "start").start);
    EXPECT_EQ("", ReadTagEntry("k", "P(1)," + blanks + "stat").start);
    const std::string separators(200000, ',');
    EXPECT_EQ("start", ReadTagEntry("k", "P(1)" + separators + "start").start);
    const std::string koef(300000, '7');
    EXPECT_EQ(koef, ReadTagEntry("k", "P(1),koef=" + koef).koef);
    const std::string commas(100000, ',');
    EXPECT_EQ(100001, ReadTagEntry("k", "P(" + commas + ")").argumentCount);
}

TEST(TagKeys, CommentAndUnboundKeys)
{
    EXPECT_TRUE(Kordal::IsCommentKey(";ВА1"));
    EXPECT_FALSE(Kordal::IsCommentKey("ВА1;"));
    EXPECT_FALSE(Kordal::IsCommentKey(""));
    EXPECT_TRUE(Kordal::IsUnboundKey("Нет привязки3"));
    EXPECT_TRUE(Kordal::IsUnboundKey("Смп1.Перо1 Нет привязки"));
    EXPECT_FALSE(Kordal::IsUnboundKey("нет привязки3"));
}

// The description is found under (base, argument count).
TEST(FindTagDescription, LooksUpBaseAndArgumentCount)
{
    Kordal::TagDescriptions descriptions;
    Pelmar::PARAM_DESCRIPTION one, none;
    one.description = "one";
    none.description = "none";
    descriptions[std::make_pair(std::string("P"), short(1))] = one;
    descriptions[std::make_pair(std::string("P"), short(0))] = none;

    const Pelmar::PARAM_DESCRIPTION* d = Kordal::FindTagDescription(descriptions, ReadTagEntry("k", "P(x)"));
    ASSERT_NE(nullptr, d);
    EXPECT_EQ("one", d->description);
    d = Kordal::FindTagDescription(descriptions, ReadTagEntry("k", "P,koef=1"));
    ASSERT_NE(nullptr, d);
    EXPECT_EQ("none", d->description);
    EXPECT_EQ(nullptr, Kordal::FindTagDescription(descriptions, ReadTagEntry("k", "P(x,y)")));
    EXPECT_EQ(nullptr, Kordal::FindTagDescription(descriptions, ReadTagEntry("k", "p(x)")));
}

}  // namespace
