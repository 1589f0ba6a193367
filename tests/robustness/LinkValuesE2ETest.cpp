// Stored values that hold "%", "&", "=", "+", "#" or a tab, or that end in a
// blank or a control byte, reach the linked page whole: every link of the
// tree, the network channel list, the driver page and the general options
// overview, read as a browser reads it, carries each parameter exactly as
// stored, and following it changes no file.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "BrowserLink.h"
#include "HtmlScan.h"
#include "Sandbox.h"

using namespace robustness;
using kordal_test::CgiResult;
using kordal_test::CgiRun;
using kordal_test::RunCgi;

namespace {

typedef std::vector<std::pair<std::string, std::string>> Params;

// One channel with one device. Driver names hold no "/": they stay plain file names.
struct Chanel {
    std::string number;
    std::string kind;  // serial, tcp, udp
    std::string addr;  // com_number for a serial channel
    std::string portRemote;
    std::string portLocal;
    std::string typeUSO;
    std::string typeProtocol;
};

const std::vector<Chanel>& Chanels()
{
    static const std::vector<Chanel> chanels = {
        {"1", "serial", "1", "", "", "A+B=1&x", "P#2%41"},
        // A device link that splits at the address's "&" removes addressUSO from the device.
        {"2", "tcp", "10.0.0.9&mode=del&paramname1=addressUSO", "50#2", "", "T+1", "Q=2"},
        {"3", "udp", "a+b=%41", "1%2", "7+7#&=", "U%26", "V=#"},
        // A browser drops a tab anywhere ("10.0.0.17" may be another channel) and trims
        // blanks and control bytes from the end of a link. The TCP remote port ends the
        // network list's link; the UDP local port ends every link of its channel.
        {"4", "tcp", "10.0.0.1\t7", "50\x1f", "", "T4", "Q4"},
        {"5", "udp", "10.0.0.2\t", "8 ", " 9 ", "U5", "V5"},
    };
    return chanels;
}

std::string KordalIni()
{
    std::string ini = "[General Options]\nquan_channels=5\n";
    for (const Chanel& c : Chanels()) {
        ini += "[Channel" + c.number + " " + c.kind + "]\n";
        if (c.kind == "serial") ini += "com_number=" + c.addr + "\n";
        if (c.kind == "tcp") ini += "IP_addr_remote=" + c.addr + "\nIP_port=" + c.portRemote + "\n";
        if (c.kind == "udp")
            ini += "IP_addr_remote=" + c.addr + "\nIP_port_remote=" + c.portRemote + "\nIP_port_local=" + c.portLocal +
                   "\n";
        ini += "[Options Channel" + c.number + "]\ntype_USO=" + c.typeUSO + "\ntype_protocol=" + c.typeProtocol +
               "\nquan_USO=1\n";
        ini += "[Options USO1 Channel" + c.number + "]\naddressUSO=" + c.number + "\n";
    }
    return ini;
}

CgiRun PageRun(const std::string& cgi, const std::string& query)
{
    CgiRun run;
    run.cgi = cgi;
    run.query = query;
    run.rawFiles = {{"/plx/settings/kordal.ini", kordal_test::ToCp866(KordalIni())}};
    run.devices = {"ttyS0"};
    return run;
}

// A link as the test shows it: the target path and each parameter as a
// browser reads it, in name order (a repeated name shows twice).
std::string Shown(const std::string& path, Params params)
{
    std::sort(params.begin(), params.end());
    std::string shown = path;
    for (const auto& p : params) shown += " " + p.first + "=[" + p.second + "]";
    return shown;
}

struct Link {
    LinkTarget target;
    std::string shown;
};

// The links (a href, form action) of a page served at pagePath.
std::vector<Link> LinksOf(const std::string& pagePath, const CgiResult& r)
{
    std::vector<Link> links;
    for (const Tag& tag : ScanHtml(r.out).tags) {
        if (tag.end || (tag.name != "a" && tag.name != "form")) continue;
        for (const auto& attribute : tag.attributes) {
            if (attribute.first != (tag.name == "a" ? "href" : "action")) continue;
            const LinkTarget target = ResolveLink(pagePath, DecodeReferences(attribute.second));
            links.push_back({target, Shown(target.path, BrowserParams(target.query))});
        }
    }
    return links;
}

std::vector<std::string> ShownLinks(const std::vector<Link>& links)
{
    std::vector<std::string> shown;
    for (const Link& link : links) shown.push_back(link.shown);
    std::sort(shown.begin(), shown.end());
    return shown;
}

// The port parameters of a channel's links; a TCP channel's IP_port_local
// is present and empty where withLocal.
Params PortParams(const Chanel& c, bool withLocal = true)
{
    if (c.kind == "serial") return {{"com", c.addr}};
    Params params = {{"IP_addr_remote", c.addr}, {"IP_port_remote", c.portRemote}};
    if (withLocal || c.kind == "udp") params.emplace_back("IP_port_local", c.portLocal);
    return params;
}

Params With(Params params, const std::string& name, const std::string& value)
{
    params.emplace_back(name, value);
    return params;
}

std::string DriverValue(const Chanel& c)
{
    return c.typeUSO + "(" + c.typeProtocol + ")Channel" + c.number;
}

// The channel dialog's link: a serial port names its channel.
std::string ChanelLink(const Chanel& c, bool withLocal = true)
{
    Params params = PortParams(c, withLocal);
    if (c.kind == "serial") params.emplace_back("SectionName", "Channel" + c.number);
    return Shown("/Kordal/chanel/chanel.cgi", params);
}

// The links of a device: its dialog and its two tag lists.
std::vector<std::string> DeviceLinks(const Chanel& c)
{
    const std::string device = "USO1" + DriverValue(c);
    return {Shown("/Kordal/USO/USO.cgi", With(PortParams(c), "SectionName", device)),
            Shown("/Kordal/Attach/Attach.cgi", With(PortParams(c), "SectionName", "Attach" + device)),
            Shown("/Kordal/Trend/Trend.cgi", With(PortParams(c), "SectionName", "Trend" + device))};
}

std::vector<std::string> Sorted(std::vector<std::string> links)
{
    std::sort(links.begin(), links.end());
    return links;
}

// Following the link (its query sent as a browser sends it) answers a page and
// leaves every file as it was.
void ExpectFollowedReadOnly(const std::string& page, const std::vector<Link>& links)
{
    for (const Link& link : links) {
        if (!link.target.hasQuery) continue;
        const CgiRun run = PageRun(link.target.path.substr(1), SentQuery(link.target.query));
        const CgiResult r = RunCgi(run);
        EXPECT_EQ(0, r.exitCode) << page << " -> " << link.shown << "\n" << r.err;
        EXPECT_EQ(run.rawFiles, r.files) << page << " -> " << link.shown << " changed a file";
    }
}

// Opens the page (cgi, below the install) and checks that its links are
// exactly expected, then follows each.
void ExpectPageLinks(const std::string& cgi, const char* what, const std::vector<std::string>& expected)
{
    const CgiResult r = RunCgi(PageRun(cgi, ""));
    ASSERT_EQ(0, r.exitCode) << r.err;
    const std::vector<Link> links = LinksOf("/" + cgi, r);
    EXPECT_EQ(Sorted(expected), ShownLinks(links));
    ExpectFollowedReadOnly(what, links);
}

TEST(LinkValues, TreeLinksCarryStoredValuesWhole)
{
    std::vector<std::string> expected = {"/Kordal/Quorvel/Quorvel.cgi", "/Kordal/chanel/serials.cgi",
                                         "/Kordal/chanel/eth.cgi"};
    for (const Chanel& c : Chanels()) {
        expected.push_back(ChanelLink(c));
        expected.push_back(Shown("/Kordal/driver/Driver.cgi", With(PortParams(c), "SectionName", DriverValue(c))));
        for (const std::string& link : DeviceLinks(c)) expected.push_back(link);
    }
    ExpectPageLinks("Kordal/tree.cgi", "tree", expected);
}

TEST(LinkValues, EthListLinksCarryStoredValuesWhole)
{
    std::vector<std::string> expected;
    for (const Chanel& c : Chanels())
        if (c.kind != "serial") expected.push_back(ChanelLink(c, false));
    ExpectPageLinks("Kordal/chanel/eth.cgi", "eth list", expected);
}

TEST(LinkValues, GeneralOptionsOverviewLinksCarryStoredValuesWhole)
{
    std::vector<std::string> expected;
    for (const Chanel& c : Chanels()) {
        expected.push_back(ChanelLink(c));
        for (const std::string& link : DeviceLinks(c)) expected.push_back(link);
    }
    ExpectPageLinks("Kordal/Quorvel/Quorvel.cgi", "general options", expected);
}

// The driver page, opened by the tree's driver link, links its device with
// the values of its own request.
TEST(LinkValues, DriverPageDeviceLinksCarryStoredValuesWhole)
{
    const CgiResult tree = RunCgi(PageRun("Kordal/tree.cgi", ""));
    ASSERT_EQ(0, tree.exitCode) << tree.err;
    std::vector<Link> driverLinks;
    for (const Link& link : LinksOf("/Kordal/tree.cgi", tree))
        if (link.target.path == "/Kordal/driver/Driver.cgi") driverLinks.push_back(link);
    ASSERT_EQ(Chanels().size(), driverLinks.size());

    std::vector<std::string> shown, expected;
    std::vector<Link> deviceLinks;
    for (const Link& driver : driverLinks) {
        const CgiResult r = RunCgi(PageRun("Kordal/driver/Driver.cgi", SentQuery(driver.target.query)));
        ASSERT_EQ(0, r.exitCode) << driver.shown << "\n" << r.err;
        for (const Link& link : LinksOf("/Kordal/driver/Driver.cgi", r)) {
            shown.push_back(link.shown);
            deviceLinks.push_back(link);
        }
    }
    for (const Chanel& c : Chanels())
        expected.push_back(Shown("/Kordal/USO/USO.cgi", With(PortParams(c), "SectionName", "USO1" + DriverValue(c))));
    EXPECT_EQ(Sorted(expected), Sorted(shown));
    ExpectFollowedReadOnly("driver page", deviceLinks);
}

}  // namespace
