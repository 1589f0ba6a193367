// eth.cgi end to end: the network endpoint list, adding network channels and
// removing an endpoint, each response and the resulting kordal.ini compared
// to the byte.
#include <gtest/gtest.h>

#include <sstream>

#include "ChanelActions.h"

using namespace chanel_test;
using kordal_test::CgiResult;
using kordal_test::CgiRun;
using kordal_test::MatchesGolden;
using kordal_test::RunCgi;
using kordal_test::ToCp866;

namespace {

const char kEth[] = "Kordal/chanel/eth.cgi";
const char kEthHead[] = "<script type='text/javascript' src='./eth.js'></script>\n";

// The lines of a response after the frame that name kept channels.
std::string KeptNames(const std::string& out)
{
    std::istringstream in(out.substr(Frame().size()));
    std::string line, names;
    while (std::getline(in, line))
        if (!line.empty() && line[0] == '[') names += line + "\n";
    return names;
}

// ---- The list ------------------------------------------------------------

// One row per endpoint in section-name order: the endpoint with three drivers
// once, the UDP channel 10 before the TCP channel 5, the look-alike endpoint
// 10.0.0.15 port 02 as an endpoint of its own, the serial channel never.
// Values from kordal.ini are escaped in the link, its text and the button's
// call.
TEST(EthList, ShowsEachEndpointOnceWithEscapedValues)
{
    CgiResult r = RunCgi(Action(kEth, "", Fixture("eth-list.ini")));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ(0u, r.out.find(Frame(kEthHead)));
    EXPECT_TRUE(MatchesGolden("eth-list.html", r.out));
    EXPECT_EQ(ToCp866(Fixture("eth-list.ini")), r.files[kKordalIni]);  // the list writes nothing

    // Only "save" and "remove" choose another page.
    for (const char* query : {"mode=Save", "mode=REMOVE", "mode=save%20", "mode="}) {
        CgiResult other = RunCgi(Action(kEth, query, Fixture("eth-list.ini")));
        EXPECT_EQ(r.out, other.out) << query;
        EXPECT_EQ(r.files[kKordalIni], other.files[kKordalIni]) << query;
    }
}

// Endpoints are told apart key by key within their kind: after one UDP
// channel 0.0.0.0;1;1 and ten TCP channels on ports 2 to 11, added through
// the save page, each of the eleven has its row, and TCP 0.0.0.0:11 its
// link and its remove button.
TEST(EthList, ShowsEndpointsWhoseValuesRunTogetherAlike)
{
    CgiRun run = Action("", "", "");
    std::string script;
    const char* const queries[] = {
        "mode=save&count=1&chanelType=udp&TypeUSO=IEC&TypeProtocol=104",
        "mode=save&count=10&chanelType=tcp&TypeUSO=IEC&TypeProtocol=104",
        "",
    };
    for (int i = 0; i < 3; ++i)
        script += std::string("QUERY_STRING='") + queries[i] + "' " + Program(kEth) + " > /tmp/out" +
                  std::to_string(i) + " || exit 9" + std::to_string(i) + "\n";
    run.cgi = "/bin/sh";
    run.args = {"-c", script};
    CgiResult r = RunCgi(run);
    ASSERT_TRUE(RanCleanly(r)) << r.err;

    const std::string list = r.files["/tmp/out2"];
    ASSERT_EQ(0u, list.find(Frame(kEthHead)));
    size_t rows = 0;
    for (size_t at = list.find("name=\"remove_btn\""); at != std::string::npos;
         at = list.find("name=\"remove_btn\"", at + 1))
        ++rows;
    EXPECT_EQ(11u, rows) << list;
    EXPECT_NE(std::string::npos,
              list.find("<a href=../chanel/chanel.cgi?IP_addr_remote=0.0.0.0&IP_port_remote=1&IP_port_local=1>"
                        "Порт (0.0.0.0;1;1)</a>"));
    for (int port = 2; port <= 11; ++port) {
        const std::string p = std::to_string(port);
        EXPECT_NE(std::string::npos, list.find("<a href=../chanel/chanel.cgi?IP_addr_remote=0.0.0.0&IP_port_remote=" +
                                               p + ">Порт (0.0.0.0;" + p + ")</a>"))
            << port;
        EXPECT_NE(std::string::npos, list.find("delete_chanel('0.0.0.0','" + p + "','','tcp')")) << port;
    }
}

TEST(EthList, WithoutFilesShowsAnEmptyTableAndTheAddForm)
{
    CgiRun run;
    run.cgi = kEth;
    CgiResult r = RunCgi(run);
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_TRUE(MatchesGolden("eth-empty.html", r.out));
    EXPECT_TRUE(r.files.empty());
}

// ---- Removing an endpoint ------------------------------------------------

// The three channels of 10.0.0.1 port 502 go with their device and tag lists;
// the serial channel, the look-alike TCP endpoint and the UDP endpoint on the
// same address and remote port stay and close the gap, with their devices.
// Foreign sections and the general options stay.
TEST(EthRemove, DropsTheEndpointsChannelsAndRenumbersTheRest)
{
    CgiResult r =
        RunCgi(Action(kEth, "mode=remove&IP_addr_remote=10.0.0.1&IP_port_remote=502&IP_port_local=&ChanelType=tcp",
                      Fixture("eth-remove.ini")));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ(Frame() +
                  "tmp_chID=10.0.0.1502====chIDToDelete=10.0.0.1502\n"
                  "tmp_chID=10.0.0.1502====chIDToDelete=10.0.0.1502\n"
                  "tmp_chID=====chIDToDelete=10.0.0.1502\n"
                  "[Channel2 serial]\n"
                  "tmp_chID=10.0.0.1502====chIDToDelete=10.0.0.1502\n"
                  "tmp_chID=10.0.0.1502====chIDToDelete=10.0.0.1502\n"
                  "[Channel4 tcp]\n"
                  "tmp_chID=10.0.0.1502503====chIDToDelete=10.0.0.1502\n"
                  "[Channel5 udp]\n",
              r.out);
    EXPECT_EQ(
        "[Attach USO1 Channel1]\n"
        "1=Давление\n"
        "[Attach USO2 Channel1]\n"
        "1=Уровень\n"
        "[Channel1 serial]\n"
        "com_baud=9600\n"
        "com_number=1\n"
        "[Channel2 tcp]\n"
        "IP_addr_remote=10.0.0.15\n"
        "IP_port=02\n"
        "[Channel3 udp]\n"
        "IP_addr_remote=10.0.0.1\n"
        "IP_port_local=503\n"
        "IP_port_remote=502\n"
        "[General Options]\n"
        "quan_channels=3\n"
        "roll_trend_conv=0\n"
        "var_primary=ВКЛ\n"
        "work_mode=1\n"
        "[MODULE Modbus]\n"
        "port=502\n"
        "[Options Channel1]\n"
        "quan_USO=2\n"
        "type_USO=DCON\n"
        "type_protocol=ASCII\n"
        "[Options Channel2]\n"
        "quan_USO=1\n"
        "type_USO=Modbus\n"
        "type_protocol=RTU\n"
        "[Options Channel3]\n"
        "type_USO=Modbus\n"
        "type_protocol=RTU\n"
        "[Options USO1 Channel1]\n"
        "address=5\n"
        "[Options USO1 Channel2]\n"
        "address=4\n"
        "[Options USO2 Channel1]\n"
        "address=6\n"
        "[Trend USO1 Channel1]\n"
        "1=Давление\n"
        "[Trend USO2 Channel1]\n"
        "1=Уровень\n",
        KordalAfter(r));
}

// Endpoints are compared key by key: a local port in the request takes UDP
// channels only; the look-alike endpoint is removed by its own values alone;
// empty values remove nothing here.
TEST(EthRemove, ComparesTheEndpointKeyByKey)
{
    struct Case {
        const char* query;
        const char* kept;
    };
    const Case cases[] = {
        {"IP_addr_remote=10.0.0.1&IP_port_remote=502&IP_port_local=503",
         "[Channel1 tcp]\n[Channel10 tcp]\n[Channel2 serial]\n[Channel3 tcp]\n[Channel4 tcp]\n"},
        {"IP_addr_remote=10.0.0.15&IP_port_remote=02&IP_port_local=",
         "[Channel1 tcp]\n[Channel10 tcp]\n[Channel2 serial]\n[Channel3 tcp]\n[Channel5 udp]\n"},
        {"IP_addr_remote=10.0.0.15&IP_port_remote=2",
         "[Channel1 tcp]\n[Channel10 tcp]\n[Channel2 serial]\n[Channel3 tcp]\n[Channel4 tcp]\n[Channel5 udp]\n"},
        {"", "[Channel1 tcp]\n[Channel10 tcp]\n[Channel2 serial]\n[Channel3 tcp]\n[Channel4 tcp]\n[Channel5 udp]\n"},
    };
    for (const Case& c : cases) {
        CgiResult r = RunCgi(Action(kEth, std::string("mode=remove&") + c.query, Fixture("eth-remove.ini")));
        ASSERT_TRUE(RanCleanly(r));
        EXPECT_EQ(c.kept, KeptNames(r.out)) << c.query;
    }
}

// The identity texts of the request and of kordal.ini are escaped in the lines.
TEST(EthRemove, EscapesTheEchoedValues)
{
    CgiResult r = RunCgi(Action(kEth, "mode=remove&IP_addr_remote=%3Ci%3E&IP_port_remote=%27%22",
                                "[Channel1 tcp]\nIP_addr_remote=<b>\"\nIP_port=1\n"));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ(Frame() + "tmp_chID=&lt;b&gt;&quot;1====chIDToDelete=&lt;i&gt;&#39;&quot;\n[Channel1 tcp]\n", r.out);
}

TEST(EthRemove, WithoutKordalIniWritesAnEmptyConfiguration)
{
    CgiResult r = RunCgi(Action(kEth, "mode=remove&IP_addr_remote=1&IP_port_remote=2", ""));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ(Frame(), r.out);
    EXPECT_EQ("[General Options]\nquan_channels=0\n", KordalAfter(r));
}

// ---- Adding network channels ---------------------------------------------

const char kEthSaveBase[] =
    "[Channel1 tcp]\n"
    "IP_addr_remote=10.0.0.1\n"
    "IP_port=502\n"
    "[Channel2 udp]\n"
    "IP_addr_remote=10.0.0.2\n"
    "IP_port_local=504\n"
    "IP_port_remote=500\n"
    "[Channel3 serial]\n"
    "com_number=1\n";

const char kEthSaveOptions[] =
    "[Options Channel1]\n"
    "type_USO=Modbus\n"
    "type_protocol=RTU\n"
    "[Options Channel2]\n"
    "type_USO=Modbus\n"
    "type_protocol=RTU\n"
    "[Options Channel3]\n"
    "type_USO=DCON\n"
    "type_protocol=ASCII\n";

std::string NewOptions(int number)
{
    return "[Options Channel" + std::to_string(number) + "]\nquan_USO=0\ntype_USO=IEC\ntype_protocol=104\n";
}

// New channels take the next channel numbers and the ports above every TCP
// IP_port, UDP IP_port_remote and UDP IP_port_local (here the local port 504);
// the count is read as a number.
TEST(EthSave, AddsTcpAndUdpChannelsWithFreePortNumbers)
{
    CgiResult tcp =
        RunCgi(Action(kEth, "mode=save&count=3&chanelType=tcp&TypeUSO=IEC&TypeProtocol=104", Fixture("eth-save.ini")));
    ASSERT_TRUE(RanCleanly(tcp));
    EXPECT_EQ(Frame(), tcp.out);
    EXPECT_EQ(std::string(kEthSaveBase) +
                  "[Channel4 tcp]\nIP_addr_remote=0.0.0.0\nIP_port=505\n"
                  "[Channel5 tcp]\nIP_addr_remote=0.0.0.0\nIP_port=506\n"
                  "[Channel6 tcp]\nIP_addr_remote=0.0.0.0\nIP_port=507\n"
                  "[General Options]\nquan_channels=6\nwork_mode=1\n" +
                  kEthSaveOptions + NewOptions(4) + NewOptions(5) + NewOptions(6),
              KordalAfter(tcp));

    CgiResult udp = RunCgi(
        Action(kEth, "mode=save&count=%202x&chanelType=udp&TypeUSO=IEC&TypeProtocol=104", Fixture("eth-save.ini")));
    ASSERT_TRUE(RanCleanly(udp));
    EXPECT_EQ(Frame(), udp.out);
    EXPECT_EQ(std::string(kEthSaveBase) +
                  "[Channel4 udp]\nIP_addr_remote=0.0.0.0\nIP_port_local=505\nIP_port_remote=505\n"
                  "[Channel5 udp]\nIP_addr_remote=0.0.0.0\nIP_port_local=506\nIP_port_remote=506\n"
                  "[General Options]\nquan_channels=5\nwork_mode=1\n" +
                  kEthSaveOptions + NewOptions(4) + NewOptions(5),
              KordalAfter(udp));
}

// quan_channels is the number of channel sections afterwards, whatever the
// old value said or whether it was there.
TEST(EthSave, WritesTheNumberOfChannelsAsTheCount)
{
    struct Case {
        const char* kordalIni;
        const char* query;
        const char* expected;
    };
    const Case cases[] = {
        {"", "count=2&chanelType=tcp&TypeUSO=IEC&TypeProtocol=104",
         "[Channel1 tcp]\nIP_addr_remote=0.0.0.0\nIP_port=1\n[Channel2 tcp]\nIP_addr_remote=0.0.0.0\nIP_port=2\n"
         "[General Options]\nquan_channels=2\n"
         "[Options Channel1]\nquan_USO=0\ntype_USO=IEC\ntype_protocol=104\n"
         "[Options Channel2]\nquan_USO=0\ntype_USO=IEC\ntype_protocol=104\n"},
        {"[General Options]\nquan_channels=9\n[Channel1 serial]\ncom_number=1\n",
         "count=1&chanelType=udp&TypeUSO=IEC&TypeProtocol=",
         "[Channel1 serial]\ncom_number=1\n[Channel2 udp]\nIP_addr_remote=0.0.0.0\nIP_port_local=1\n"
         "IP_port_remote=1\n[General Options]\nquan_channels=2\n[Options Channel2]\nquan_USO=0\ntype_USO=IEC\n"},
        {"[General Options]\nquan_channels=9\n[Channel1 serial]\ncom_number=1\n",
         "count=1&chanelType=TCP&TypeUSO=IEC&TypeProtocol=104",
         "[Channel1 serial]\ncom_number=1\n[General Options]\nquan_channels=1\n"},
    };
    for (const Case& c : cases) {
        CgiResult r = RunCgi(Action(kEth, std::string("mode=save&") + c.query, c.kordalIni));
        ASSERT_TRUE(RanCleanly(r));
        EXPECT_EQ(c.expected, KordalAfter(r)) << c.query;
    }
}

// Nothing is written, and the answer says so, when the count passes the four
// digits of the count box or a new channel number would pass 99999.
TEST(EthSave, RefusesCountsAndNumbersOutOfBounds)
{
    const std::string full = "; full\n[Channel99998 tcp]\nIP_addr_remote=1\nIP_port=1\n";
    struct Case {
        std::string kordalIni;
        const char* count;
    };
    const Case cases[] = {
        {Fixture("eth-save.ini"), "10000"},
        {Fixture("eth-save.ini"), "99999999999"},
        {full, "2"},
        {"; last\n[Channel99999 udp]\nIP_port_remote=1\n", "1"},
    };
    for (const Case& c : cases) {
        CgiResult r = RunCgi(Action(
            kEth, std::string("mode=save&chanelType=tcp&TypeUSO=A&TypeProtocol=B&count=") + c.count, c.kordalIni));
        EXPECT_TRUE(kordal_test::AnsweredRefused(r)) << c.count;
        EXPECT_EQ(ToCp866(c.kordalIni), r.files[kKordalIni]) << c.count;
    }

    // The last free number itself is taken.
    CgiResult last = RunCgi(Action(kEth, "mode=save&chanelType=tcp&TypeUSO=A&TypeProtocol=B&count=1", full));
    EXPECT_EQ(
        "[Channel99998 tcp]\nIP_addr_remote=1\nIP_port=1\n[Channel99999 tcp]\nIP_addr_remote=0.0.0.0\n"
        "IP_port=2\n[General Options]\nquan_channels=2\n[Options Channel99999]\nquan_USO=0\ntype_USO=A\n"
        "type_protocol=B\n",
        KordalAfter(last));
}

// A new port never equals an existing channel's local port, and never passes
// 65535: a request whose new ports would is refused and saves nothing.
TEST(EthSave, ChoosesPortsAboveLocalPortsUpTo65535)
{
    const std::string udp = "[Channel1 udp]\nIP_addr_remote=10.0.0.2\nIP_port_local=700\nIP_port_remote=7\n";
    CgiResult r = RunCgi(Action(kEth, "mode=save&count=1&chanelType=udp&TypeUSO=A&TypeProtocol=B", udp));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ(udp +
                  "[Channel2 udp]\nIP_addr_remote=0.0.0.0\nIP_port_local=701\nIP_port_remote=701\n"
                  "[General Options]\nquan_channels=2\n[Options Channel2]\nquan_USO=0\ntype_USO=A\ntype_protocol=B\n",
              KordalAfter(r));

    struct Case {
        std::string kordalIni;
        const char* query;
        const char* lastPort;  // the port of the last new channel, or "" when refused
    };
    const std::string tcp65534 = "; near the end\n[Channel1 tcp]\nIP_addr_remote=1\nIP_port=65534\n";
    const std::string local65535 = "; local\n[Channel1 udp]\nIP_addr_remote=1\nIP_port_local=65535\nIP_port_remote=5\n";
    const Case cases[] = {
        {tcp65534, "count=1&chanelType=tcp", "65535"},
        {tcp65534, "count=2&chanelType=tcp", ""},
        {tcp65534, "count=2&chanelType=udp", ""},
        {"; last\n[Channel1 tcp]\nIP_addr_remote=1\nIP_port=65535\n", "count=1&chanelType=udp", ""},
        {local65535, "count=1&chanelType=tcp", ""},
        {"; beyond\n[Channel1 tcp]\nIP_addr_remote=1\nIP_port=99999999999\n", "count=1&chanelType=tcp", ""},
    };
    for (const Case& c : cases) {
        CgiResult r = RunCgi(Action(kEth, std::string("mode=save&TypeUSO=A&TypeProtocol=B&") + c.query, c.kordalIni));
        if (*c.lastPort == '\0') {
            EXPECT_TRUE(kordal_test::AnsweredRefused(r)) << c.kordalIni << c.query;
            EXPECT_EQ(ToCp866(c.kordalIni), r.files[kKordalIni]) << c.kordalIni << c.query;
        } else {
            EXPECT_EQ(Frame(), r.out);
            EXPECT_NE(std::string::npos, KordalAfter(r).find(std::string("IP_port=") + c.lastPort + "\n"))
                << c.kordalIni << c.query << KordalAfter(r);
        }
    }
}

// A kordal.ini that is there but cannot be read is neither changed nor replaced.
TEST(EthActions, LeaveAnUnreadableKordalIniAlone)
{
    for (const char* query : {"mode=save&count=1&chanelType=tcp&TypeUSO=A&TypeProtocol=B",
                              "mode=remove&IP_addr_remote=1&IP_port_remote=2"}) {
        CgiResult r = RunCgi(WithUnreadableKordalIni(Action(kEth, query, "")));
        EXPECT_TRUE(kordal_test::AnsweredRefused(r)) << query;
        EXPECT_TRUE(KordalIniUntouched(r)) << query;
    }
}

}  // namespace
