// kordal.ini value functions: prefixed values, argument lists, activators.
#include "CPelmar.h"

#include <gtest/gtest.h>

using Pelmar::CPelmar;

namespace {

const char ATTACH[] = "[Attach USO1 Channel3]";

// Builds a list in the order of the literals given, so expected values compare element by element
// against the model's value lists.
std::list<std::string> Values(std::initializer_list<const char*> v)
{
    return std::list<std::string>(v.begin(), v.end());
}

// A fresh model with one section whose key "АВ1" holds two values; each case calls it anew because
// the functions under test change the model in place.
CPelmar TwoTags()
{
    CPelmar model;
    model.sections[ATTACH]["АВ1"] = Values({"Давление(1),koef=1", "Температура(2),koef=2"});
    return model;
}

}  // namespace

TEST(KorDalValues, SetReplacesTheFirstPrefixedValueOrAppends)
{
    struct Case {
        const char* prefix;
        std::list<std::string> expected;
    };
    // The prefix is matched at the start of each value and the first match wins: "Давление(" takes
    // the first value and "Темп" the second. The empty prefix begins every string, so it also
    // takes the first. "Расход(" matches nothing, and neither does a prefix longer than the value
    // it starts like, so in both of these cases "NEW" is appended at the end.
    const Case cases[] = {
        {"Давление(", Values({"NEW", "Температура(2),koef=2"})},
        {"Темп", Values({"Давление(1),koef=1", "NEW"})},
        {"", Values({"NEW", "Температура(2),koef=2"})},
        {"Расход(", Values({"Давление(1),koef=1", "Температура(2),koef=2", "NEW"})},
        {"Давление(1),koef=1 and more", Values({"Давление(1),koef=1", "Температура(2),koef=2", "NEW"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        CPelmar model = TwoTags();
        EXPECT_EQ(0, model.SetValueKorDalIni(ATTACH, "АВ1", c.prefix, "NEW"));
        EXPECT_EQ(c.expected, model.sections[ATTACH]["АВ1"]);
    }

    // With no section and no key there is nothing to match, so the value is created as the only
    // one of a new key in a new section.
    CPelmar empty;
    EXPECT_EQ(0, empty.SetValueKorDalIni("[Options USO1 Channel3]", "addr", "x", "1"));
    EXPECT_EQ(Values({"1"}), empty.sections["[Options USO1 Channel3]"]["addr"]);
}

TEST(KorDalValues, GetFindsTheFirstPrefixedValue)
{
    CPelmar model = TwoTags();
    std::string value = "old";
    // The prefix "Темп" passes over the first value and returns the second one whole, not just the
    // part after the prefix.
    EXPECT_EQ(0, model.GetValueKorDalIni(ATTACH, "АВ1", "Темп", value));
    EXPECT_EQ("Температура(2),koef=2", value);
    EXPECT_EQ(0, model.GetValueKorDalIni(ATTACH, "АВ1", "", value));
    EXPECT_EQ("Давление(1),koef=1", value);
    // Reset so that the next check shows a prefix that matches nothing leaves the output
    // untouched, while still returning 0.
    value = "old";
    EXPECT_EQ(0, model.GetValueKorDalIni(ATTACH, "АВ1", "Расход", value));
    EXPECT_EQ("old", value);
    // Only a missing key or section gives 255; a present key without a matching value is not an
    // error.
    EXPECT_EQ(255, model.GetValueKorDalIni(ATTACH, "АВ2", "", value));
    EXPECT_EQ(255, model.GetValueKorDalIni("[Missing]", "АВ1", "", value));
    // The lookups of "АВ2" and "[Missing]" must not have inserted sections through the map's
    // operator[].
    EXPECT_EQ(1u, model.sections.size());
}

TEST(KorDalValues, RemoveTakesOneValueThenTheKeyThenTheSection)
{
    CPelmar model = TwoTags();
    model.sections[ATTACH]["АВ2"] = Values({"Уровень(5)"});
    // A prefix matching nothing removes nothing and still returns 0.
    EXPECT_EQ(0, model.RemoveValueKorDalIni(ATTACH, "АВ1", "Расход"));
    EXPECT_EQ(2u, model.sections[ATTACH]["АВ1"].size());
    EXPECT_EQ(0, model.RemoveValueKorDalIni(ATTACH, "АВ1", "Темп"));
    EXPECT_EQ(Values({"Давление(1),koef=1"}), model.sections[ATTACH]["АВ1"]);
    // The empty prefix matches the remaining value; removing a key's last value removes the key.
    EXPECT_EQ(0, model.RemoveValueKorDalIni(ATTACH, "АВ1", ""));
    EXPECT_EQ(0u, model.sections[ATTACH].count("АВ1"));
    // Removing the last key of a section removes the section as well, which leaves the model
    // empty.
    EXPECT_EQ(0, model.RemoveValueKorDalIni(ATTACH, "АВ2", "Уровень"));
    EXPECT_EQ(0u, model.sections.count(ATTACH));
    EXPECT_EQ(0, model.RemoveValueKorDalIni("[Missing]", "k", ""));
    EXPECT_TRUE(model.sections.empty());
}

TEST(KorDalValues, ArgumentValues)
{
    struct Case {
        std::string text;
        int rc;
        std::vector<std::string> pieces;
    };
    // 300 bytes, over the 255-byte limit that the cases below expect a piece to be cut to.
    const std::string longPiece(300, 'a');
    // Pieces are the text between the first "(" and the next ")", split at commas with blanks
    // kept. Empty parentheses give one empty piece, a trailing comma gives an empty last piece,
    // and only the first group counts. A 255-byte piece comes back whole, while the 300-byte piece
    // is cut to 255 and nothing after it is returned. A ")" before "(", an unclosed "(" or no "("
    // gives -1 and adds nothing.
    const Case cases[] = {
        {"Давление(a,b)", 0, {"a", "b"}},
        {"P(a, b)", 0, {"a", " b"}},
        {"P()", 0, {""}},
        {"P(a,)", 0, {"a", ""}},
        {"P(a,b)+Q(c)", 0, {"a", "b"}},
        {"P(" + std::string(255, 'z') + ",b)", 0, {std::string(255, 'z'), "b"}},
        {"P(x," + longPiece + ",b)", 0, {"x", std::string(255, 'a')}},
        {"P) and (", -1, {}},
        {"P(a", -1, {}},
        {"P", -1, {}},
    };
    CPelmar model;
    for (const Case& c : cases) {
        // Cut to 20 characters so the long cases do not flood the trace.
        SCOPED_TRACE(c.text.substr(0, 20));
        // Preloaded so the check shows pieces are appended after existing elements, and that a
        // failure appends nothing.
        std::vector<std::string> values{"kept"};
        EXPECT_EQ(c.rc, model.GetArgumentValuesKorDalIni(c.text, values));
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(expected, values);
    }
}

TEST(KorDalValues, Activators)
{
    struct Case {
        const char* text;
        const char* sch;
        const char* per;
        const char* dep;
        const char* var;
    };
    // The expected outputs: the angle brackets around "<A1>" and "<Д1>" are dropped, repeated
    // activators of one kind are joined with ";" (also across "+"), and a backslash ends a value.
    // A text with no activators, like "koef=2", gives all four outputs empty, as does an activator
    // with nothing after its "=".
    const Case cases[] = {
        {"Давление(1),koef=1.5,sch=<A1>,per=10,var=X+var=Y", "A1", "10", "", "X;Y"},
        {"P(1),sch=1,sch=2", "1;2", "", "", ""},
        {"P(1),per=<>", "", "<", "", ""},
        {"P(1),dep=<Д1>+xvar=Z", "", "", "Д1", "Z"},
        {"P(1),var=a\\b", "", "", "", "a"},
        {"P(1),koef=2", "", "", "", ""},
        {"P(1),sch=", "", "", "", ""},
    };
    CPelmar model;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each output starts as "old", so every case proves that all four are overwritten, with
        // empty strings where nothing is found.
        std::string sch = "old", per = "old", dep = "old", var = "old";
        EXPECT_EQ(0, model.GetActivatorsKorDalIni(c.text, sch, per, dep, var));
        EXPECT_EQ(c.sch, sch);
        EXPECT_EQ(c.per, per);
        EXPECT_EQ(c.dep, dep);
        EXPECT_EQ(c.var, var);
    }
}

TEST(KorDalValues, ClearModulesRemovesSectionsNamingModule)
{
    CPelmar model;
    // Only the upper-case "MODULE" counts, at any place in the name: "[MODULE 1]" and "[Options
    // MODULE]" go, while "[Module 2]" stays.
    for (const char* name : {"[MODULE 1]", "[Options MODULE]", "[Module 2]", "[General Options]"})
        model.sections[name]["k"] = Values({"1"});
    model.ClearModules();
    std::vector<std::string> left;
    for (const auto& s : model.sections) left.push_back(s.first);
    // The sections that are left come in byte order, so "[General Options]" ('G') precedes
    // "[Module 2]" ('M').
    EXPECT_EQ((std::vector<std::string>{"[General Options]", "[Module 2]"}), left);
}
