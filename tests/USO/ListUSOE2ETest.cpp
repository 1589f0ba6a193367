// listUSO end to end: the select of the template channel's device numbers.
#include <gtest/gtest.h>

#include <map>

#include "USOE2E.h"
#include "libui.h"

using namespace uso_test;
using kordal_test::CgiResult;
using kordal_test::RunCgi;

namespace {

std::string Select(int count)
{
    std::map<int, std::string> choices;
    for (int j = 1; j <= count; ++j) choices[j] = "УСО" + std::to_string(j);
    return ui_select("USO", 1, choices, "1", "0", "0", "0", "");
}

// The answer is the frame followed by the select and nothing else. template.ini
// has, for the driver mb/rtu, channel 1 on port 4 (1 device), channels 10 (2
// devices) and 2 (1 device) on port 3, channel 4 on TCP 10.0.0.1;502 and
// channel 5 on UDP 10.0.0.1;502;503 (1 device each); channel 6 on port 3 runs
// another driver.
TEST(ListUSO, ListsTheDevicesOfTheChannelOnThePort)
{
    struct Case {
        const char* query;
        int count;
    } cases[] = {
        // Mended: the first channel in section order, the one addUSO copies
        // from (channel 10 before channel 2).
        {"portID=3&ChanelSectionNum=1", 2},
        {"portID=4&ChanelSectionNum=1", 1},
        {"portID=10.0.0.1;502&ChanelSectionNum=1", 1},
        {"portID=10.0.0.1;502;503&ChanelSectionNum=1", 1},
        {"portID=10.0.0.1;503&ChanelSectionNum=1", 0},
        {"portID=3&ChanelSectionNum=6", 1},
        {"portID=9&ChanelSectionNum=1", 0},
        {"portID=&ChanelSectionNum=1", 0},
        {"portID=03&ChanelSectionNum=1", 0},
        {"portID=3&ChanelSectionNum=99", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        CgiResult r = RunCgi(Request(kListUSO, c.query, Fixture("template.ini")));
        ASSERT_TRUE(RanCleanly(r)) << c.query;
        EXPECT_EQ(Frame() + Select(c.count), r.out) << c.query;
        EXPECT_EQ(kordal_test::ToCp866(Fixture("template.ini")), r.files[kKordalIni]) << "listUSO writes nothing";
    }
}

// quan_USO that is no positive number gives no choices; a huge one stops at
// device 99999.
TEST(ListUSO, DeviceCountBounds)
{
    struct Case {
        const char* quan;
        int count;
    } cases[] = {{"0", 0}, {"-3", 0}, {"abc", 0}, {"", 0}, {" 3x", 3}, {"2147483647", 99999}, {"99999999999", 99999}};
    for (const Case& c : cases) {
        const std::string ini = "[Channel1 serial]\ncom_number=2\n[Options Channel1]\nquan_USO=" + std::string(c.quan) +
                                "\ntype_USO=mb\ntype_protocol=rtu\n";
        CgiResult r = RunCgi(Request(kListUSO, "portID=2&ChanelSectionNum=1", ini));
        ASSERT_TRUE(RanCleanly(r)) << c.quan;
        EXPECT_TRUE(r.out == Frame() + Select(c.count)) << c.quan;
    }
}

TEST(ListUSO, WithoutKordalIniTheSelectIsEmpty)
{
    CgiResult r = RunCgi(Request(kListUSO, "portID=2&ChanelSectionNum=1", ""));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ(Frame() + Select(0), r.out);
    EXPECT_EQ(0u, r.files.count(kKordalIni));
}

}  // namespace
