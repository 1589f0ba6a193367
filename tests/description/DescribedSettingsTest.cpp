// Described settings: setting lines and argument lines into PARAM_ARGUMENT.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "DescriptionFiles.h"
#include "DriverProbe.h"

using description_test::DriverProbe;
using description_test::Fixture;
using description_test::WriteCp866;
using Pelmar::PARAM_ARGUMENT;

namespace {

// The typeCode expected for an argument whose line has no "Type=" item at all, as the ItemCase
// table uses it.
const std::string kNoCode(1, '\xFF');

// The seven PARAM_ARGUMENT fields compared by ExpectFields; brace initialisers below list them in
// this order.
struct Fields {
    std::string typeCode, typeName, description, defaultValue, typeControl, data, name;
};

// EXPECT rather than ASSERT, so every mismatching field of one item is reported, not just the
// first.
void ExpectFields(const Fields& want, const PARAM_ARGUMENT& got)
{
    EXPECT_EQ(want.typeCode, got.typeCode);
    EXPECT_EQ(want.typeName, got.typeName);
    EXPECT_EQ(want.description, got.description);
    EXPECT_EQ(want.defaultValue, got.defaultValue);
    EXPECT_EQ(want.typeControl, got.typeControl);
    EXPECT_EQ(want.data, got.data);
    EXPECT_EQ(want.name, got.name);
}

// Copies the list so that results can be checked by index.
std::vector<PARAM_ARGUMENT> AsVector(const std::list<PARAM_ARGUMENT>& list)
{
    return std::vector<PARAM_ARGUMENT>(list.begin(), list.end());
}

}  // namespace

TEST(DescribedSettings, DeviceSettingsInKeyOrderWithEveryField)
{
    DriverProbe parser(Fixture("newdrv.ini"));
    parser.Load();
    std::list<PARAM_ARGUMENT> list;
    // 0 means the section "[OptionUSO modbus]" was found. The order of the three results follows
    // the model's key order, not the order of lines in the file.
    ASSERT_EQ(0, parser.GetChanelOptionUSODescription(list));
    std::vector<PARAM_ARGUMENT> got = AsVector(list);
    ASSERT_EQ(3u, got.size());  // keys 1, 10, 2 in byte order; a second line of key 2 is not read
    ExpectFields({"", "", "Адрес устройства", "1", "NUMBER", "MIN=1;MAX=247", "address"}, got[0]);
    ExpectFields({"", "", "Тайм-аут, мс", "1000", "EDIT", "", "timeout"}, got[1]);
    ExpectFields({"", "", "Режим", "0", "COMBOBOX", "Чтение,0;Запись,1", "mode"}, got[2]);
}

TEST(DescribedSettings, ChannelGetters)
{
    DriverProbe parser(Fixture("newdrv.ini"));
    parser.Load();

    std::list<PARAM_ARGUMENT> serial;
    ASSERT_EQ(0, parser.GetChanelSerialDescription(serial));
    ASSERT_EQ(1u, serial.size());
    // A setting line's "Type=" is not read.
    ExpectFields({"", "", "Скорость", "9600", "COMBOBOX", "9600,9600;19200,19200", "baud"}, serial.front());

    std::list<PARAM_ARGUMENT> udp, tcp;
    ASSERT_EQ(0, parser.GetChanelUDPDescription(udp));
    ASSERT_EQ(0, parser.GetChanelTCPDescription(tcp));
    ASSERT_EQ(1u, udp.size());
    ExpectFields({"", "", "Порт", "502", "NUMBER", "MIN=1;MAX=65535", "ip_port"}, udp.front());
    ASSERT_EQ(1u, tcp.size());
    ExpectFields({"", "", "Порт", "502", "NUMBER", "MIN=1;MAX=65535", "ip_port"}, tcp.front());

    std::list<PARAM_ARGUMENT> options;
    ASSERT_EQ(0, parser.GetOptionsChanelDescription(options));
    std::vector<PARAM_ARGUMENT> got = AsVector(options);
    ASSERT_EQ(2u, got.size());
    ExpectFields({"", "", "Повторы", "1", "CHECKBOX", "", "retries"}, got[0]);
    // A line holding only a name leaves every other field empty.
    ExpectFields({"", "", "", "", "", "", "plain"}, got[1]);
}

TEST(DescribedSettings, GettersAppendAndNeverClear)
{
    DriverProbe parser(Fixture("newdrv.ini"));
    parser.Load();
    // The list starts with one element of the caller's own. Each call appends the three device
    // settings, so 1+3+3 gives 7 elements, with the second "address" at index 1+3 = 4.
    std::list<PARAM_ARGUMENT> list(1);
    list.front().name = "caller's";
    parser.GetChanelOptionUSODescription(list);
    parser.GetChanelOptionUSODescription(list);
    std::vector<PARAM_ARGUMENT> got = AsVector(list);
    ASSERT_EQ(7u, got.size());
    EXPECT_EQ("caller's", got[0].name);
    EXPECT_EQ("address", got[1].name);
    EXPECT_EQ("address", got[4].name);
}

TEST(DescribedSettings, MissingSectionsAnswerMinusOne)
{
    // The file has only a serial channel section, so every other getter has no section to read.
    DriverProbe parser(
        WriteCp866("serial-only.ini", "[driver s]\ntype_USO=S\n[ChannelSerial s]\n1=baud,DefaultValue=(9600)\n"));
    parser.Load();
    std::list<PARAM_ARGUMENT> list;
    EXPECT_EQ(-1, parser.GetChanelUDPDescription(list));
    EXPECT_EQ(-1, parser.GetChanelTCPDescription(list));
    EXPECT_EQ(-1, parser.GetOptionsChanelDescription(list));
    EXPECT_EQ(-1, parser.GetChanelOptionUSODescription(list));
    // A getter that answers -1 adds nothing to the list.
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(0, parser.GetChanelSerialDescription(list));
    EXPECT_EQ(1u, list.size());

    std::string missing = "[Attach s 1]";
    // For a missing section the two getters differ: the setting getter answers 0 and the argument
    // getter answers -1, and neither adds an item.
    EXPECT_EQ(0, parser.GetSectionDesctiption(missing, list));
    EXPECT_EQ(-1, parser.GetArgumentsDescription(missing, list));
    EXPECT_EQ(1u, list.size());
}

// The item rules, on one line read both as a setting and as an argument.
// A setting never carries a type; an argument's type comes from "Type=".
struct ItemCase {
    const char* value;
    // Holds the expected fields for the setting reading; the argument reading reuses them with the
    // two type fields replaced.
    Fields setting;       // typeCode/typeName are always "" for a setting
    const char* argType;  // the argument's typeCode
    const char* argTypeName;
};

TEST(DescribedSettings, ItemRules)
{
    const std::string ff = kNoCode;
    // "a,Type=2" yields code "2" named "Цел16", while "a,Type=08" yields a code with an empty
    // name. An empty "Type=" yields an empty code, which differs from the kNoCode of a line with
    // no "Type=" at all.
    const ItemCase cases[] = {
        {"plain", {"", "", "", "", "", "", "plain"}, ff.c_str(), ""},
        {"", {"", "", "", "", "", "", ""}, ff.c_str(), ""},
        {"a,Type=19,TypeControl=NUMBER,Description=(Тариф),DefaultValue=(1),Data=(MIN=1;MAX=4)",
         {"", "", "Тариф", "1", "NUMBER", "MIN=1;MAX=4", "a"},
         "19",
         "Цел32 (без знака)"},
        {"a,Type=08", {"", "", "", "", "", "", "a"}, "08", ""},
        {"a,Type=", {"", "", "", "", "", "", "a"}, "", ""},
        {"a,Type=2", {"", "", "", "", "", "", "a"}, "2", "Цел16"},
        {"a,TypeControl=EDIT", {"", "", "", "", "EDIT", "", "a"}, ff.c_str(), ""},
        {"a,Description=(x,y),TypeControl=EDIT", {"", "", "x,y", "", "EDIT", "", "a"}, ff.c_str(), ""},
        // The first occurrence of a keyword counts, also inside another item.
        {"a,Description=(set Type=5),Type=3", {"", "", "set Type=5", "", "", "", "a"}, "5)", ""},
        {"a,Description=(Data=(x)),Data=(y)", {"", "", "Data=(x", "", "", "x", "a"}, ff.c_str(), ""},
        // Missing or misplaced parentheses.
        {"a,Description=(open", {"", "", "", "", "", "", "a"}, ff.c_str(), ""},
        {"a,Description=)x(y)", {"", "", "y", "", "", "", "a"}, ff.c_str(), ""},
        {"a,Description=text,DefaultValue=(5)", {"", "", "5", "5", "", "", "a"}, ff.c_str(), ""},
        {"a,Data=(", {"", "", "", "", "", "", "a"}, ff.c_str(), ""},
        {"a,DefaultValue=", {"", "", "", "", "", "", "a"}, ff.c_str(), ""},
        {"a,Description=", {"", "", "", "", "", "", "a"}, ff.c_str(), ""},
        {"a,TypeControl=", {"", "", "", "", "", "", "a"}, ff.c_str(), ""},
        {",TypeControl=EDIT", {"", "", "", "", "EDIT", "", ""}, ff.c_str(), ""},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.value);
        Pelmar::CDriverDescriptionParser parser;
        // The line is put straight into the model under key "1" of section "[S]", without Load, so
        // each case tests only the item rules.
        parser.sections["[S]"]["1"].push_back(c.value);
        std::string section = "[S]";

        std::list<PARAM_ARGUMENT> settings, arguments;
        ASSERT_EQ(0, parser.GetSectionDesctiption(section, settings));
        ASSERT_EQ(1u, settings.size());
        ExpectFields(c.setting, settings.front());

        ASSERT_EQ(0, parser.GetArgumentsDescription(section, arguments));
        ASSERT_EQ(1u, arguments.size());
        // The argument must equal the setting in every field except the type, so both readings
        // share one set of item rules.
        Fields argument = c.setting;
        argument.typeCode = c.argType;
        argument.typeName = c.argTypeName;
        ExpectFields(argument, arguments.front());
    }
}
