// Loading description files: the driver each Load form picks, its display
// text, argument counts and the key/value split.
#include <gtest/gtest.h>
#include <unistd.h>

#include <list>
#include <map>
#include <string>

#include "CIfaceDescriptionParser.h"
#include "DescriptionFiles.h"
#include "DriverProbe.h"
#include "TimeScale.h"

using description_test::DriverProbe;
using description_test::Fixture;
using description_test::WorkDir;
using description_test::WriteCp866;
using Pelmar::PARAM_ARGUMENT;
using Pelmar::PARAM_DESCRIPTION;

TEST(DriverDescriptionLoad, PerDriverFileGivesDriverAndCountsSections)
{
    DriverProbe parser(Fixture("newdrv.ini"));
    // Load answers the number of sections it put into the model.
    EXPECT_EQ(14, parser.Load());
    EXPECT_EQ("modbus", parser.Driver());
    EXPECT_TRUE(parser.NewFormat());
    EXPECT_EQ("Modbus RTU, ведущий", parser.GetDriverDescription());
    // Callers read the model directly as well.
    EXPECT_EQ("RTU", parser.sections["[driver modbus]"]["type_protocol"].front());
}

struct DriverPick {
    const char* text;    // the file (UTF-8)
    const char* driver;  // driverName after Load()
};

TEST(DriverDescriptionLoad, PerDriverFilePicksFirstDriverSectionByPattern)
{
    // The blank after "driver" may be missing, doubled or a tab; "Driver" in capitals does not
    // match. "[driver a]" wins over an earlier "[driver b]", so the pick follows the model's key
    // order, not the file order.
    const DriverPick cases[] = {
        {"[driverjoined]\nDescription=(x)\n", "joined"},
        {"[driver]\nk=v\n", ""},
        {"[driver b]\nk=v\n[driver a]\nk=v\n", "a"},
        {"[driver  two]\nk=v\n", "two"},
        {"[driver\tt]\nk=v\n", "t"},
        {"[Driver big]\nk=v\n", ""},
        {"[driver nokeys]\n[OptionUSO x]\nk=v\n", ""},  // a section without keys is not in the model
    };
    int n = 0;
    for (const DriverPick& c : cases) {
        SCOPED_TRACE(c.text);
        DriverProbe parser(WriteCp866("case" + std::to_string(n++) + ".ini", c.text));
        parser.Load();
        EXPECT_EQ(c.driver, parser.Driver());
    }
}

TEST(DriverDescriptionLoad, JoinedDriverSectionNamesTheOtherSections)
{
    DriverProbe parser(WriteCp866("joined.ini",
                                  "[driverx]\nDescription=(joined)\n"
                                  "[OptionUSO x]\n1=address,Description=(Адрес)\n"));
    // The joined header still names "x", so "[OptionUSO x]" is found while the description lookup
    // fails.
    EXPECT_EQ(2, parser.Load());
    EXPECT_EQ("", parser.GetDriverDescription());  // looked up in "[driver x]"
    std::list<PARAM_ARGUMENT> settings;
    EXPECT_EQ(0, parser.GetChanelOptionUSODescription(settings));
    ASSERT_EQ(1u, settings.size());
    EXPECT_EQ("address", settings.front().name);
}

TEST(DriverDescriptionLoad, EmptyDriverNameFindsSectionsWithEmptyName)
{
    // With an empty driver name, the other sections are looked up with a trailing blank, as in
    // "[OptionUSO ]".
    DriverProbe parser(WriteCp866("empty.ini", "[driver]\nk=v\n[OptionUSO ]\n1=a\n"));
    parser.Load();
    std::list<PARAM_ARGUMENT> settings;
    EXPECT_EQ(0, parser.GetChanelOptionUSODescription(settings));
    EXPECT_EQ(1u, settings.size());
}

struct OldPick {
    const char* typeUSO;
    const char* typeProtocol;
    const char* driver;
    const char* description;
};

TEST(DriverDescriptionLoad, OldFilePicksDriverByTypeAndProtocol)
{
    const OldPick cases[] = {
        {"CE301", "IEC", "ce301", "Счётчик СЕ301"},
        {"Other", "IEC", "other", "Другой счётчик"},  // ce301's second type_USO line is not matched
        {"Sp", "X", "spaced", ""},
        {"J", "J", "", ""},       // "[driverjoined]" needs a blank
        {"E", "E", "", ""},       // "[driver]" too
        {"NP", "", "", ""},       // no type_protocol: no match
        {"CE30", "IEC", "", ""},  // compared in length too
        {"ce301", "IEC", "", ""},
        {"", "", "", ""},
    };
    std::string path = Fixture("olddrv.ini");
    for (const OldPick& c : cases) {
        SCOPED_TRACE(std::string(c.typeUSO) + ";" + c.typeProtocol);
        DriverProbe parser(path);
        std::string typeUSO = c.typeUSO;
        // Load answers 9 for this file in every case, whether or not a driver matched; only the
        // picked driver differs.
        EXPECT_EQ(9, parser.Load(typeUSO, c.typeProtocol));
        // Type and protocol are compared exactly, with case and length counted, so "ce301" and
        // "CE30" pick nothing.
        EXPECT_EQ(c.driver, parser.Driver());
        EXPECT_FALSE(parser.NewFormat());
        EXPECT_EQ(c.description, parser.GetDriverDescription());
    }
}

TEST(DriverDescriptionLoad, MissingFileLeavesNoDriver)
{
    std::string path = WorkDir() + "/absent.ini";
    std::string typeUSO = "CE301";
    DriverProbe perDriver(path), old(path);
    // A missing file gives 0 sections for both forms of Load.
    EXPECT_EQ(0, perDriver.Load());
    EXPECT_EQ(0, old.Load(typeUSO, "IEC"));

    for (DriverProbe* parser : {&perDriver, &old}) {
        EXPECT_EQ("", parser->Driver());
        EXPECT_EQ("", parser->GetDriverDescription());
        // The caller's list element and map entry placed in advance must survive the failing
        // getters unchanged.
        std::list<PARAM_ARGUMENT> settings(1);
        EXPECT_EQ(-1, parser->GetChanelSerialDescription(settings));
        EXPECT_EQ(-1, parser->GetChanelUDPDescription(settings));
        EXPECT_EQ(-1, parser->GetChanelTCPDescription(settings));
        EXPECT_EQ(-1, parser->GetOptionsChanelDescription(settings));
        EXPECT_EQ(-1, parser->GetChanelOptionUSODescription(settings));
        EXPECT_EQ(1u, settings.size());

        std::map<std::pair<std::string, short>, PARAM_DESCRIPTION> params;
        params[std::make_pair("kept", 0)].description = "before";
        EXPECT_EQ(-1, parser->GetParamsDescriptions("Attach", params));
        ASSERT_EQ(1u, params.size());
        EXPECT_EQ("before", params.begin()->second.description);
    }
}

// The drivers directory itself, opened when type and protocol are empty.
TEST(DriverDescriptionLoad, DirectoryEndsAsAnUnopenableFile)
{
    // A reading loop that never ends fails the test instead of hanging it.
    alarm(static_cast<unsigned>(10 * kordal_test::TimeoutScale()));
    // The trailing "/" makes the path a directory, which Load must give up on and report as 0
    // sections.
    std::string dir = WorkDir() + "/";
    std::string empty;
    DriverProbe perDriver(dir), old(dir);
    EXPECT_EQ(0, perDriver.Load());
    EXPECT_EQ(0, old.Load(empty, ""));
    EXPECT_EQ("", perDriver.GetDriverDescription());
    alarm(0);
}

struct DisplayText {
    const char* line;  // the driver section's Description line
    const char* text;
};

TEST(DriverDescriptionText, TextBetweenFirstParentheses)
{
    // The text runs from the first "(" to the first ")" after it. When a ")" comes first, it is
    // skipped and the rest after "(" is taken. Without both parentheses the text is empty.
    const DisplayText cases[] = {
        {"Description=(Счётчик)", "Счётчик"},
        {"Description=()", ""},
        {"Description=(a(b)c)", "a(b"},  // the first ")" closes the text
        {"Description=x)y(z", "z"},      // ")" before "(": the rest after "("
        {"Description=x)y(", ""},
        {"Description=(open", ""},
        {"Description=close)", ""},
        {"Description=plain", ""},
        {"Description=", ""},
        {"Description=(Счётчик: модель)", ""},  // the colon starts a comment
        {"Description =(blank)", ""},           // another key
    };
    int n = 0;
    for (const DisplayText& c : cases) {
        SCOPED_TRACE(c.line);
        DriverProbe parser(
            WriteCp866("text" + std::to_string(n++) + ".ini", std::string("[driver d]\ntype_USO=T\n") + c.line + "\n"));
        parser.Load();
        ASSERT_EQ("d", parser.Driver());
        EXPECT_EQ(c.text, parser.GetDriverDescription());
    }
}

TEST(DriverDescriptionText, FirstDescriptionLineCounts)
{
    // A second line with the same key is kept in the model, but only the first is read.
    DriverProbe parser(WriteCp866("two.ini", "[driver d]\nDescription=(one)\nDescription=(two)\n"));
    parser.Load();
    EXPECT_EQ("one", parser.GetDriverDescription());
}

TEST(DriverDescriptionParser, ArgumentCountOfSignature)
{
    // The count is the number of commas plus one between the first "(" and the first ")" after it.
    // "()" counts as one argument; no "(" or no closing ")" gives 0. Example: "Name)(a,b)" skips
    // the early ")" and counts 2.
    const std::pair<const char*, int> cases[] = {
        {"Name", 0},      {"Name()", 1},        {"Name(a)", 1},    {"Name(a,b)", 2}, {"Name(,,)", 3}, {"Name(a,b", 0},
        {"Name)a,b(", 0}, {"Name(a),(b,c)", 1}, {"Name)(a,b)", 2}, {"", 0},          {"(", 0},        {"()", 1},
    };
    Pelmar::CDriverDescriptionParser parser;
    for (const auto& c : cases) {
        std::string signature = c.first;
        EXPECT_EQ(c.second, parser.GetParamArgumentCount(signature)) << c.first;
    }
}

TEST(DriverDescriptionParser, SplitKeyWordValue)
{
    struct Split {
        const char* line;
        int result;
        const char* key;
        const char* value;
    };
    // The split is made at the first "=", so "a=b=c" keeps "b=c" as the value. Without any "=" the
    // answer is -1 and key and value keep what they held.
    const Split cases[] = {
        {"key=value", 0, "key", "value"}, {"a=b=c", 0, "a", "b=c"}, {"=v", 0, "", "v"}, {"k=", 0, "k", ""},
        {"no equals", -1, "old", "old"},  {"", -1, "old", "old"},
    };
    Pelmar::CDriverDescriptionParser parser;
    for (const Split& c : cases) {
        std::string line = c.line, key = "old", value = "old";
        EXPECT_EQ(c.result, parser.SplitKeyWord_Value(line, key, value)) << c.line;
        EXPECT_EQ(c.key, key) << c.line;
        EXPECT_EQ(c.value, value) << c.line;
    }
}

TEST(DriverDescriptionParser, IfaceParserIsAStub)
{
    // Even a path that does not exist loads with 0.
    std::string path = "/nonexistent";
    Pelmar::CIfaceDescriptionParser parser(path);
    std::map<std::string, std::string> out;
    EXPECT_EQ(0, parser.Load());
    // Both overloads answer 0 and leave the output map empty.
    EXPECT_EQ(0, parser.GetDriverParamDescription("a", "b", out));
    EXPECT_EQ(0, parser.GetDriverParamDescription("a", 1, out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(parser.sections.empty());
}
