// The active console selector and switchConsole, through the installed CGIs.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ConsoleRun.h"

using namespace console_test;

namespace {

const char kKeyFile[] = "/tmp/web_act_console.shm";

// /dev/vcsa1 to /dev/vcsa9: console N is one row of N columns showing its digit,
// so a snapshot tells which console was served.
std::string ConsoleScreen(int n)
{
    return Vcsa(1, n, n - 1, 0, TextCells(1, n, std::string(n, static_cast<char>('0' + n))));
}

kordal_test::CgiRun NineConsoles()
{
    kordal_test::CgiRun run;
    for (int n = 1; n <= 9; ++n) run.rawFiles["/dev/vcsa" + std::to_string(n)] = ConsoleScreen(n);
    return run;
}

TEST(ConsoleSelector, FirstRequestCreatesKeyFileAndSegmentHoldingOne)
{
    Sequence seq = RunSteps(
        {
            Shell(std::string("test -e ") + kKeyFile + " && echo present || echo absent"),
            Cgi("getBuffer.cgi", ""),
            Shell(std::string("stat -c '%d %i' ") + kKeyFile + "; tail -n +2 /proc/sysvipc/shm"),
            Cgi("getBuffer.cgi", ""),
        },
        NineConsoles());
    ASSERT_EQ(4u, seq.replies.size());
    EXPECT_EQ("absent\n", seq.replies[0].out);
    EXPECT_EQ(Ok(ConsoleScreen(1)), seq.replies[1].out);
    EXPECT_EQ(0, seq.replies[1].exitCode);
    EXPECT_EQ(Ok(ConsoleScreen(1)), seq.replies[3].out);

    // The key file is an empty regular file.
    ASSERT_EQ(1u, seq.result.files.count(kKeyFile));
    EXPECT_EQ("", seq.result.files[kKeyFile]);

    // One segment of 4 bytes, mode 0777, keyed by ftok(key file, 50).
    std::istringstream listing(seq.replies[2].out);
    unsigned long long dev = 0, ino = 0;
    long key = 0, id = 0, size = 0;
    std::string perms;
    listing >> dev >> ino >> key >> id >> perms >> size;
    ASSERT_FALSE(listing.fail()) << seq.replies[2].out;
    const long ftokKey = static_cast<long>((ino & 0xFFFF) | ((dev & 0xFF) << 16) | (50ul << 24));
    EXPECT_EQ(ftokKey, key);
    EXPECT_EQ("777", perms);
    EXPECT_EQ(4, size);
    std::string rest, line;
    std::getline(listing, rest);
    EXPECT_FALSE(std::getline(listing, line)) << "a second segment: " << line;
}

TEST(ConsoleSelector, StoredNumberServesEveryLaterRequest)
{
    Sequence seq = RunSteps(
        {
            Cgi("switchConsole.cgi", "console=4"),
            Cgi("getBuffer.cgi", ""),
            Cgi("getCompressedBuffer.cgi", ""),
            Cgi("switchConsole.cgi", "console=9"),
            Cgi("getBuffer.cgi", ""),
            Cgi("getBuffer.cgi", ""),
        },
        NineConsoles());
    ASSERT_EQ(6u, seq.replies.size());
    EXPECT_EQ(Ok(), seq.replies[0].out);
    EXPECT_EQ(0, seq.replies[0].exitCode);
    EXPECT_EQ(Ok(ConsoleScreen(4)), seq.replies[1].out);
    // rows, columns, x, y of console 4 head the compressed reply too
    EXPECT_EQ(Ok(ConsoleScreen(4).substr(0, 4)), seq.replies[2].out.substr(0, kHeader.size() + 5));
    EXPECT_EQ(Ok(), seq.replies[3].out);
    EXPECT_EQ(Ok(ConsoleScreen(9)), seq.replies[4].out);
    EXPECT_EQ(Ok(ConsoleScreen(9)), seq.replies[5].out);
}

enum class Answer { Stored, Refused, Unparsed };

struct SwitchCase {
    const char* label;
    const char* query;  // nullptr: QUERY_STRING unset
    Answer answer;
    int console;  // active console afterwards (5 before the request)
};

// How switchConsole reads `console`: strtol as on the 32-bit controller,
// checked for 1 to 9 before any narrowing.
const std::vector<SwitchCase> kSwitchCases = {
    {"nine", "console=9", Answer::Stored, 9},
    {"one", "console=1", Answer::Stored, 1},
    {"zero", "console=0", Answer::Refused, 5},
    {"ten", "console=10", Answer::Refused, 5},
    {"digits then letters", "console=3abc", Answer::Stored, 3},
    {"decimal point", "console=7.9", Answer::Stored, 7},
    {"leading zeros", "console=007", Answer::Stored, 7},
    {"no digits", "console=abc", Answer::Refused, 5},
    {"empty value", "console=", Answer::Refused, 5},
    {"plus decodes to a leading blank", "console=+7", Answer::Stored, 7},
    {"escaped plus sign", "console=%2B8", Answer::Stored, 8},
    {"escaped tab", "console=%096", Answer::Stored, 6},
    {"NUL ends the number", "console=6%00", Answer::Stored, 6},
    {"negative", "console=-3", Answer::Refused, 5},
    {"minus zero", "console=-0", Answer::Refused, 5},
    // reads as LONG_MIN on the controller; a 64-bit read would wrap to 3
    {"large negative", "console=-4294967293", Answer::Refused, 5},
    // reads as LONG_MAX on the controller; a 64-bit read would wrap to 3
    {"beyond 32 bits", "console=4294967299", Answer::Refused, 5},
    {"blank between sign and digits", "console=-+3", Answer::Refused, 5},
    {"first of two wins", "console=2&console=8", Answer::Stored, 2},
    {"after another name", "x=1&console=6", Answer::Stored, 6},
    {"name with capital", "Console=4", Answer::Refused, 5},
    {"misspelt name", "consol=4", Answer::Refused, 5},
    {"escaped name", "consol%65=4", Answer::Refused, 5},
    {"missing parameter", "", Answer::Refused, 5},
    {"piece without =", "console", Answer::Unparsed, 5},
    {"trailing &", "console=4&", Answer::Unparsed, 5},
    {"bad escape", "console=%4", Answer::Unparsed, 5},
    {"query unset", nullptr, Answer::Unparsed, 5},
};

// Each case runs in a sandbox of its own, so that the run limit of each
// stays far above its three requests however slow the build or busy the machine.
TEST(ConsoleSwitch, AcceptsAndRefusesValues)
{
    for (const SwitchCase& c : kSwitchCases) {
        SCOPED_TRACE(c.label);
        Step request = Cgi("switchConsole.cgi", c.query ? c.query : "");
        request.unsetQuery = c.query == nullptr;
        Sequence seq =
            RunSteps({Cgi("switchConsole.cgi", "console=5"), request, Cgi("getBuffer.cgi", "")}, NineConsoles());
        ASSERT_EQ(3u, seq.replies.size());
        const Reply& reset = seq.replies[0];
        const Reply& answer = seq.replies[1];
        const Reply& served = seq.replies[2];
        ASSERT_EQ(Ok(), reset.out);
        switch (c.answer) {
        case Answer::Stored:
            EXPECT_EQ(Ok(), answer.out);
            EXPECT_EQ(0, answer.exitCode);
            break;
        case Answer::Refused:
            EXPECT_EQ(Failed(), answer.out);
            EXPECT_EQ(255, answer.exitCode);
            break;
        case Answer::Unparsed:
            EXPECT_EQ(HeaderOnly(), answer.out);
            EXPECT_EQ(255, answer.exitCode);
            break;
        }
        EXPECT_EQ(Ok(ConsoleScreen(c.console)), served.out);
    }
}

// A segment that another process has created but not yet set (it holds 0
// for a moment), or that holds any other number outside 1 to 9, serves
// console 1: never console 0, the one in front, nor a console that is not there.
TEST(ConsoleSelector, NumberOutsideOneToNineCountsAsOne)
{
    kordal_test::CgiRun run = NineConsoles();
    run.rawFiles["/dev/vcsa0"] = Vcsa(1, 1, 0, 0, TextCells(1, 1, "0"));
    run.rawFiles["/dev/vcsa10"] = Vcsa(1, 2, 0, 0, TextCells(1, 2, "10"));
    run.devices = {"tty1"};  // keyPressed finds console 1's terminal only
    const std::string probe = kordal_test::ShellLauncher() + "'" + SEGMENT_PROBE + "' ";
    for (const char* number : {"0", "10", "-3", "2147483647"}) {
        SCOPED_TRACE(number);
        Sequence seq = RunSteps(
            {
                Shell(probe + number),
                Cgi("getBuffer.cgi", ""),
                Cgi("getCompressedBuffer.cgi", ""),
                Cgi("keyPressed.cgi", "key=65"),
                Cgi("switchConsole.cgi", "console=4"),
                Cgi("getBuffer.cgi", ""),
            },
            run);
        ASSERT_EQ(6u, seq.replies.size());
        EXPECT_EQ(0, seq.replies[0].exitCode) << "the probe failed";
        EXPECT_EQ(Ok(ConsoleScreen(1)), seq.replies[1].out);
        // rows, columns, x, y of console 1 head the compressed reply
        EXPECT_EQ(Ok(ConsoleScreen(1).substr(0, 4)), seq.replies[2].out.substr(0, kHeader.size() + 5));
        EXPECT_EQ(Ok(), seq.replies[3].out);
        EXPECT_EQ(0, seq.replies[3].exitCode);
        EXPECT_EQ(Ok(), seq.replies[4].out);
        EXPECT_EQ(Ok(ConsoleScreen(4)), seq.replies[5].out);
    }
}

// Where the segment cannot be looked up (a segment of another size holds the
// key), the request fails with the header alone and the key file is removed,
// so that a later request starts afresh with a new key.
TEST(ConsoleSelector, FailedLookupRemovesTheKeyFile)
{
    const std::string probe = kordal_test::ShellLauncher() + "'" + SEGMENT_PROBE + "' ";
    Sequence seq = RunSteps(
        {
            Shell(probe + "small"),
            Cgi("getBuffer.cgi", ""),
            Shell(std::string("test -e ") + kKeyFile + " && echo present || echo absent"),
            Shell(probe + "small"),
            Cgi("switchConsole.cgi", "console=2"),
            Shell(std::string("test -e ") + kKeyFile + " && echo present || echo absent"),
        },
        NineConsoles());
    ASSERT_EQ(6u, seq.replies.size());
    EXPECT_EQ(0, seq.replies[0].exitCode) << "the probe failed";
    EXPECT_EQ(HeaderOnly(), seq.replies[1].out);
    EXPECT_EQ(255, seq.replies[1].exitCode);
    EXPECT_EQ("absent\n", seq.replies[2].out);
    EXPECT_EQ(0, seq.replies[3].exitCode) << "the probe failed";
    EXPECT_EQ(HeaderOnly(), seq.replies[4].out);
    EXPECT_EQ(255, seq.replies[4].exitCode);
    EXPECT_EQ("absent\n", seq.replies[5].out);
}

// Where the segment cannot be attached, the request fails with the header
// alone; the segment it has just created goes, and so does the key file: the
// next request starts afresh and serves console 1.
TEST(ConsoleSelector, FailedAttachRemovesSegmentAndKeyFile)
{
    kordal_test::CgiRun run = NineConsoles();
    std::string preload = std::string("LD_PRELOAD='") + SHMAT_FAULT_SHIM + "' ";
#if defined(__SANITIZE_ADDRESS__)
    preload += "ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0 ";
#endif
    const std::string cgi = kordal_test::ShellLauncher() + "'" + KORDAL_STAGE_DIR + "/console/getBuffer.cgi'";
    const std::string state = std::string("test -e ") + kKeyFile +
                              " && echo key file || echo no key file; tail -n +2 /proc/sysvipc/shm | wc -l";
    Sequence seq = RunSteps(
        {
            Shell("QUERY_STRING= " + preload + cgi + " 2>/dev/null; echo $?"),
            Shell(state),
            Cgi("getBuffer.cgi", ""),
            Shell(state),
        },
        run);
    ASSERT_EQ(4u, seq.replies.size());
    EXPECT_EQ(HeaderOnly() + "255\n", seq.replies[0].out);
    EXPECT_EQ("no key file\n0\n", seq.replies[1].out);
    EXPECT_EQ(Ok(ConsoleScreen(1)), seq.replies[2].out);
    EXPECT_EQ("key file\n1\n", seq.replies[3].out);
}

// The key file lies in /tmp, where anyone may plant a link in its place.
TEST(ConsoleSelector, PlantedLinkIsNotFollowed)
{
    // A dangling link: the request fails and nothing is created at its target.
    kordal_test::CgiRun run = NineConsoles();
    Sequence dangling = RunSteps(
        {
            Shell(std::string("ln -s /plx/victim ") + kKeyFile),
            Cgi("switchConsole.cgi", "console=2"),
            Cgi("getBuffer.cgi", ""),
        },
        run);
    ASSERT_EQ(3u, dangling.replies.size());
    for (size_t i : {1u, 2u}) {
        EXPECT_EQ(HeaderOnly(), dangling.replies[i].out) << "step " << i;
        EXPECT_EQ(255, dangling.replies[i].exitCode) << "step " << i;
    }
    EXPECT_EQ(0u, dangling.result.files.count("/plx/victim"));
    EXPECT_EQ("/plx/victim", dangling.result.links[kKeyFile]);

    // A link to an existing file: the file is left as it is.
    run.rawFiles["/plx/victim"] = "precious";
    Sequence existing = RunSteps(
        {
            Shell(std::string("ln -s /plx/victim ") + kKeyFile),
            Cgi("getBuffer.cgi", ""),
        },
        run);
    ASSERT_EQ(2u, existing.replies.size());
    EXPECT_EQ(Ok(ConsoleScreen(1)), existing.replies[1].out);
    EXPECT_EQ("precious", existing.result.files["/plx/victim"]);
}

TEST(ConsoleSelector, ExistingKeyFileIsNotTruncated)
{
    kordal_test::CgiRun run = NineConsoles();
    run.rawFiles[kKeyFile] = "left by someone";
    kordal_test::CgiResult result = RunConsole("getBuffer.cgi", "", run);
    EXPECT_EQ(Ok(ConsoleScreen(1)), result.out);
    EXPECT_EQ("left by someone", result.files[kKeyFile]);
}

}  // namespace
