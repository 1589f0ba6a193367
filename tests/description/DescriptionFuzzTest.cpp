// Random description lines made of the items' own pieces: every operation
// must end without throwing or reading past a text, and its results must
// agree with one another.
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <random>
#include <string>

#include "DescriptionFiles.h"
#include "DriverProbe.h"

using description_test::DriverProbe;
using description_test::WorkDir;
using Pelmar::PARAM_ARGUMENT;
using Pelmar::PARAM_DESCRIPTION;

namespace {

// Keywords with and without "=", parentheses, commas, blanks, a high byte and Cyrillic text.
// Together they produce unbalanced and nested items and keywords hidden inside other items.
const char* const kPieces[] = {
    "(",
    ")",
    ",",
    "=",
    "Description=",
    ",Description",
    "Type=",
    "TypeControl=",
    "Unit=",
    "Group=",
    "Data=",
    "DefaultValue=",
    "x",
    "19",
    "\xFF",
    "Цел",
    " ",
    "MIN=1;MAX=",
    "()",
    ")(",
};

std::string RandomValue(std::mt19937& random)
{
    // Lengths start at 0, so empty values are drawn too.
    std::uniform_int_distribution<int> length(0, 12);
    std::uniform_int_distribution<size_t> piece(0, sizeof(kPieces) / sizeof(kPieces[0]) - 1);
    std::string value;
    for (int n = length(random); n > 0; --n) value += kPieces[piece(random)];
    return value;
}

void FillSection(DriverProbe& parser, const std::string& section, std::mt19937& random)
{
    std::uniform_int_distribution<int> lines(0, 4);
    // Keys count down from n to 1. When zero lines are drawn the section is never touched, so it
    // stays absent from the model and the getters meet a missing section.
    for (int n = lines(random); n > 0; --n) parser.sections[section][std::to_string(n)].push_back(RandomValue(random));
}

}  // namespace

TEST(DescriptionFuzz, RandomLinesNeverBreakTheParser)
{
    // A fixed seed makes any failing round repeat exactly.
    std::mt19937 random(20240601);
    const std::string absent = WorkDir() + "/absent.ini";
    for (int round = 0; round < 1500; ++round) {
        // Odd rounds use the two-argument Load matched on type_USO "t" and protocol "p"; even
        // rounds use the per-driver Load.
        bool oldFormat = round % 2 == 1;
        DriverProbe parser(absent);
        parser.sections["[driver f]"]["type_USO"].push_back("t");
        parser.sections["[driver f]"]["type_protocol"].push_back("p");
        parser.sections["[driver f]"]["Description"].push_back(RandomValue(random));
        for (const char* s : {"[Unit Dictionary]", "[Group f]", "[OptionUSO f]", "[ChannelSerial f]", "[ChannelUDP f]",
                              "[OptionChannel f]", "[Attach f]", "[Trend f]", "[Attach f 1]", "[Attach f 2]",
                              "[Trend f 1]", "[Trend f 3]"})
            FillSection(parser, s, random);

        // The file is absent, so Load picks the driver from the model filled above.
        std::string typeUSO = "t";
        if (oldFormat)
            parser.Load(typeUSO, "p");
        else
            parser.Load();
        ASSERT_EQ("f", parser.Driver());

        std::string description = parser.GetDriverDescription();
        // The display text is cut out of the Description line, so it can never be longer than that
        // line.
        EXPECT_LE(description.size(), parser.sections["[driver f]"]["Description"].front().size());

        std::list<PARAM_ARGUMENT> settings;
        parser.GetChanelSerialDescription(settings);
        parser.GetChanelUDPDescription(settings);
        parser.GetChanelTCPDescription(settings);
        parser.GetOptionsChanelDescription(settings);
        parser.GetChanelOptionUSODescription(settings);
        // However the items are jumbled, a setting carries no type and its name stops before the
        // first comma.
        for (const PARAM_ARGUMENT& s : settings) {
            EXPECT_TRUE(s.typeCode.empty());
            EXPECT_EQ(std::string::npos, s.name.find(','));
        }

        std::map<std::pair<std::string, short>, PARAM_DESCRIPTION> params;
        parser.GetParamsDescriptions("Attach", params);
        parser.GetParamsDescriptions("Trend", params);
        for (const auto& entry : params) {
            const PARAM_DESCRIPTION& d = entry.second;
            // Each map key must agree with its entry: the name matches, the signature begins with
            // the name, and the key's count equals the number of arguments read.
            EXPECT_EQ(entry.first.first, d.name);
            EXPECT_EQ(0u, d.signature.find(d.name));
            EXPECT_EQ(static_cast<size_t>(entry.first.second), d.arguments.size());
            if (oldFormat) {
                std::string signature = d.signature;
                // Only the old format is checked against the signature's own count.
                EXPECT_EQ(entry.first.second, parser.GetParamArgumentCount(signature));
            }
        }
    }
}
