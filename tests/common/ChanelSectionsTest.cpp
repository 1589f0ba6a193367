// The channel-section functions shared by the channel pages.
#include <gtest/gtest.h>

#include "ChanelSections.h"
#include "Ports.h"

using namespace Kordal;

namespace {

struct NameCase {
    const char* name;
    unsigned mask;
    bool matches;
    const char* number;
    Kind kind;
};

// Each case runs ParseChanelSection on a whole name; the accepted and rejected rows show the
// expected pattern: "[Channel", one to five digits kept as written, one blank, a lower-case
// "serial", "tcp" or "udp", then "]". The kind must also lie in the mask, so "[Channel1 serial]"
// fails under NETWORK, while "[Channel2 udp]" passes NETWORK but fails TCP.
TEST(ChanelSections, RecognisesChanelSectionNamesByWholeName)
{
    const NameCase cases[] = {
        {"[Channel1 serial]", ANY_KIND, true, "1", Kind::Serial},
        {"[Channel12345 tcp]", ANY_KIND, true, "12345", Kind::Tcp},
        {"[Channel007 udp]", ANY_KIND, true, "007", Kind::Udp},    // digits as written
        {"[Channel123456 tcp]", ANY_KIND, false, "", Kind::None},  // six digits
        {"[Channel1 Serial]", ANY_KIND, false, "", Kind::None},    // case matters
        {"[Channel1 rs485]", ANY_KIND, false, "", Kind::None},
        {"[Channel1serial]", ANY_KIND, false, "", Kind::None},  // no blank
        {"[Channel serial]", ANY_KIND, false, "", Kind::None},
        {"[Channel1 serial] ", ANY_KIND, false, "", Kind::None},  // whole name only
        {"x[Channel1 serial]", ANY_KIND, false, "", Kind::None},
        {"[Options Channel1]", ANY_KIND, false, "", Kind::None},
        {"[Channel1 serial]", NETWORK, false, "", Kind::None},  // kind outside the set
        {"[Channel2 udp]", NETWORK, true, "2", Kind::Udp},
        {"[Channel2 udp]", TCP, false, "", Kind::None},
    };
    for (const NameCase& c : cases) {
        // Fresh outputs for each case, so a value left by an earlier case cannot make a later
        // check pass.
        std::string number;
        Kind kind = Kind::None;
        EXPECT_EQ(c.matches, ParseChanelSection(c.name, c.mask, number, kind)) << c.name;
        // Outputs are compared only on a match; what ParseChanelSection leaves in number and kind
        // after a rejection is not checked.
        if (c.matches) {
            EXPECT_EQ(c.number, number) << c.name;
            EXPECT_EQ(c.kind, kind) << c.name;
        }
    }
}

// Unlike ParseChanelSection, SearchChanelSection finds the pattern anywhere inside the text, so
// "x" before and "y" after do not stop it.
TEST(ChanelSections, SearchFindsAChanelSectionNameInsideALongerName)
{
    std::string number;
    Kind kind = Kind::None;
    EXPECT_TRUE(SearchChanelSection("x[Channel3 serial]y", SERIAL, number, kind));
    EXPECT_EQ("3", number);
    EXPECT_EQ(Kind::Serial, kind);
    // The leftmost match of a kind in the set counts.
    EXPECT_TRUE(SearchChanelSection("[Channel1 serial][Channel2 udp]", NETWORK, number, kind));
    EXPECT_EQ("2", number);
    EXPECT_EQ(Kind::Udp, kind);
    // The only match here is serial, and NETWORK excludes it, so the search finds nothing.
    EXPECT_FALSE(SearchChanelSection("[Channel1 serial]", NETWORK, number, kind));
    // Searching does not help a six-digit number: a digit stands where the blank must follow the
    // fifth.
    EXPECT_FALSE(SearchChanelSection("[Channel123456 serial]", SERIAL, number, kind));
}

// Driver sections are "[Options Channel", one to five digits and "]", as a whole name; a USO part
// before "Channel" is not accepted here.
TEST(ChanelSections, RecognisesDriverSectionNames)
{
    std::string number;
    EXPECT_TRUE(ParseOptionsSection("[Options Channel42]", number));
    EXPECT_EQ("42", number);
    EXPECT_FALSE(ParseOptionsSection("[Options Channel123456]", number));
    EXPECT_FALSE(ParseOptionsSection("[Options USO1 Channel4]", number));
    EXPECT_FALSE(ParseOptionsSection("[Options Channel4] ", number));
}

// The owned names are the three channel kinds plus Options, Attach and Trend sections that tie a
// channel to an optional "USO" number. Each digit run is limited to five digits, "USO" needs
// digits and then a blank before "Channel", and nothing may come before the opening bracket or
// after the closing one.
TEST(ChanelSections, TellsChanelOwnedSectionsFromTheRest)
{
    const struct {
        const char* name;
        bool owned;
    } cases[] = {
        {"[Channel1 serial]", true},        {"[Channel02 udp]", true},
        {"[Options Channel7]", true},       {"[Options USO1 Channel7]", true},
        {"[Attach USO12 Channel3]", true},  {"[Trend USO99999 Channel99999]", true},
        {"[General Options]", false},       {"[Channel1 can]", false},
        {"[Options Channel123456]", false}, {"[Trend USO123456 Channel1]", false},
        {"[Attach USO1 Channel1] ", false}, {"[MODULE Options Channel1]", false},
        {"[Attach USO Channel1]", false},   {"[Options USO1Channel1]", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.owned, IsChanelOwnedSection(c.name)) << c.name;
}

TEST(ChanelSections, EnumeratesChanelSectionsInSectionOrderWithoutTouchingTheModel)
{
    // operator[] builds the model; five sections in all, three of them channel sections.
    SECTIONS model;
    model["[Channel2 tcp]"]["IP_port"] = {"1"};
    model["[Channel10 serial]"]["com_number"] = {"1"};
    model["[Channel1 udp]"]["IP_port_remote"] = {"1"};
    model["[Options Channel1]"]["type_USO"] = {"A"};
    model["[General Options]"]["quan_channels"] = {"3"};

    // Without a mask, all three channel sections come back; "[Options Channel1]" and "[General
    // Options]" are skipped.
    std::vector<ChanelSection> all = ChanelSections(model);
    ASSERT_EQ(3u, all.size());
    EXPECT_EQ("[Channel1 udp]", *all[0].name);
    // Names compare byte by byte: "[Channel10" sorts before "[Channel2" because '1' < '2', so
    // numbers are never compared by value.
    EXPECT_EQ("[Channel10 serial]", *all[1].name);  // byte order of the names
    EXPECT_EQ("[Channel2 tcp]", *all[2].name);
    // keys points at the model's own KEYS entry: the addresses are equal.
    EXPECT_EQ(&model["[Channel2 tcp]"], all[2].keys);

    // NETWORK keeps udp and tcp and drops serial. Name order still holds, so Channel1 udp comes
    // first and Channel2 tcp second.
    std::vector<ChanelSection> network = ChanelSections(model, NETWORK);
    ASSERT_EQ(2u, network.size());
    EXPECT_EQ("1", network[0].number);
    EXPECT_EQ(Kind::Tcp, network[1].kind);

    // Lookups never create sections or keys.
    EXPECT_EQ(nullptr, FindSection(model, "[Options Channel2]"));
    // An empty text comes back both for a missing section and for a missing key in a present
    // section.
    EXPECT_EQ("", FirstValue(model, "[Options Channel2]", "type_USO"));
    EXPECT_EQ("", FirstValue(model, "[Options Channel1]", "type_protocol"));
    // The size is still five, so none of the lookups above added a section. The next line's
    // operator[] touches only a section that already exists.
    EXPECT_EQ(5u, model.size());
    EXPECT_EQ(1u, model["[Options Channel1]"].size());
}

TEST(ChanelSections, ReadsPortKeysFirstValuesAndTellsEndpointsApart)
{
    KEYS udp;
    udp["IP_addr_remote"] = {"10.0.0.1", "10.0.0.9"};
    udp["IP_port_remote"] = {"23"};
    udp["IP_port_local"] = {""};  // an empty text is a value
    EXPECT_TRUE(HasPortKeys(Kind::Udp, &udp));
    Port p = PortOfSection(Kind::Udp, &udp);
    EXPECT_EQ("10.0.0.1;23;", PortId(p));
    EXPECT_EQ("10.0.0.123", PortRunTogether(p));

    KEYS noValues;
    noValues["IP_addr_remote"] = {"10.0.0.1"};
    noValues["IP_port"] = {};
    EXPECT_FALSE(HasPortKeys(Kind::Tcp, &noValues));
    EXPECT_EQ("10.0.0.1;", PortId(PortOfSection(Kind::Tcp, &noValues)));
    // A serial port needs com_number, which this section lacks; a null KEYS pointer counts as no
    // keys.
    EXPECT_FALSE(HasPortKeys(Kind::Serial, &noValues));
    EXPECT_FALSE(HasPortKeys(Kind::Tcp, nullptr));
}

TEST(ChanelSections, ComparesPortsKeyByKeyAndKindByKind)
{
    struct Case {
        Port a, b;
        bool same;
        const char* why;
    } cases[] = {
        {SerialPort("1"), SerialPort("1"), true, "equal com"},
        {SerialPort("01"), SerialPort("1"), false, "text, not number"},
        {TcpPort("10.0.0.1", "23"), TcpPort("10.0.0.1", "23"), true, "equal endpoint"},
        {TcpPort("10.0.0.1", "23"), TcpPort("10.0.0.12", "3"), false, "same run-together text"},
        {UdpPort("10.0.0.1", "23", "45"), TcpPort("10.0.0.1", "2345"), false, "kinds differ"},
        {UdpPort("10.0.0.1", "23", ""), TcpPort("10.0.0.1", "23"), false, "kinds differ, empty local port"},
        {UdpPort("10.0.0.7", "502", "503"), UdpPort("10.0.0.7", "502", "504"), false, "local ports differ"},
        {UdpPort("a", "1", "2"), UdpPort("a", "1", "2"), true, "equal udp"},
        {SerialPort(""), Port(), false, "no kind"},
    };
    // Each pair is compared in both orders, so SamePort must be symmetric for every case.
    for (const Case& c : cases) {
        EXPECT_EQ(c.same, SamePort(c.a, c.b)) << c.why;
        EXPECT_EQ(c.same, SamePort(c.b, c.a)) << c.why;
    }
    EXPECT_EQ(PortRunTogether(TcpPort("10.0.0.1", "23")), PortRunTogether(TcpPort("10.0.0.12", "3")));
}

// The expected values follow strtol-style reading: leading blanks are skipped, a sign is taken,
// digits stop at the first other byte, and no digits gives 0. Out-of-range values clamp to
// 2147483647 and -2147483648.
TEST(ChanelSections, ReadsComNumberAsThePagesDo)
{
    const struct {
        const char* value;
        long number;
    } cases[] = {{"3", 3},
                 {"03", 3},
                 {" 3x", 3},
                 {"+4", 4},
                 {"-2", -2},
                 {"x3", 0},
                 {"", 0},
                 {"99999999999", 2147483647L},
                 {"-99999999999", -2147483647L - 1}};
    for (const auto& c : cases) {
        // A fresh KEYS for each case, so com_number holds exactly one value.
        KEYS keys;
        keys["com_number"] = {c.value};
        EXPECT_EQ(c.number, ComNumber(&keys)) << c.value;
    }
    KEYS none;
    // A missing com_number key and a null pointer both read as 0.
    EXPECT_EQ(0, ComNumber(&none));
    EXPECT_EQ(0, ComNumber(nullptr));
}

TEST(ChanelSections, FindsAChanelsDriverByTheNumberAsWritten)
{
    SECTIONS model;
    // type_USO has two values; only the first, "A", goes into the key "A;P".
    model["[Options Channel2]"]["type_USO"] = {"A", "B"};
    model["[Options Channel2]"]["type_protocol"] = {"P"};
    model["[Options Channel3]"]["type_USO"] = {"A"};
    model["[Options Channel4]"]["type_USO"] = {""};
    model["[Options Channel4]"]["type_protocol"] = {""};

    // "untouched" shows that each failed lookup below leaves key as it was.
    std::string key = "untouched";
    EXPECT_TRUE(ChanelDriverKey(model, "2", key));
    EXPECT_EQ("A;P", key);
    key = "untouched";
    // The lookup uses the number as text, so "02" names "[Options Channel02]", which does not
    // exist.
    EXPECT_FALSE(ChanelDriverKey(model, "02", key));  // leading zeros find only "02"
    EXPECT_FALSE(ChanelDriverKey(model, "3", key));   // no type_protocol
    EXPECT_FALSE(ChanelDriverKey(model, "9", key));
    EXPECT_EQ("untouched", key);
    // Empty type_USO and type_protocol are still values, so the key is ";".
    EXPECT_TRUE(ChanelDriverKey(model, "4", key));  // empty texts are values
    EXPECT_EQ(";", key);

    // The loose form accepts a missing type_protocol as empty, giving "A;" for channel 3 where the
    // strict form failed.
    EXPECT_TRUE(ChanelDriverKeyLoose(model, "3", key));
    EXPECT_EQ("A;", key);
    EXPECT_FALSE(ChanelDriverKeyLoose(model, "9", key));
    // Still three sections: looking up "02" and "9" created nothing.
    EXPECT_EQ(3u, model.size());  // nothing created
}

TEST(ChanelSections, TakesOnlyTheThreeLowerCaseKindWords)
{
    // Only exact lower-case words are taken: upper case, a trailing blank, a combined "tcp|udp"
    // and the empty text all give Kind::None.
    EXPECT_EQ(Kind::Tcp, KindFromText("tcp"));
    EXPECT_EQ(Kind::None, KindFromText("TCP"));
    EXPECT_EQ(Kind::None, KindFromText("tcp "));
    EXPECT_EQ(Kind::None, KindFromText("tcp|udp"));
    EXPECT_EQ(Kind::None, KindFromText(""));

    // A request's unknown kind selects no channel section at all.
    SECTIONS model;
    model["[Channel1 tcp]"]["IP_port"] = {"1"};
    // MaskOf(Kind::None) selects no channel section at all, rather than every kind.
    EXPECT_TRUE(ChanelSections(model, MaskOf(KindFromText("TCP"))).empty());
    EXPECT_EQ(1u, ChanelSections(model, MaskOf(KindFromText("tcp"))).size());
}

}  // namespace
