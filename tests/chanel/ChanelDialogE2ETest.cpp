// chanel.cgi end to end: the serial, TCP and UDP dialogs run in the sandbox
// against small configurations, whole responses compared with golden files.
#include <gtest/gtest.h>

#include "ChanelE2E.h"

using chanel_test::Fixture;
using chanel_test::RanCleanly;
using chanel_test::Request;
using kordal_test::CgiResult;
using kordal_test::MatchesGolden;
using kordal_test::RunCgi;

namespace {

const char kChanel[] = "Kordal/chanel/chanel.cgi";
const std::vector<std::string> kFourPorts = {"ttyS0", "ttyS1", "ttyS2", "ttyS3"};

// Port 2 carries Modbus (twice), DCON (described by olddrv.ini only), the two
// twins that share one display name and a driver the catalogue does not know;
// IEC lies on "02", which the dialog does not take for port 2. Modbus can move
// to ports 1 and 4, TwinB to 1, 3 and 4; DCON is on every present port.
// The driver whose description file lacks its driver section is not offered.
TEST(ChanelSerialDialog, ShowsBoundAndBindableDriversAndFreePorts)
{
    CgiResult r = RunCgi(Request(kChanel, "com=2&SectionName=Channel7", "kordal-serial.ini", kFourPorts));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_TRUE(MatchesGolden("serial-port2.html", r.out));
}

// "01" is not the text "1": nothing is bound to the port, every catalogue
// driver is offered.
TEST(ChanelSerialDialog, ComparesThePortAsText)
{
    CgiResult r = RunCgi(Request(kChanel, "com=01", "kordal-serial.ini", kFourPorts));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_TRUE(MatchesGolden("serial-port01.html", r.out));
}

// Without kordal.ini, services.ini or serial devices the dialog is printed
// whole: nothing to bind, no rows.
TEST(ChanelSerialDialog, MissingFilesLeaveOutTheirParts)
{
    kordal_test::CgiRun run;
    run.cgi = kChanel;
    run.query = "com=1";
    CgiResult r = RunCgi(run);
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_TRUE(MatchesGolden("serial-no-files.html", r.out));
}

// com_number at and past the limits of a 32-bit long, a device number that
// saturates, empty driver values, driver sections without channels.
TEST(ChanelSerialDialog, ExtremeNumbersAndEmptyValuesDoNotBreakThePage)
{
    CgiResult r = RunCgi(
        Request(kChanel, "com=1", "kordal-extreme.ini", {"ttyS0", "ttyS99999999999", "ttyS2147483646", "ttyS3"}));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_TRUE(MatchesGolden("serial-extreme.html", r.out));
}

// The TCP endpoint 10.0.0.1 port 23. Channels on 10.0.0.12 port 3 (TCP) and on
// 10.0.0.1, 2, 3 (UDP) run together to the same text but are other endpoints:
// their drivers are neither listed as bound nor kept from binding here.
TEST(ChanelTcpDialog, ShowsTheEndpointsDriversComparedKeyByKey)
{
    CgiResult r =
        RunCgi(Request(kChanel, "IP_addr_remote=10.0.0.1&IP_port_remote=23&IP_port_local=", "kordal-tcp.ini"));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_TRUE(MatchesGolden("tcp-10.0.0.1-23.html", r.out));
}

// The look-alike endpoint's own page lists its own driver only.
TEST(ChanelTcpDialog, ALookAlikeEndpointShowsOnlyItsOwnChannels)
{
    CgiResult r = RunCgi(Request(kChanel, "IP_addr_remote=10.0.0.12&IP_port_remote=3", "kordal-tcp.ini"));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_TRUE(MatchesGolden("tcp-10.0.0.12-3.html", r.out));
}

TEST(ChanelTcpDialog, WithoutParametersOrFilesShowsAnEmptyEndpoint)
{
    kordal_test::CgiRun run;
    run.cgi = kChanel;
    run.env["QUERY_STRING"] = kordal_test::kUnset;
    CgiResult r = RunCgi(run);
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_TRUE(MatchesGolden("tcp-no-files.html", r.out));
}

// The UDP endpoint 10.0.0.7, 502, 503: a channel differing in the local port
// and a TCP channel on 10.0.0.7 port 502503 are other endpoints; TwinA has a
// channel on every endpoint and so has nowhere to move.
TEST(ChanelUdpDialog, ShowsTheEndpointsDriversAndEndsWithTheLocalPort)
{
    CgiResult r =
        RunCgi(Request(kChanel, "IP_addr_remote=10.0.0.7&IP_port_remote=502&IP_port_local=503", "kordal-udp.ini"));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_TRUE(MatchesGolden("udp-10.0.0.7-502-503.html", r.out));
    const std::string tail = "</body><input class='ui_hidden' type='hidden' name=\"IP_port_local\" value=\"503\">";
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(tail, r.out.substr(r.out.size() - tail.size()));
}

// main chooses the page from com, then IP_port_local; the probe page's frame
// is never printed.
TEST(ChanelMain, ChoosesThePageFromComThenTheLocalPort)
{
    const struct {
        const char* query;
        const char* title;
    } cases[] = {
        {"com=2&IP_port_local=45&IP_addr_remote=a", "<font size=\"+2\">Порт 2</font>"},
        {"IP_port_local=45&IP_addr_remote=a&IP_port_remote=1", "<font size=\"+2\">Порт(a,1,45)</font>"},
        {"IP_addr_remote=a&IP_port_remote=1", "<font size=\"+2\">Порт(a,1)</font>"},
        {"com=&IP_port_local=", "<font size=\"+2\">Порт(,)</font>"},
    };
    for (const auto& c : cases) {
        CgiResult r = RunCgi(Request(kChanel, c.query, "kordal-serial.ini"));
        ASSERT_TRUE(RanCleanly(r)) << c.query;
        EXPECT_NE(std::string::npos, r.out.find(c.title)) << c.query;
        EXPECT_EQ(0u, r.out.find("pragma: no-cache\n")) << c.query;
        EXPECT_EQ(std::string::npos, r.out.find("pragma", 1)) << c.query;
    }
}

// Request values reach the title, the hidden fields and the text boxes as
// text, never as markup; the display names of the descriptions likewise.
TEST(ChanelEscaping, RequestValuesArePrintedAsText)
{
    CgiResult serial =
        RunCgi(Request(kChanel, "com=2%22%3E%3Cscript%3Ealert('x')%3C/script%3E", "kordal-serial.ini", kFourPorts));
    ASSERT_TRUE(RanCleanly(serial));
    EXPECT_TRUE(MatchesGolden("serial-escaped.html", serial.out));

    CgiResult udp = RunCgi(Request(kChanel,
                                   "IP_addr_remote=%3Cb%3E10.0.0.7&IP_port_remote=502%22%20onmouseover=%22x"
                                   "&IP_port_local=503'%3E",
                                   "kordal-udp.ini"));
    ASSERT_TRUE(RanCleanly(udp));
    EXPECT_TRUE(MatchesGolden("udp-escaped.html", udp.out));
    for (const std::string* out : {&serial.out, &udp.out}) {
        const std::string body = out->substr(out->find("<body>"));
        EXPECT_EQ(std::string::npos, body.find("<script>")) << body;
        EXPECT_EQ(std::string::npos, body.find("<b>10.0.0.7")) << body;
        EXPECT_EQ(std::string::npos, body.find("\" onmouseover")) << body;
        EXPECT_EQ(std::string::npos, body.find("503'")) << body;
    }
}

// Character references in a description's display name stay as they are in
// the table of bound drivers; every other "&", "<" and ">" is escaped.
TEST(ChanelEscaping, DisplayNamesKeepCharacterReferences)
{
    kordal_test::CgiRun run = Request(kChanel, "com=1", "", {"ttyS0"});
    run.files["/plx/settings/services.ini"] = Fixture("services.ini") + "[merc]\ncategory=drivers\nprocessname=merc\n";
    run.files["/plx/guicfg/kordal/drivers/merc.ini"] =
        "[driver merc]\ntype_USO=Merc\ntype_protocol=M230\nDescription=(&laquo;Меркурий&raquo; &#8212; 230 & <b>)\n";
    run.files["/plx/settings/kordal.ini"] =
        "[Channel1 serial]\ncom_number=1\n[Options Channel1]\ntype_USO=Merc\ntype_protocol=M230\n";
    CgiResult r = RunCgi(run);
    ASSERT_TRUE(RanCleanly(r));
    const size_t table = r.out.find("id=\"DriversTable\"");
    ASSERT_NE(std::string::npos, table) << r.out;
    const std::string bound = r.out.substr(table);
    EXPECT_NE(std::string::npos, bound.find("&laquo;Меркурий&raquo; &#8212; 230 &amp; &lt;b&gt;")) << bound;
    EXPECT_EQ(std::string::npos, bound.find("&amp;laquo;")) << bound;
}

}  // namespace
