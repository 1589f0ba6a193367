// Numbers beyond 32 bits, through the installed programs. On the controller
// long has 32 bits and strtol saturates at its limits; on a 64-bit build the
// same text reads as a larger number, and a cut to int keeps only its low
// bits. Every case below answers differently under either 64-bit reading, and
// the same on every build: these tests run on amd64 and, under emulation, on
// armhf.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CTolvan.h"
#include "Sandbox.h"

using kordal_test::CgiResult;
using kordal_test::CgiRun;
using kordal_test::RunCgi;

namespace {

const std::string kMultipart = "Content-Type: multipart\n\n";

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
        if (end == std::string::npos || textEnd == std::string::npos)
            break;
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

// The console number: values whose low 32 bits are 3 are out of range, not
// console 3.
TEST(TargetNumbers, ConsoleNumberSaturates)
{
    const struct {
        const char* console;
        bool accepted;
    } cases[] = {
        {"3", true},
        {"4294967299", false},
        {"-4294967293", false},
        {"2147483648", false},
    };
    for (const auto& c : cases) {
        CgiRun run;
        run.cgi = "console/switchConsole.cgi";
        run.query = std::string("console=") + c.console;
        CgiResult r = RunCgi(run);
        EXPECT_EQ(c.accepted ? 0 : 255, r.exitCode) << c.console << ": " << r.err;
        EXPECT_EQ(kMultipart + (c.accepted ? std::string(1, '\0') : std::string("\x01")), r.out)
            << "console=" << c.console;
    }
}

// The mode of this boot as stored in /tmp/prg_cur: print shows the value
// read, start ends with its low eight bits.
TEST(TargetNumbers, ModeFileValueSaturates)
{
    const struct {
        const char* stored;
        const char* printed;
        int status;
    } cases[] = {
        {"256\n", "256\n", 0},
        {"4294967297\n", "2147483647\n", 255},
        {"-4294967297\n", "-2147483648\n", 0},
        {"2147483648\n", "2147483647\n", 255},
    };
    for (const auto& c : cases) {
        for (const char* command : {"print", "start"}) {
            CgiRun run;
            run.cgi = "tools/dravik";
            run.method = "";
            run.args = {command};
            if (std::string(command) == "start")
                run.args.push_back("0");
            run.rawFiles["/tmp/prg_cur"] = c.stored;
            // Neither command reboots; should one ever try, no reboot is found.
            run.env["PATH"] = "/nonexistent";
            CgiResult r = RunCgi(run);
            if (std::string(command) == "print") {
                EXPECT_EQ(0, r.exitCode) << c.stored << r.err;
                EXPECT_EQ(c.printed, r.out) << "prg_cur " << c.stored;
            } else {
                EXPECT_EQ(c.status, r.exitCode) << "prg_cur " << c.stored << r.err;
                EXPECT_EQ("", r.out);
            }
            EXPECT_EQ(c.stored, r.files["/tmp/prg_cur"]);
        }
    }
}

// A POST body's CONTENT_LENGTH (read by libTolvan's Init): lengths whose low
// 32 bits are 3 are far too large, so nothing is read.
TEST(TargetNumbers, ContentLengthSaturates)
{
    const struct {
        const char* length;
        const char* params;
    } cases[] = {
        {"3", "a=b\n"},
        {"4294967299", ""},
        {"-4294967293", ""},
        {"2147483648", ""},
    };
    const std::string frame = CTolvan(KORDAL_DOCTYPE, "", "").output.str();
    for (const auto& c : cases) {
        CgiRun run;
        run.cgi = ECHO_CGI;
        run.method = "POST";
        run.body = "a=b\n";
        run.env["CONTENT_LENGTH"] = c.length;
        CgiResult r = RunCgi(run);
        EXPECT_EQ(0, r.exitCode) << c.length << ": " << r.err;
        EXPECT_EQ(frame + c.params, r.out) << "CONTENT_LENGTH " << c.length;
    }
}

}  // namespace
