// Numbers beyond 32 bits, through the installed programs. On the controller
// long has 32 bits and strtol saturates at its limits; on a 64-bit build the
// same text reads as a larger number, or, cut to int, as its low 32 bits.
// Each case answers differently under either 64-bit reading; every build
// must answer as the controller does. These tests run on amd64 and, under
// emulation, on armhf.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Sandbox.h"

using kordal_test::CgiResult;
using kordal_test::CgiRun;
using kordal_test::RunCgi;

namespace {

// Port links of the tree: the com value of each link and its caption.
std::map<std::string, std::string> PortLinks(const std::string& page)
{
    std::map<std::string, std::string> links;
    const std::string mark = "chanel.cgi?com=";
    for (size_t pos = page.find(mark); pos != std::string::npos; pos = page.find(mark, pos + 1)) {
        size_t begin = pos + mark.size();
        size_t end = page.find_first_not_of("-0123456789", begin);
        size_t text = page.find('>', begin);
        size_t textEnd = text == std::string::npos ? text : page.find('<', text);
        if (end == std::string::npos || textEnd == std::string::npos) break;
        links[page.substr(begin, end - begin)] = page.substr(text + 1, textEnd - text - 1);
    }
    return links;
}

// Port numbers from kordal.ini (com_number) and from the names of the serial
// devices: 4294967297 reads as 2147483647 (not 4294967297, nor 1 when cut
// to int), -4294967297 as -2147483648, and /dev/ttyS4294967296 is port
// 2147483647 + 1, absent because /dev/ttyS2147483647 is not there.
TEST(TargetNumbers, TreePortNumbersSaturate)
{
    CgiRun run;
    run.cgi = "Kordal/tree.cgi";
    run.devices = {"ttyS4294967296", "ttyS1"};
    run.files["/plx/settings/kordal.ini"] =
        "[Channel1 serial]\ncom_number=4294967297\n"
        "[Channel2 serial]\ncom_number=-4294967297\n";
    CgiResult r = RunCgi(run);
    ASSERT_EQ(0, r.exitCode) << r.err;
    const std::map<std::string, std::string> expected = {
        {"2", "Порт&nbsp2"},
        {"2147483648", "Порт&nbsp2147483648(Отсутствует)"},
        {"2147483647", "Порт&nbsp2147483647(Отсутствует)"},
        {"-2147483648", "Порт&nbsp-2147483648(Отсутствует)"},
    };
    EXPECT_EQ(expected, PortLinks(r.out));
}

// The mode of this boot as stored in /tmp/prg_cur: start ends with the low
// eight bits of the value read (1 for 4294967297 read as 64 bits or cut to
// int; 255 for 2147483647).
TEST(TargetNumbers, StoredModeSaturates)
{
    const struct {
        const char* stored;
        int status;
    } cases[] = {
        {"257\n", 1}, {"4294967297\n", 255}, {"-4294967297\n", 0}, {"2147483648\n", 255}, {"-2147483649\n", 0},
    };
    for (const auto& c : cases) {
        CgiRun run;
        run.cgi = "tools/dravik";
        run.method = "";
        run.args = {"start", "0"};
        run.rawFiles["/tmp/prg_cur"] = c.stored;
        // start never reboots; should it ever try, no reboot is found.
        run.env["PATH"] = "/nonexistent";
        CgiResult r = RunCgi(run);
        EXPECT_EQ(c.status, r.exitCode) << "prg_cur " << c.stored << r.err;
        EXPECT_EQ("", r.out);
        EXPECT_EQ(c.stored, r.files["/tmp/prg_cur"]);
    }
}

}  // namespace
