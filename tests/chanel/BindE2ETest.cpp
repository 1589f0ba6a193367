// The bind CGI end to end: binding a driver, unbinding drivers, moving a
// channel and saving an endpoint, each response and the resulting kordal.ini
// compared to the byte.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ChanelActions.h"

using namespace chanel_test;
using kordal_test::CgiResult;
using kordal_test::CgiRun;
using kordal_test::RunCgi;
using kordal_test::ToCp866;

namespace {

const char kBind[] = "Kordal/chanel/bind.cgi";
const std::string kDashes(58, '-');

// A bind CGI request; the driver Modbus;RTU has a description file behind its
// per-driver link.
CgiRun BindRun(const std::string& query, const std::string& kordalIni)
{
    CgiRun run = Action(kBind, query, kordalIni);
    run.rawFiles["/plx/guicfg/kordal/drivers/ModbusRTU"] = ToCp866(Fixture("drivers/described.ini"));
    return run;
}

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    size_t at = text.find(from);
    EXPECT_NE(std::string::npos, at) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The old names of the kept channels in an unbind response: the first line of
// each block, blocks ending in the line of dashes.
std::string KeptNames(const std::string& out)
{
    std::istringstream in(out.substr(Frame().size()));
    std::string line, names;
    bool first = true;
    while (std::getline(in, line)) {
        if (first) names += line + "\n";
        first = line == kDashes;
    }
    return names;
}

// ---- Binding -------------------------------------------------------------

const char kSerialDefaults[] = "com_databits=8\ncom_number=2\ncom_parity=not\ncom_stopbits=1\ndata_flow=HD\n";

// The fixed keys of each kind, then the settings of the driver's description
// (a described com_baud and timeout replace the fixed ones; a setting without
// default value writes no line); quan_channels counts the channel sections.
TEST(BindChannel, CreatesTheChannelWithTheDefaultsOfItsKind)
{
    const std::string twoChannels = "[Channel1 serial]\ncom_number=1\n[Channel2 tcp]\nIP_port=1\n";
    struct Case {
        std::string kordalIni;
        std::string query;
        std::string expected;
    };
    const Case cases[] = {
        {"", "ChanelType=serial&com=2&type_USO=DCON&type_protocol=ASCII",
         "[Channel1 serial]\ncom_baud=9600\n" + std::string(kSerialDefaults) +
             "[General Options]\nquan_channels=1\n"
             "[Options Channel1]\nquan_retry=3\nsendpause=0\ntime_busy=0\ntime_reconnect=0\ntimeout=500\n"
             "type_USO=DCON\ntype_protocol=ASCII\n"},
        {"", "ChanelType=serial&com=2&type_USO=Modbus&type_protocol=RTU",
         "[Channel1 serial]\ncom_baud=19200\n" + std::string(kSerialDefaults) + "rts_delay=5\n" +
             "[General Options]\nquan_channels=1\n"
             "[Options Channel1]\nmodbus_mode=RTU\nquan_retry=3\nsendpause=0\ntime_busy=0\ntime_reconnect=0\n"
             "timeout=1000\ntype_USO=Modbus\ntype_protocol=RTU\n"},
        {"[General Options]\nquan_channels=9\nwork_mode=1\n" + twoChannels,
         "ChanelType=tcp&IP_addr_remote=10.0.0.5&IP_port_remote=502&IP_port_local=&type_USO=DCON&type_protocol=ASCII",
         twoChannels + "[Channel3 tcp]\nIP_addr_remote=10.0.0.5\nIP_port=502\n"
                       "[General Options]\nquan_channels=3\nwork_mode=1\n"
                       "[Options Channel3]\ntype_USO=DCON\ntype_protocol=ASCII\n"},
        {twoChannels, "ChanelType=tcp&IP_addr_remote=10.0.0.5&IP_port_remote=502&type_USO=Modbus&type_protocol=RTU",
         twoChannels + "[Channel3 tcp]\nIP_addr_remote=10.0.0.5\nIP_port=502\nanswer_wait=3000\n"
                       "[General Options]\nquan_channels=3\n"
                       "[Options Channel3]\nmodbus_mode=RTU\ntimeout=1000\ntype_USO=Modbus\ntype_protocol=RTU\n"},
        {"",
         "ChanelType=udp&IP_addr_remote=10.0.0.5&IP_port_remote=502&IP_port_local=503&type_USO=Modbus"
         "&type_protocol=RTU",
         "[Channel1 udp]\nIP_addr_remote=10.0.0.5\nIP_port_local=503\nIP_port_remote=502\nanswer_wait=3000\n"
         "[General Options]\nquan_channels=1\n"
         "[Options Channel1]\nmodbus_mode=RTU\ntimeout=1000\ntype_USO=Modbus\ntype_protocol=RTU\n"},
    };
    for (const Case& c : cases) {
        CgiResult r = RunCgi(BindRun("mode=bind&" + c.query, c.kordalIni));
        ASSERT_TRUE(RanCleanly(r));
        EXPECT_EQ(Frame(), r.out) << c.query;
        EXPECT_EQ(c.expected, KordalAfter(r)) << c.query;
    }
}

// The driver name forms the description's path: a name with "/" opens no
// file outside the drivers directory, and only a regular file is opened (a
// named pipe would never give an end of file).
TEST(BindChannel, OpensOnlyARegularFileInTheDriversDirectory)
{
    const std::string bound =
        "[Channel1 serial]\ncom_baud=9600\n" + std::string(kSerialDefaults) +
        "[General Options]\nquan_channels=1\n"
        "[Options Channel1]\nquan_retry=3\nsendpause=0\ntime_busy=0\ntime_reconnect=0\ntimeout=500\n";

    CgiRun outside = BindRun("mode=bind&ChanelType=serial&com=2&type_USO=../../../other/Ev&type_protocol=il", "");
    outside.rawFiles["/plx/other/Evil"] =
        "[driver evil]\ntype_USO=E\n[ChannelSerial evil]\n1=injected,DefaultValue=(1)\n";
    CgiResult r = RunCgi(outside);
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ(bound + "type_USO=../../../other/Ev\ntype_protocol=il\n", KordalAfter(r));

    CgiRun pipe = AfterSetup(BindRun("mode=bind&ChanelType=serial&com=2&type_USO=Fifo&type_protocol=Drv", ""),
                             "mkfifo /plx/guicfg/kordal/drivers/FifoDrv");
    r = RunCgi(pipe);
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ(bound + "type_USO=Fifo\ntype_protocol=Drv\n", KordalAfter(r));
}

// Requests that must change nothing: a channel kind other than the three
// words (it would form the section name or the pattern), a mode that is not
// exactly one of the four, a new channel number past 99999. kordal.ini keeps
// its bytes, comments included, and a change that stored nothing says so.
TEST(BindActions, RefuseUnknownKindsAndNumbersOutOfBoundsWithoutSaving)
{
    const std::string ports = Fixture("bind-ports.ini");
    const std::string last = "; last\n[Channel99999 serial]\ncom_number=1\n";
    const std::string move =
        "&IP_addr_remote=10.0.0.1&IP_port_remote=502&IP_port_local=&com=2&type_USO=A&type_protocol=P"
        "&ChanelType_new=tcp&IP_addr_remote_new=9&IP_port_remote_new=9&com_new=9";
    struct Case {
        std::string kordalIni;
        std::string query;
        bool refused;  // answered with an error; else with the frame alone (no mode: no change)
    };
    const Case cases[] = {
        {ports, "mode=bind&ChanelType=Serial" + move, true},
        {ports, "mode=bind&ChanelType=" + move, true},
        {ports, "mode=bind&ChanelType=tcp|udp" + move, true},
        {ports, "mode=changeport&ChanelType=.*" + move, true},
        {ports, "mode=changeport&ChanelType=(tcp|udp)" + move, true},
        {ports, "mode=save&ChanelType=(tcp|udp)" + move, true},
        {ports, "mode=save&ChanelType=%3Cb%3E" + move, true},
        {ports, "mode=Bind&ChanelType=serial" + move, false},
        {ports, "ChanelType=serial" + move, false},
        {last, "mode=bind&ChanelType=serial" + move, true},
    };
    for (const Case& c : cases) {
        CgiResult r = RunCgi(BindRun(c.query, c.kordalIni));
        if (c.refused)
            EXPECT_TRUE(kordal_test::AnsweredRefused(r)) << c.query;
        else
            EXPECT_EQ(Frame(), r.out) << c.query;
        EXPECT_EQ(ToCp866(c.kordalIni), r.files[kKordalIni]) << c.query;
    }
}

// A kordal.ini that is there but cannot be read is neither changed nor
// replaced, in every mode.
TEST(BindActions, LeaveAnUnreadableKordalIniAlone)
{
    const char* const queries[] = {
        "mode=bind&ChanelType=serial&com=1&type_USO=A&type_protocol=P",
        "mode=unbind&ChanelType=serial&com=1&type_USO1=A&type_protocol1=P",
        "mode=changeport&ChanelType=serial&com=1&com_new=2&type_USO=A&type_protocol=P",
        "mode=save&ChanelType=serial&com=1&com_new=2",
    };
    for (const char* query : queries) {
        CgiResult r = RunCgi(WithUnreadableKordalIni(BindRun(query, "")));
        EXPECT_TRUE(kordal_test::AnsweredRefused(r)) << query;
        EXPECT_TRUE(KordalIniUntouched(r)) << query;
    }
}

// ---- Unbinding -----------------------------------------------------------

// The sections new serial channel c owns with its devices 1 .. devices.
std::vector<std::string> NewChannel(int c, int devices)
{
    const std::string n = std::to_string(c);
    std::vector<std::string> names = {"[Channel" + n + " serial]", "[Options Channel" + n + "]"};
    for (int j = 1; j <= devices; ++j)
        for (const char* kind : {"Options", "Attach", "Trend"})
            names.push_back(std::string("[") + kind + " USO" + std::to_string(j) + " Channel" + n + "]");
    return names;
}

// The unbind listing: for each kept channel in the order of the walk, its old
// section name, the names of every section of the new channels 1 .. c in byte
// order, and the line of dashes.
std::string Listing(const std::vector<std::pair<std::string, std::vector<std::string>>>& kept)
{
    std::set<std::string> rebuilt;
    std::string out;
    for (const auto& channel : kept) {
        out += channel.first + "\n";
        rebuilt.insert(channel.second.begin(), channel.second.end());
        for (const std::string& name : rebuilt) out += name + "\n";
        out += kDashes + "\n";
    }
    return out;
}

// bind-unbind-twelve.ini after driver A leaves serial port 2: old channel 3
// goes; the twelve others are numbered in name order (1, 10 .. 14, 2, 4, 6 ..
// 9), so old 10 becomes 2 and old 9 becomes 12; the sections of number 5,
// which no channel owns, and device 2 of old channel 14 are gone.
const char kTwelveUnbound[] =
    "[Attach USO1 Channel12]\n1=a9\n"
    "[Attach USO1 Channel1]\n1=a1\n"
    "[Attach USO1 Channel5]\n1=a13\n"
    "[Attach USO1 Channel6]\n1=a14\n"
    "[Channel1 serial]\ncom_number=2\n"
    "[Channel10 serial]\ncom_number=2\n"
    "[Channel11 serial]\ncom_number=3\n"
    "[Channel12 serial]\ncom_number=2\n"
    "[Channel2 serial]\ncom_number=2\n"
    "[Channel3 serial]\ncom_number=2\n"
    "[Channel4 serial]\ncom_number=2\n"
    "[Channel5 serial]\ncom_number=2\n"
    "[Channel6 serial]\ncom_number=2\n"
    "[Channel7 serial]\ncom_number=2\n"
    "[Channel8 serial]\ncom_number=2\n"
    "[Channel9 serial]\ncom_number=2\n"
    "[General Options]\nquan_channels=12\nwork_mode=1\n"
    "[Options Channel10]\ntimeout=7\ntype_USO=B\ntype_protocol=P\n"
    "[Options Channel11]\ntimeout=8\ntype_USO=A\ntype_protocol=P\n"
    "[Options Channel12]\nquan_USO=1\ntimeout=9\ntype_USO=B\ntype_protocol=P\n"
    "[Options Channel1]\nquan_USO=1\ntimeout=1\ntype_USO=B\ntype_protocol=P\n"
    "[Options Channel2]\ntimeout=10\ntype_USO=B\ntype_protocol=P\n"
    "[Options Channel3]\ntimeout=11\ntype_USO=B\ntype_protocol=P\n"
    "[Options Channel4]\ntimeout=12\ntype_USO=B\ntype_protocol=P\n"
    "[Options Channel5]\nquan_USO=1\ntimeout=13\ntype_USO=B\ntype_protocol=P\n"
    "[Options Channel6]\nquan_USO=1\ntimeout=14\ntype_USO=B\ntype_protocol=P\n"
    "[Options Channel7]\ntimeout=2\ntype_USO=B\ntype_protocol=P\n"
    "[Options Channel8]\ntimeout=4\ntype_USO=B\ntype_protocol=P\n"
    "[Options Channel9]\ntimeout=6\ntype_USO=B\ntype_protocol=P\n"
    "[Options USO1 Channel12]\naddress=9\n"
    "[Options USO1 Channel1]\naddress=1\n"
    "[Options USO1 Channel5]\naddress=13\n"
    "[Options USO1 Channel6]\naddress=14\n"
    "[Trend USO1 Channel12]\n1=t9\n"
    "[Trend USO1 Channel1]\n1=t1\n"
    "[Trend USO1 Channel5]\n1=t13\n"
    "[Trend USO1 Channel6]\n1=t14\n";

// Driver A leaves serial port 2 and the kept channels are renumbered with
// their devices and tag lists. Each kept channel prints its old name, the
// sections rebuilt so far and a line of dashes. In bind-unbind.ini channel 1
// goes and channels 2 and 3 become 1 and 2 (the driver listed twice gives the
// same result); in bind-unbind-twelve.ini the old and the new numbers 10 and
// above sort before 2, and sections that belong to no kept channel are listed
// under none.
TEST(BindUnbind, DropsTheDriversFromThePortAndRenumbers)
{
    const std::string threeOut =
        Frame() + "[Channel2 serial]\n" +
        "[Attach USO1 Channel1]\n[Channel1 serial]\n[Options Channel1]\n[Options USO1 Channel1]\n"
        "[Trend USO1 Channel1]\n" +
        kDashes + "\n" + "[Channel3 serial]\n" +
        "[Attach USO1 Channel1]\n[Attach USO1 Channel2]\n[Attach USO2 Channel2]\n[Channel1 serial]\n"
        "[Channel2 serial]\n[Options Channel1]\n[Options Channel2]\n[Options USO1 Channel1]\n"
        "[Options USO1 Channel2]\n[Options USO2 Channel2]\n[Trend USO1 Channel1]\n[Trend USO1 Channel2]\n"
        "[Trend USO2 Channel2]\n" +
        kDashes + "\n";
    const std::string threeIni =
        "[Attach USO1 Channel1]\n1=a21\n"
        "[Attach USO1 Channel2]\n1=a31\n"
        "[Attach USO2 Channel2]\n1=a32\n"
        "[Channel1 serial]\ncom_baud=19200\ncom_number=2\n"
        "[Channel2 serial]\ncom_number=3\n"
        "[General Options]\nquan_channels=2\nwork_mode=1\n"
        "[Options Channel1]\nquan_USO=1\ntype_USO=B\ntype_protocol=P\n"
        "[Options Channel2]\nquan_USO=2\ntype_USO=A\ntype_protocol=P\n"
        "[Options USO1 Channel1]\naddress=21\n"
        "[Options USO1 Channel2]\naddress=31\n"
        "[Options USO2 Channel2]\naddress=32\n"
        "[Trend USO1 Channel1]\n1=t21\n"
        "[Trend USO1 Channel2]\n1=t31\n"
        "[Trend USO2 Channel2]\n1=t32\n";
    const std::string twelveOut = Frame() + Listing({
                                                {"[Channel1 serial]", NewChannel(1, 1)},
                                                {"[Channel10 serial]", NewChannel(2, 0)},
                                                {"[Channel11 serial]", NewChannel(3, 0)},
                                                {"[Channel12 serial]", NewChannel(4, 0)},
                                                {"[Channel13 serial]", NewChannel(5, 1)},
                                                {"[Channel14 serial]", NewChannel(6, 1)},
                                                {"[Channel2 serial]", NewChannel(7, 0)},
                                                {"[Channel4 serial]", NewChannel(8, 0)},
                                                {"[Channel6 serial]", NewChannel(9, 0)},
                                                {"[Channel7 serial]", NewChannel(10, 0)},
                                                {"[Channel8 serial]", NewChannel(11, 0)},
                                                {"[Channel9 serial]", NewChannel(12, 1)},
                                            });
    struct Case {
        const char* fixture;
        const char* drivers;
        std::string expectedOut;
        std::string expectedIni;
    };
    const Case cases[] = {
        {"bind-unbind.ini", "type_USO1=A&type_protocol1=P", threeOut, threeIni},
        {"bind-unbind.ini", "type_USO1=A&type_protocol1=P&type_USO02=A&type_protocol02=P", threeOut, threeIni},
        {"bind-unbind-twelve.ini", "type_USO1=A&type_protocol1=P", twelveOut, kTwelveUnbound},
    };
    for (const Case& c : cases) {
        CgiResult r =
            RunCgi(BindRun(std::string("mode=unbind&ChanelType=serial&com=2&") + c.drivers, Fixture(c.fixture)));
        ASSERT_TRUE(RanCleanly(r));
        EXPECT_EQ(c.expectedOut, r.out) << c.fixture << " " << c.drivers;
        EXPECT_EQ(c.expectedIni, KordalAfter(r)) << c.fixture << " " << c.drivers;
    }
}

// Only channels of the dialog's kind lie on its port: unbinding from a UDP
// endpoint leaves the TCP channels with the same address and port. Pairs are
// matched whole; without a kind each channel is compared by its own.
TEST(BindUnbind, ComparesOnlyChannelsOfTheRequestsKind)
{
    const std::string all =
        "[Channel1 serial]\n[Channel10 tcp]\n[Channel2 serial]\n[Channel3 tcp]\n[Channel4 udp]\n[Channel5 udp]\n"
        "[Channel6 udp]\n";
    struct Case {
        const char* query;
        std::string kept;
    };
    const Case cases[] = {
        {"ChanelType=udp&IP_addr_remote=10.0.0.1&IP_port_remote=502&IP_port_local=&type_USO1=A&type_protocol1=P", all},
        {"ChanelType=tcp&IP_addr_remote=10.0.0.1&IP_port_remote=502&IP_port_local=&type_USO1=A&type_protocol1=P",
         "[Channel1 serial]\n[Channel2 serial]\n[Channel4 udp]\n[Channel5 udp]\n[Channel6 udp]\n"},
        {"IP_addr_remote=10.0.0.1&IP_port_remote=502&type_USO1=A&type_protocol1=P",
         "[Channel1 serial]\n[Channel2 serial]\n[Channel4 udp]\n[Channel5 udp]\n[Channel6 udp]\n"},
        {"ChanelType=udp&IP_addr_remote=10.0.0.7&IP_port_remote=600&IP_port_local=601"
         "&type_USO1=A&type_protocol1=P&type_USO2=B&type_protocol2=P",
         "[Channel1 serial]\n[Channel10 tcp]\n[Channel2 serial]\n[Channel3 tcp]\n[Channel6 udp]\n"},
        {"ChanelType=serial&com=2&type_USO1=B", all},
        {"ChanelType=serial&com=2&type_USO=B&type_protocol=P&type_USO123456=B&type_protocol123456=P", all},
    };
    for (const Case& c : cases) {
        CgiResult r = RunCgi(BindRun(std::string("mode=unbind&") + c.query, Fixture("bind-ports.ini")));
        ASSERT_TRUE(RanCleanly(r));
        EXPECT_EQ(c.kept, KeptNames(r.out)) << c.query;
    }
}

// ---- Moving a channel and saving an endpoint -----------------------------

// bind-ports.ini as a save writes it: sorted, without comments.
const char kPorts[] =
    "[Channel1 serial]\ncom_number=2\n"
    "[Channel10 tcp]\nIP_addr_remote=10.0.0.1\nIP_port=502\n"
    "[Channel2 serial]\ncom_number=2\n"
    "[Channel3 tcp]\nIP_addr_remote=10.0.0.1\nIP_port=502\nanswer_wait=3000\n"
    "[Channel4 udp]\nIP_addr_remote=10.0.0.7\nIP_port_local=601\nIP_port_remote=600\nanswer_wait=100\n"
    "[Channel5 udp]\nIP_addr_remote=10.0.0.7\nIP_port_local=601\nIP_port_remote=600\n"
    "[Channel6 udp]\nIP_addr_remote=10.0.0.8\nIP_port_local=701\nIP_port_remote=700\n"
    "[General Options]\nquan_channels=6\n"
    "[Options Channel10]\ntype_USO=A\ntype_protocol=P\n"
    "[Options Channel1]\ntype_USO=A\ntype_protocol=P\n"
    "[Options Channel2]\ntype_USO=B\ntype_protocol=P\n"
    "[Options Channel3]\nquan_USO=1\ntype_USO=A\ntype_protocol=P\n"
    "[Options Channel4]\ntype_USO=A\ntype_protocol=P\n"
    "[Options Channel5]\ntype_USO=B\ntype_protocol=P\n"
    "[Options Channel6]\ntype_USO=B\ntype_protocol=P\n"
    "[Options USO1 Channel3]\naddress=1\n";

// One channel moves: the first in name order of the kind, driver and port
// asked for. A network channel keeps its other keys, whether or not it changes
// its kind. Its number, driver section and devices stay.
TEST(BindChangePort, MovesTheFirstMatchingChannel)
{
    const std::string tcp = "ChanelType=tcp&IP_addr_remote=10.0.0.1&IP_port_remote=502&IP_port_local=";
    const std::string udp = "ChanelType=udp&IP_addr_remote=10.0.0.7&IP_port_remote=600&IP_port_local=601";
    struct Case {
        std::string query;
        std::string from;
        std::string to;
    };
    const Case cases[] = {
        {"ChanelType=serial&com=2&type_USO=B&type_protocol=P&com_new=5&ChanelType_new=udp",
         "[Channel2 serial]\ncom_number=2\n", "[Channel2 serial]\ncom_number=5\n"},
        {tcp + "&type_USO=A&type_protocol=P&ChanelType_new=udp&IP_addr_remote_new=10.0.0.2&IP_port_remote_new=503"
               "&IP_port_local_new=504",
         "[Channel10 tcp]\nIP_addr_remote=10.0.0.1\nIP_port=502\n",
         "[Channel10 udp]\nIP_addr_remote=10.0.0.2\nIP_port_local=504\nIP_port_remote=503\n"},
        {tcp + "&type_USO=A&type_protocol=P&ChanelType_new=tcp&IP_addr_remote_new=10.0.0.2&IP_port_remote_new=503",
         "[Channel10 tcp]\nIP_addr_remote=10.0.0.1\nIP_port=502\n",
         "[Channel10 tcp]\nIP_addr_remote=10.0.0.2\nIP_port=503\n"},
        {udp + "&type_USO=A&type_protocol=P&ChanelType_new=udp&IP_addr_remote_new=10.0.0.8&IP_port_remote_new=700"
               "&IP_port_local_new=701",
         "[Channel4 udp]\nIP_addr_remote=10.0.0.7\nIP_port_local=601\nIP_port_remote=600\nanswer_wait=100\n",
         "[Channel4 udp]\nIP_addr_remote=10.0.0.8\nIP_port_local=701\nIP_port_remote=700\nanswer_wait=100\n"},
        {udp + "&type_USO=B&type_protocol=P&ChanelType_new=tcp&IP_addr_remote_new=10.0.0.1&IP_port_remote_new=502",
         "[Channel5 udp]\nIP_addr_remote=10.0.0.7\nIP_port_local=601\nIP_port_remote=600\n",
         "[Channel5 tcp]\nIP_addr_remote=10.0.0.1\nIP_port=502\n"},
        // A new kind that is neither tcp nor udp, a driver not on the port:
        // nothing moves, the file is written back.
        {tcp + "&type_USO=A&type_protocol=P&ChanelType_new=serial&com_new=4", "", ""},
        {tcp + "&type_USO=B&type_protocol=P&ChanelType_new=tcp&IP_addr_remote_new=1&IP_port_remote_new=1", "", ""},
    };
    for (const Case& c : cases) {
        CgiResult r = RunCgi(BindRun("mode=changeport&" + c.query, Fixture("bind-ports.ini")));
        ASSERT_TRUE(RanCleanly(r));
        EXPECT_EQ(Frame(), r.out) << c.query;
        EXPECT_EQ(c.from.empty() ? kPorts : Replace(kPorts, c.from, c.to), KordalAfter(r)) << c.query;
    }
}

// A network channel that changes its kind takes every key but the old kind's
// port keys into its new section (the driver's channel settings serve both
// kinds); a port key of the new kind is written anew.
TEST(BindChangePort, CarriesTheChannelSettingsToTheNewKind)
{
    const std::string options =
        "[Options Channel1]\ntype_USO=A\ntype_protocol=P\n"
        "[Options Channel2]\ntype_USO=A\ntype_protocol=P\n";
    const std::string tcp = "[Channel1 tcp]\nIP_addr_remote=10.0.0.1\nIP_port=502\nIP_port_local=9\nanswer_wait=3000\n";
    const std::string udp =
        "[Channel2 udp]\nIP_addr_remote=10.0.0.7\nIP_port_local=601\nIP_port_remote=600\n"
        "answer_wait=100\nretry=1\nretry=2\n";
    const std::string kordalIni = tcp + udp + options;
    struct Case {
        std::string query;
        std::string expected;
    };
    const Case cases[] = {
        {"ChanelType=tcp&IP_addr_remote=10.0.0.1&IP_port_remote=502&IP_port_local=&type_USO=A&type_protocol=P"
         "&ChanelType_new=udp&IP_addr_remote_new=10.0.0.2&IP_port_remote_new=503&IP_port_local_new=504",
         "[Channel1 udp]\nIP_addr_remote=10.0.0.2\nIP_port_local=504\nIP_port_remote=503\nanswer_wait=3000\n" + udp +
             options},
        {"ChanelType=udp&IP_addr_remote=10.0.0.7&IP_port_remote=600&IP_port_local=601&type_USO=A&type_protocol=P"
         "&ChanelType_new=tcp&IP_addr_remote_new=10.0.0.1&IP_port_remote_new=502",
         tcp + "[Channel2 tcp]\nIP_addr_remote=10.0.0.1\nIP_port=502\nanswer_wait=100\nretry=1\nretry=2\n" + options},
    };
    for (const Case& c : cases) {
        CgiResult r = RunCgi(BindRun("mode=changeport&" + c.query, kordalIni));
        ASSERT_TRUE(RanCleanly(r));
        EXPECT_EQ(Frame(), r.out) << c.query;
        EXPECT_EQ(c.expected, KordalAfter(r)) << c.query;
    }
}

// Every channel of the kind on the old port takes the new values, whatever
// its driver. For UDP each UDP channel's values, the old and the new
// endpoint are printed.
TEST(BindSave, GivesEveryChannelOnTheEndpointTheNewValues)
{
    CgiResult r =
        RunCgi(BindRun("mode=save&ChanelType=udp&IP_addr_remote=10.0.0.7&IP_port_remote=600"
                       "&IP_port_local=601&IP_addr_remote_new=10.0.0.9&IP_port_remote_new=900"
                       "&IP_port_local_new=901",
                       Fixture("bind-ports.ini")));
    ASSERT_TRUE(RanCleanly(r));
    const std::string same = "600;10.0.0.7;601\n600;10.0.0.7;601\n900;10.0.0.9;901\n";
    EXPECT_EQ(Frame() + "udp\n" + same + same + "700;10.0.0.8;701\n600;10.0.0.7;601\n900;10.0.0.9;901\n", r.out);
    std::string expected =
        Replace(kPorts, "[Channel4 udp]\nIP_addr_remote=10.0.0.7\nIP_port_local=601\nIP_port_remote=600\n",
                "[Channel4 udp]\nIP_addr_remote=10.0.0.9\nIP_port_local=901\nIP_port_remote=900\n");
    expected = Replace(expected, "[Channel5 udp]\nIP_addr_remote=10.0.0.7\nIP_port_local=601\nIP_port_remote=600\n",
                       "[Channel5 udp]\nIP_addr_remote=10.0.0.9\nIP_port_local=901\nIP_port_remote=900\n");
    EXPECT_EQ(expected, KordalAfter(r));

    r =
        RunCgi(BindRun("mode=save&ChanelType=tcp&IP_addr_remote=10.0.0.1&IP_port_remote=502"
                       "&IP_addr_remote_new=10.0.0.3&IP_port_remote_new=503",
                       Fixture("bind-ports.ini")));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ(Frame() + "tcp\n", r.out);
    expected = Replace(kPorts, "[Channel10 tcp]\nIP_addr_remote=10.0.0.1\nIP_port=502\n",
                       "[Channel10 tcp]\nIP_addr_remote=10.0.0.3\nIP_port=503\n");
    expected = Replace(expected, "[Channel3 tcp]\nIP_addr_remote=10.0.0.1\nIP_port=502\n",
                       "[Channel3 tcp]\nIP_addr_remote=10.0.0.3\nIP_port=503\n");
    EXPECT_EQ(expected, KordalAfter(r));

    r = RunCgi(BindRun("mode=save&ChanelType=serial&com=2&com_new=4", Fixture("bind-ports.ini")));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ(Frame() + "serial\n", r.out);
    expected = Replace(kPorts, "[Channel1 serial]\ncom_number=2\n", "[Channel1 serial]\ncom_number=4\n");
    expected = Replace(expected, "[Channel2 serial]\ncom_number=2\n", "[Channel2 serial]\ncom_number=4\n");
    EXPECT_EQ(expected, KordalAfter(r));
}

// The values echoed in the UDP lines, from the request and from kordal.ini,
// are escaped.
TEST(BindSave, EscapesTheEchoedValues)
{
    CgiResult r =
        RunCgi(BindRun("mode=save&ChanelType=udp&IP_addr_remote=%3Cx%3E&IP_port_remote=1"
                       "&IP_addr_remote_new=%22&IP_port_remote_new=%27",
                       "[Channel1 udp]\nIP_addr_remote=<u>\nIP_port_remote=1\n"));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ(Frame() + "udp\n1;&lt;u&gt;;\n1;&lt;x&gt;;\n&#39;;&quot;;\n", r.out);
}

}  // namespace
