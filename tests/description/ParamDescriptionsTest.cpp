// Parameter descriptions of the operative (Attach) and archive (Trend) lists.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DescriptionFiles.h"
#include "DriverProbe.h"

using description_test::DriverProbe;
using description_test::Fixture;
using description_test::WriteCp866;
using Pelmar::PARAM_ARGUMENT;
using Pelmar::PARAM_DESCRIPTION;

namespace {

// Entries are told apart by name and argument count, so the same name with different counts gives
// separate entries.
typedef std::pair<std::string, short> Key;
typedef std::map<Key, PARAM_DESCRIPTION> Descriptions;

// The single 0xFF byte that the parser puts in a code field when a new-format line does not state
// that code; the old-format cases leave those fields empty instead.
const std::string kNoCode(1, '\xFF');
// These are the default group names for entries whose line names no group. Only the exact kind
// "Attach" gets kAttach: "attach" gets kTrend, as KindIsTakenAsWritten shows.
const std::string kAttach = "Оперативные";
const std::string kTrend = "Архивные";

// The eleven strings of a description, in order.
std::vector<std::string> Strings(const PARAM_DESCRIPTION& d)
{
    // The order matches the expected vectors in the tests, so reordering this list breaks every
    // Strings comparison.
    return {d.signature, d.name,      d.description, d.unitCode,  d.unitName, d.typeCode,
            d.typeName,  d.reserved1, d.reserved2,   d.groupCode, d.groupName};
}

// A pointer to a member lets one helper gather any string field from every argument, in argument
// order; &PARAM_ARGUMENT::name on Energy gives {"Tariff", "Channel"}.
std::vector<std::string> Args(const PARAM_DESCRIPTION& d, std::string PARAM_ARGUMENT::*field)
{
    std::vector<std::string> out;
    for (const PARAM_ARGUMENT& a : d.arguments) out.push_back(a.*field);
    return out;
}

// The entry under (name, count); an empty one when absent.
PARAM_DESCRIPTION At(const Descriptions& descriptions, const std::string& name, short count)
{
    // A missing key gives a default description (eleven empty strings and no arguments), and
    // nothing is inserted, so lookups never add keys that Keys would then report.
    auto found = descriptions.find(Key(name, count));
    return found == descriptions.end() ? PARAM_DESCRIPTION() : found->second;
}

std::set<Key> Keys(const Descriptions& descriptions)
{
    std::set<Key> keys;
    for (const auto& entry : descriptions) keys.insert(entry.first);
    return keys;
}

}  // namespace

// Both lists are added into one map. Each call returns 0 on success, and a key that is already
// present keeps its first entry.
TEST(ParamDescriptions, PerDriverAttachThenTrendIntoOneMap)
{
    DriverProbe parser(Fixture("newdrv.ini"));
    parser.Load();
    Descriptions d;
    ASSERT_EQ(0, parser.GetParamsDescriptions("Attach", d));
    ASSERT_EQ(0, parser.GetParamsDescriptions("Trend", d));

    // This line has no ",Description", so its whole text, items included, becomes the name in the
    // key.
    const std::string freq = "Freq,Unit=3,Type=2,Group=20";
    EXPECT_EQ((std::set<Key>{{"Archive", 0},
                             {"Counter", 1},
                             {"Current", 0},
                             {"Energy", 2},
                             {freq, 0},
                             {"Power", 0},
                             {"Status", 0},
                             {"Voltage", 1}}),
              Keys(d));

    // Units and groups from the dictionaries (first line of a code wins), types from the table.
    EXPECT_EQ((std::vector<std::string>{"Voltage(Phase)", "Voltage", "Напряжение фазы", "1", "В", "4", "Вещ32", "", "",
                                        "10", "Измерения"}),
              Strings(At(d, "Voltage", 1)));
    // Described by both lists: the Attach line wins, with its default group.
    EXPECT_EQ((std::vector<std::string>{"Current", "Current", "Ток", "2", "А", "4", "Вещ32", "", "", "-1", kAttach}),
              Strings(At(d, "Current", 0)));
    // Neither "Unit=" nor "Type=": one byte 0xFF each.
    EXPECT_EQ(
        (std::vector<std::string>{"Status", "Status", "Состояние", kNoCode, "", kNoCode, "", "", "", "-1", kAttach}),
        Strings(At(d, "Status", 0)));
    // Codes that no dictionary or table knows.
    EXPECT_EQ(
        (std::vector<std::string>{"Energy(Tariff,Channel)", "Energy", "Энергия", "9", "", "99", "", "", "", "77", ""}),
        Strings(At(d, "Energy", 2)));
    // No ",Description": the whole line is the signature, its items are still read.
    EXPECT_EQ((std::vector<std::string>{freq, freq, "", "3", "Гц", "2", "Цел16", "", "", "20", "Счётчики"}),
              Strings(At(d, freq, 0)));
    // Trend-only parameters take the archive default group.
    EXPECT_EQ(kTrend, At(d, "Archive", 0).groupName);
    EXPECT_EQ("Счётчики", At(d, "Counter", 1).groupName);

    // Arguments come from "[<kind> <driver> <key>]".
    const PARAM_DESCRIPTION energy = At(d, "Energy", 2);
    // The second argument states no type, so it gets kNoCode and an empty type name, default and
    // data, while its control is still EDIT.
    EXPECT_EQ((std::vector<std::string>{"Tariff", "Channel"}), Args(energy, &PARAM_ARGUMENT::name));
    EXPECT_EQ((std::vector<std::string>{"19", kNoCode}), Args(energy, &PARAM_ARGUMENT::typeCode));
    EXPECT_EQ((std::vector<std::string>{"Цел32 (без знака)", ""}), Args(energy, &PARAM_ARGUMENT::typeName));
    EXPECT_EQ((std::vector<std::string>{"NUMBER", "EDIT"}), Args(energy, &PARAM_ARGUMENT::typeControl));
    EXPECT_EQ((std::vector<std::string>{"Тариф", "Канал"}), Args(energy, &PARAM_ARGUMENT::description));
    EXPECT_EQ((std::vector<std::string>{"1", ""}), Args(energy, &PARAM_ARGUMENT::defaultValue));
    EXPECT_EQ((std::vector<std::string>{"MIN=1;MAX=4", ""}), Args(energy, &PARAM_ARGUMENT::data));
    // The data text is kept as one raw string and is not split at ';' or ','.
    EXPECT_EQ((std::vector<std::string>{"A,1;B,2;C,3"}), Args(At(d, "Voltage", 1), &PARAM_ARGUMENT::data));
    EXPECT_EQ((std::vector<std::string>{"Index"}), Args(At(d, "Counter", 1), &PARAM_ARGUMENT::name));
    // The signature shows an argument, but its section is missing: count 0.
    EXPECT_EQ("Power(Phase)", At(d, "Power", 0).signature);
    // The key count is 0 even though the signature lists Phase, so the count follows the argument
    // section that was found, not the parentheses.
    EXPECT_TRUE(At(d, "Power", 0).arguments.empty());
}

// The order is reversed: whatever is already in the map, whether the caller or an earlier call put
// it there, is kept.
TEST(ParamDescriptions, EarlierEntryIsNeverReplaced)
{
    DriverProbe parser(Fixture("newdrv.ini"));
    parser.Load();
    Descriptions d;
    // This entry is placed before any parsing, so Attach's "Current" line must not replace it.
    d[Key("Current", 0)].description = "caller's";
    ASSERT_EQ(0, parser.GetParamsDescriptions("Trend", d));
    ASSERT_EQ(0, parser.GetParamsDescriptions("Attach", d));
    EXPECT_EQ("caller's", At(d, "Current", 0).description);
    // Trend first this time: its line wins, with the archive default group.
    EXPECT_EQ("Напряжение в архиве", At(d, "Voltage", 1).description);
    EXPECT_EQ(kTrend, At(d, "Voltage", 1).groupName);
}

// The section kind is matched exactly as written, so "Attach" finds no "[attach k]" section.
TEST(ParamDescriptions, KindIsTakenAsWritten)
{
    DriverProbe parser(WriteCp866("kinds.ini",
                                  "[driver k]\ntype_USO=K\n"
                                  "[attach k]\n1=Lower,Description=(x)\n"));
    parser.Load();
    Descriptions d;
    // A failed lookup returns -1 and leaves the map empty.
    EXPECT_EQ(-1, parser.GetParamsDescriptions("Attach", d));
    EXPECT_TRUE(d.empty());
    ASSERT_EQ(0, parser.GetParamsDescriptions("attach", d));
    ASSERT_EQ(1u, d.size());
    EXPECT_EQ(kTrend, d.begin()->second.groupName);
}

// For an old-format file, the type and the second argument are given to Load. Arguments are made
// from the signature's parentheses, one per listed item.
TEST(ParamDescriptions, OldFileSignaturesWithSyntheticArguments)
{
    DriverProbe parser(Fixture("olddrv.ini"));
    std::string typeUSO = "CE301";
    parser.Load(typeUSO, "IEC");
    Descriptions d;
    ASSERT_EQ(0, parser.GetParamsDescriptions("Attach", d));
    ASSERT_EQ(0, parser.GetParamsDescriptions("Trend", d));

    // Old-format entries have no codes or names, so those strings stay empty rather than kNoCode.
    EXPECT_EQ((std::set<Key>{{"Archive", 1}, {"Broken", 0}, {"Energy", 2}, {"Status", 1}, {"Voltage", 0}}), Keys(d));
    // Key 1 of Attach wins over key 4 and over Trend's line of the same name and count.
    EXPECT_EQ((std::vector<std::string>{"Energy(a,b)", "Energy", "", "", "", "", "", "", "", "-1", kAttach}),
              Strings(At(d, "Energy", 2)));
    const PARAM_DESCRIPTION energy = At(d, "Energy", 2);
    EXPECT_EQ((std::vector<std::string>{"Аргумент 1", "Аргумент 2"}), Args(energy, &PARAM_ARGUMENT::description));
    EXPECT_EQ((std::vector<std::string>{"0", "0"}), Args(energy, &PARAM_ARGUMENT::typeCode));
    EXPECT_EQ((std::vector<std::string>{"Не задан", "Не задан"}), Args(energy, &PARAM_ARGUMENT::typeName));
    EXPECT_EQ((std::vector<std::string>{"EDIT", "EDIT"}), Args(energy, &PARAM_ARGUMENT::typeControl));
    EXPECT_EQ((std::vector<std::string>{"", ""}), Args(energy, &PARAM_ARGUMENT::name));
    EXPECT_EQ((std::vector<std::string>{"", ""}), Args(energy, &PARAM_ARGUMENT::defaultValue));
    EXPECT_EQ((std::vector<std::string>{"", ""}), Args(energy, &PARAM_ARGUMENT::data));

    // Empty parentheses still count as one argument.
    EXPECT_EQ(1u, At(d, "Status", 1).arguments.size());  // "Status()"
    EXPECT_TRUE(At(d, "Voltage", 0).arguments.empty());
    // Without ")" the signature is kept as written, and both the count and the arguments are zero.
    EXPECT_EQ("Broken(a,b", At(d, "Broken", 0).signature);  // no ")": no arguments
    EXPECT_EQ((std::vector<std::string>{"Archive(n)", "Archive", "", "", "", "", "", "", "", "-1", kTrend}),
              Strings(At(d, "Archive", 1)));
}

// Malformed per-driver parameter and dictionary lines.
struct LineCase {
    // The text after "Lnn=" in the Attach section.
    const char* line;
    Key key;
    // The expected Strings() result, in the same order.
    std::vector<std::string> strings;  // the eleven strings
};

// "A" has no ")" after "Description=(", so its text is empty, yet Unit=1 is still read and
// resolves to "В". "F" takes the text after the "(" that follows the ")": "y". "C" shows that
// empty Unit=, Type= and Group= stay empty and also drop the default group. "E" shows that
// "Descriptions=" is not read as a description. "H" gets group 5 with an empty name and no
// default.
TEST(ParamDescriptions, MalformedLines)
{
    const std::string ff = kNoCode;
    const LineCase cases[] = {
        {"A,Description=(open,Unit=1", {"A", 0}, {"A", "A", "", "1", "В", ff, "", "", "", "-1", kAttach}},
        {"B(x,Description=(d)", {"B", 0}, {"B(x", "B", "d", ff, "", ff, "", "", "", "-1", kAttach}},
        {"C,Description=(d),Unit=,Type=,Group=", {"C", 0}, {"C", "C", "d", "", "", "", "", "", "", "", ""}},
        {"D,Description", {"D", 0}, {"D", "D", "", ff, "", ff, "", "", "", "-1", kAttach}},
        {"E,Descriptions=(x)", {"E", 0}, {"E", "E", "", ff, "", ff, "", "", "", "-1", kAttach}},
        {"F,Description=)x(y),Unit=7", {"F", 0}, {"F", "F", "y", "7", "", ff, "", "", "", "-1", kAttach}},
        {"G,Description=(g),Unit=8", {"G", 0}, {"G", "G", "g", "8", "y", ff, "", "", "", "-1", kAttach}},
        {"H,Description=(h),Unit=9,Group=5", {"H", 0}, {"H", "H", "h", "9", "", ff, "", "", "", "5", ""}},
        {"", {"", 0}, {"", "", "", ff, "", ff, "", "", "", "-1", kAttach}},
    };
    // Unit 8 resolves to "y" and unit 7 to an empty name, as the G and F cases expect.
    std::string text =
        "[driver m]\ntype_USO=M\n"
        "[Unit Dictionary]\n"
        "1=1,Description=(В)\n"
        "2=7,Description=Гц\n"    // no parentheses: empty text
        "3=8,Description=)x(y\n"  // ")" first: the rest after "("
        "4=9,Description=(z\n"    // no ")": empty text
        "[Group m]\n"
        "1=5,Description=\n"
        "[Attach m]\n";
    // Each case gets a distinct key, L10 to L18, so every line is loaded.
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
        text += "L" + std::to_string(10 + i) + "=" + cases[i].line + "\n";

    DriverProbe parser(WriteCp866("malformed.ini", text));
    parser.Load();
    Descriptions d;
    ASSERT_EQ(0, parser.GetParamsDescriptions("Attach", d));
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        auto found = d.find(c.key);
        ASSERT_NE(d.end(), found);
        EXPECT_EQ(c.strings, Strings(found->second));
        // None of these lines has an argument section, so none has arguments.
        EXPECT_TRUE(found->second.arguments.empty());
    }
}

// A default description is all empty, and a copy carries both the strings and the arguments.
TEST(ParamDescriptions, CopiesCarryEveryField)
{
    PARAM_DESCRIPTION d;
    EXPECT_EQ(std::vector<std::string>(11), Strings(d));
    EXPECT_TRUE(d.arguments.empty());
    d.signature = "S(a)";
    d.groupName = "g";
    d.arguments.resize(2);
    d.arguments.back().name = "a";
    PARAM_DESCRIPTION copy(d);
    EXPECT_EQ(Strings(d), Strings(copy));
    ASSERT_EQ(2u, copy.arguments.size());
    EXPECT_EQ("a", copy.arguments.back().name);
}
