// serials.cgi end to end: the port table from /dev and kordal.ini.
#include <gtest/gtest.h>

#include "ChanelE2E.h"

using chanel_test::RanCleanly;
using chanel_test::Request;
using kordal_test::CgiResult;
using kordal_test::MatchesGolden;
using kordal_test::RunCgi;

namespace {

const char kSerials[] = "Kordal/chanel/serials.cgi";

// Present ports 1, 2 and 11 (ttyS0, ttyS1, ttyS10); kordal.ini adds the absent
// ports 5, 7 (two channels, one written "07") and 12, port 0 for a channel
// without com_number, and the ports of numbers at the limits of a 32-bit long.
// Port 2 is present and named in kordal.ini: not absent. The query is ignored.
TEST(ChanelSerialsList, ListsPresentAndAbsentPortsInNumberOrder)
{
    CgiResult r = RunCgi(Request(kSerials, "com=3&x=<y>", "kordal-serials.ini", {"ttyS10", "ttyS1", "ttyS0"}));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_TRUE(MatchesGolden("serials.html", r.out));
}

TEST(ChanelSerialsList, WithoutKordalIniListsThePresentPorts)
{
    CgiResult r = RunCgi(Request(kSerials, "", "", {"ttyS1", "ttyS0"}));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_TRUE(MatchesGolden("serials-devices-only.html", r.out));
}

TEST(ChanelSerialsList, WithoutDevicesListsThePortsOfKordalIniAsAbsent)
{
    CgiResult r = RunCgi(Request(kSerials, "", "kordal-serial.ini"));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_TRUE(MatchesGolden("serials-config-only.html", r.out));
}

}  // namespace
