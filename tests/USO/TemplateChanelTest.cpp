// The template channel of listUSO and addUSO: which port ids name which kind
// of channel, and which channel on the port is taken.
#include <gtest/gtest.h>

#include "TemplateChanel.h"

using namespace Kordal;

namespace {

TEST(TemplateChanel, PortIdFormsNameOneKind)
{
    // A port id's shape picks its kind: digits only give SERIAL (leading zeros allowed, six digits
    // or a leading space give none), one ";" gives TCP and two or more give UDP, whatever lies
    // between them.
    struct Case {
        const char* id;
        // Expected kind for the id, with 0 when the id names no kind.
        unsigned kinds;
    } cases[] = {
        {"3", SERIAL},         {"00003", SERIAL}, {"123456", 0},  {"", 0},     {"a", 0},         {"-3", 0},
        {"10.0.0.1;502", TCP}, {";", TCP},        {"a;b;c", UDP}, {";;", UDP}, {"a;b;c;d", UDP}, {" 3", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.kinds, PortIdKinds(c.id)) << c.id;
}

// Builds the configuration these searches read: channels 2, 10 and 1 on serial port 3 (channel 1
// with driver "other"), TCP channel 4, UDP channel 5, and serial channel 6 whose com_number is
// text shaped like a TCP id.
SECTIONS Config()
{
    SECTIONS s;
    s["[Channel2 serial]"]["com_number"] = {"3"};
    s["[Options Channel2]"]["type_USO"] = {"mb"};
    s["[Options Channel2]"]["type_protocol"] = {"rtu"};
    s["[Channel10 serial]"]["com_number"] = {"3"};
    s["[Options Channel10]"]["type_USO"] = {"mb"};
    s["[Options Channel10]"]["type_protocol"] = {"rtu"};
    s["[Channel1 serial]"]["com_number"] = {"3"};
    s["[Options Channel1]"]["type_USO"] = {"other"};
    s["[Options Channel1]"]["type_protocol"] = {"rtu"};
    s["[Channel4 tcp]"]["IP_addr_remote"] = {"10.0.0.1"};
    s["[Channel4 tcp]"]["IP_port"] = {"502"};
    s["[Options Channel4]"]["type_USO"] = {"mb"};
    s["[Options Channel4]"]["type_protocol"] = {"rtu"};
    s["[Channel5 udp]"]["IP_addr_remote"] = {"10.0.0.1"};
    s["[Channel5 udp]"]["IP_port_remote"] = {"502"};
    s["[Channel5 udp]"]["IP_port_local"] = {"503"};
    s["[Options Channel5]"]["type_USO"] = {"mb"};
    s["[Options Channel5]"]["type_protocol"] = {"rtu"};
    s["[Channel6 serial]"]["com_number"] = {"10.0.0.1;502"};
    s["[Options Channel6]"]["type_USO"] = {"mb"};
    s["[Options Channel6]"]["type_protocol"] = {"rtu"};
    return s;
}

// The first channel in section order (10 before 2) on the port with the
// driver; a channel with another driver is passed over; the mask limits kinds.
TEST(TemplateChanel, TakesTheFirstChannelOnThePortWithTheDriver)
{
    const SECTIONS s = Config();
    std::string n;
    // Section names sort byte-wise: "[Channel1 serial]" comes first but has driver "other", and
    // "[Channel10 serial]" sorts before "[Channel2 serial]", so 10 is taken.
    ASSERT_TRUE(FindTemplateChanel(s, "3", "mb", "rtu", ANY_KIND, n));
    EXPECT_EQ("10", n);
    ASSERT_TRUE(FindTemplateChanel(s, "3", "other", "rtu", ANY_KIND, n));
    EXPECT_EQ("1", n);
    // The protocol is matched with case: "RTU" does not match "rtu".
    EXPECT_FALSE(FindTemplateChanel(s, "3", "mb", "RTU", ANY_KIND, n));
    ASSERT_TRUE(FindTemplateChanel(s, "10.0.0.1;502", "mb", "rtu", TCP, n));
    EXPECT_EQ("4", n);
    ASSERT_TRUE(FindTemplateChanel(s, "10.0.0.1;502", "mb", "rtu", ANY_KIND, n));
    EXPECT_EQ("4", n);
    ASSERT_TRUE(FindTemplateChanel(s, "10.0.0.1;502", "mb", "rtu", SERIAL, n));
    EXPECT_EQ("6", n);
    ASSERT_TRUE(FindTemplateChanel(s, "10.0.0.1;502;503", "mb", "rtu", UDP, n));
    EXPECT_EQ("5", n);
    // A UDP-shaped id under a TCP-only mask finds no channel.
    EXPECT_FALSE(FindTemplateChanel(s, "10.0.0.1;502;503", "mb", "rtu", TCP, n));
    // A mask of 0 allows no kind, so nothing is found.
    EXPECT_FALSE(FindTemplateChanel(s, "3", "mb", "rtu", 0, n));
}

}  // namespace
