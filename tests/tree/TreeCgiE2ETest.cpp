// The installed tree CGI in the sandbox: whole responses against golden
// files, and the per-driver links it leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>
#include <string>

#include "CTolvan.h"
#include "Sandbox.h"

using kordal_test::CgiResult;
using kordal_test::CgiRun;
using kordal_test::MatchesGolden;
using kordal_test::ReadFile;
using kordal_test::RunCgi;

namespace {

const std::string CGI = "Kordal/tree.cgi";
const std::string KORDAL_INI = "/plx/settings/kordal.ini";
const std::string DRIVERS = "/plx/guicfg/kordal/drivers/";

std::string Fixture(const std::string& name)
{
    return ReadFile(std::string(KORDAL_TEST_DIR) + "/fixtures/" + name);
}

std::string Frame()
{
    CTolvan frame(KORDAL_DOCTYPE, "",
                  "<link rel=\"stylesheet\" href=\"tree.css\" type=\"text/css\">\n"
                  "<script type='text/javascript' src='toggle_tree.js'></script>\n");
    return frame.output.str();
}

// The tree that follows the frame, one line, with a line feed put before
// every list so that golden files can be read; the tree itself holds none.
::testing::AssertionResult TreeMatches(const std::string& golden, const CgiResult& result)
{
    if (result.exitCode != 0) return ::testing::AssertionFailure() << "exit " << result.exitCode << ": " << result.err;
    const std::string frame = Frame();
    if (result.out.compare(0, frame.size(), frame) != 0)
        return ::testing::AssertionFailure() << "the response does not begin with the page frame";
    std::string tree = result.out.substr(frame.size());
    if (tree.find('\n') != std::string::npos) return ::testing::AssertionFailure() << "the tree holds a line feed";
    std::string readable;
    for (size_t pos = 0; pos < tree.size();) {
        size_t next = tree.find("<ul ", pos + 1);
        if (next == std::string::npos) next = tree.size();
        readable += tree.substr(pos, next - pos) + "\n";
        pos = next;
    }
    return MatchesGolden(golden, readable);
}

CgiRun WithDrivers(CgiRun run, std::initializer_list<const char*> names)
{
    for (const char* name : names) run.files[DRIVERS + name] = Fixture(std::string("drivers/") + name);
    return run;
}

}  // namespace

// Nothing configured: the three roots and the port of the one device.
TEST(TreeCgi, LonePort)
{
    CgiRun run;
    run.cgi = CGI;
    run.devices = {"ttyS0"};
    EXPECT_TRUE(TreeMatches("lone_port", RunCgi(run)));

    run.devices = {};
    EXPECT_TRUE(TreeMatches("no_port", RunCgi(run)));
}

// A port named only in kordal.ini is shown absent; without a drivers
// directory the driver shows its caption.
TEST(TreeCgi, AbsentPortWithoutDriversDirectory)
{
    CgiRun run;
    run.cgi = CGI;
    run.devices = {"ttyS0"};
    run.files[KORDAL_INI] = Fixture("absent.ini");
    CgiResult result = RunCgi(run);
    EXPECT_TRUE(TreeMatches("absent_port", result));
    EXPECT_TRUE(result.links.empty());
}

// Serial, TCP and UDP channels with drivers, devices and tag lists; two
// channels on one serial port and on one TCP endpoint; a description with
// nested parentheses; the per-driver links.
TEST(TreeCgi, FullConfiguration)
{
    CgiRun run;
    run.cgi = CGI;
    run.devices = {"ttyS0"};
    run.files[KORDAL_INI] = Fixture("full.ini");
    run = WithDrivers(run, {"mb_rtu.ini", "mb_tcp.ini", "ce.ini", "spt.ini"});
    run.files[DRIVERS + "readme.txt"] = "[driver x]\ntype_USO=R\ntype_protocol=M\n";
    CgiResult result = RunCgi(run);
    EXPECT_TRUE(TreeMatches("full", result));

    std::map<std::string, std::string> links = {
        {DRIVERS + "MBRTU", DRIVERS + "mb_rtu.ini"},
        {DRIVERS + "MBTCP", DRIVERS + "mb_tcp.ini"},
        {DRIVERS + "CECE", DRIVERS + "ce.ini"},
        {DRIVERS + "SPTUDP", DRIVERS + "spt.ini"},
    };
    EXPECT_EQ(result.links, links);
    // The configuration is only read.
    EXPECT_EQ(result.files.at(KORDAL_INI), kordal_test::ToCp866(Fixture("full.ini")));
}

// 10.0.0.1 port 12 and 10.0.0.11 port 2 are two endpoints, each with its own
// driver only.
TEST(TreeCgi, EndpointsThatRunTogetherAlike)
{
    CgiRun run;
    run.cgi = CGI;
    run.files[KORDAL_INI] = Fixture("collision.ini");
    run = WithDrivers(run, {"mb_tcp.ini", "ce.ini"});
    EXPECT_TRUE(TreeMatches("collision", RunCgi(run)));
}

// A UDP channel shows devices 1 .. quan_USO, the count read as a number: a
// leading blank or plus sign still gives 3.
TEST(TreeCgi, UdpDeviceCountWithBlankOrSign)
{
    CgiRun run;
    run.cgi = CGI;
    run.files[KORDAL_INI] =
        "[Channel1 udp]\nIP_addr_remote=10.0.0.1\nIP_port_remote=7000\nIP_port_local=7001\n"
        "[Options Channel1]\ntype_USO=SPT\ntype_protocol=UDP\nquan_USO= 3\n"
        "[Channel2 udp]\nIP_addr_remote=10.0.0.2\nIP_port_remote=7000\nIP_port_local=7001\n"
        "[Options Channel2]\ntype_USO=SPT\ntype_protocol=UDP\nquan_USO=+3\n";
    run = WithDrivers(run, {"spt.ini"});
    CgiResult result = RunCgi(run);
    ASSERT_EQ(0, result.exitCode) << result.err;
    for (const char* channel : {"1", "2"}) {
        for (int device = 1; device <= 4; ++device) {
            const std::string link = "./USO/USO.cgi?SectionName=USO" + std::to_string(device) + "SPT(UDP)Channel" +
                                     channel + "&IP_addr_remote=10.0.0." + channel + "&";
            EXPECT_EQ(device <= 3, result.out.find(link) != std::string::npos)
                << "channel " << channel << ", device " << device;
        }
    }
}

// Markup in kordal.ini and in a description reaches the page as text.
TEST(TreeCgi, ConfigurationMarkupIsEscaped)
{
    CgiRun run;
    run.cgi = CGI;
    run.devices = {"ttyS0"};
    run.files[KORDAL_INI] = Fixture("escaping.ini");
    run = WithDrivers(run, {"evil.ini"});
    CgiResult result = RunCgi(run);
    EXPECT_TRUE(TreeMatches("escaping", result));
    std::string tree = result.out.substr(Frame().size());
    for (const char* tag : {"<script", "<b>", "<i>", "<img"}) EXPECT_EQ(tree.find(tag), std::string::npos) << tag;
    EXPECT_EQ(result.links.at(DRIVERS + "MB<i>"), DRIVERS + "evil.ini");
}

// Existing names in the drivers directory that resolve stay as they are,
// links and files alike; a driver name with a slash makes no link.
TEST(TreeCgi, ExistingLinksAreLeftAlone)
{
    namespace fs = std::filesystem;
    fs::path host = fs::path(TREE_WORK_DIR) / "e2e-drivers";
    fs::remove_all(host);
    fs::create_directories(host);
    fs::copy_file(std::string(KORDAL_TEST_DIR) + "/fixtures/drivers/mb_rtu.ini", host / "mb_rtu.ini");
    fs::copy_file(std::string(KORDAL_TEST_DIR) + "/fixtures/drivers/ce.ini", host / "ce.ini");
    fs::create_symlink(DRIVERS + "old_rtu.ini", host / "MBRTU");
    std::ofstream(host / "old_rtu.ini");  // the link resolves, so it is kept
    std::ofstream(host / "slash.ini") << "[driver s]\ntype_USO=../../../settings/x\ntype_protocol=y\n";

    CgiRun run;
    run.cgi = CGI;
    run.binds["/plx/guicfg/kordal/drivers"] = host.string();
    run.files[KORDAL_INI] = Fixture("full.ini");
    CgiResult result = RunCgi(run);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(fs::read_symlink(host / "MBRTU").string(), DRIVERS + "old_rtu.ini");
    EXPECT_EQ(fs::read_symlink(host / "CECE").string(), DRIVERS + "ce.ini");
    EXPECT_EQ(result.files.count("/plx/settings/xy"), 0u);
    EXPECT_EQ(result.links.count("/plx/settings/xy"), 0u);
    // The tree still shows the driver with its description from the file.
    EXPECT_NE(result.out.find("title='Modbus RTU'"), std::string::npos);
}

// Files beside the program that look like serial devices change nothing: the
// same tree as from the installed program.
TEST(TreeCgi, WorkingDirectoryDoesNotChangeThePorts)
{
    namespace fs = std::filesystem;
    fs::path copy = fs::path(TREE_WORK_DIR) / "e2e-cwd";
    fs::remove_all(copy);
    fs::create_directories(copy / "Kordal");
    fs::copy(fs::path(KORDAL_STAGE_DIR) / "Kordal/lib", copy / "Kordal/lib", fs::copy_options::recursive);
    fs::copy_file(fs::path(KORDAL_STAGE_DIR) / "Kordal/tree.cgi", copy / "Kordal/tree.cgi");
    for (const char* name : {"ttyS5", "ttyS6"}) std::ofstream(copy / "Kordal" / name) << "";

    CgiRun run;
    run.cgi = CGI;
    run.devices = {"ttyS0", "ttyS1"};
    run.files[KORDAL_INI] = Fixture("absent.ini");
    CgiResult installed = RunCgi(run);
    run.cgi = (copy / "Kordal/tree.cgi").string();
    CgiResult beside = RunCgi(run);
    ASSERT_EQ(beside.exitCode, 0) << beside.err;
    EXPECT_EQ(beside.out, installed.out);
    EXPECT_EQ(beside.out.find("com=6"), std::string::npos);
    EXPECT_NE(beside.out.find("com=2"), std::string::npos);
}

// Devices in /dev: every ttyS device is a port in the order the directory
// lists them, the last one in that order marked last; a device in a
// subdirectory reads as number 0, so port 1.
TEST(TreeCgi, DevicesInDev)
{
    CgiRun run;
    run.cgi = CGI;
    run.devices = {"ttyS1", "ttyS10", "ttyS0", "tty0", "usb/ttyS3"};
    CgiResult result = RunCgi(run);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::string tree = result.out.substr(Frame().size());
    std::vector<std::string> coms;
    std::vector<bool> last;
    const std::string item = "<ul class=\"Container\">  <li class=\"Node ";
    for (size_t pos = tree.find("chanel.cgi?com="); pos != std::string::npos;
         pos = tree.find("chanel.cgi?com=", pos + 1)) {
        size_t end = tree.find('&', pos);
        coms.push_back(tree.substr(pos + 15, end - pos - 15));
        size_t open = tree.rfind(item, pos);
        last.push_back(tree.compare(open + item.size(), 6, "IsLast") == 0);
    }
    std::vector<std::string> sorted = coms;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"1", "1", "11", "2"}));
    ASSERT_EQ(last.size(), 4u);
    // The last entry and every entry equal to it are marked.
    for (size_t i = 0; i < coms.size(); ++i) EXPECT_EQ(last[i], coms[i] == coms.back()) << i;
}
