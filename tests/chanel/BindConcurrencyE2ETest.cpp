// Twenty bind and unbind requests at once against one kordal.ini: every
// state of the file that a reader can see, and the last one, is a whole
// configuration that some request saved, never a torn one; and since the
// changing pages take the settings lock in turn, no request's change is lost.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "ChanelActions.h"

using namespace chanel_test;
using kordal_test::CgiResult;
using kordal_test::CgiRun;
using kordal_test::FromCp866;
using kordal_test::RunCgi;

namespace {

const int kChannels = 10;  // serial channels 1..10 on ports 1..10, driver D<k>, one device each
const int kBinds = 10;     // binds of driver N<j> to port 100+j
const char kSnapshots[] = "/tmp/snap/";

std::string Configuration()
{
    std::string text = "; a comment that the first save drops\n[General Options]\nquan_channels=10\nwork_mode=1\n";
    for (int k = 1; k <= kChannels; ++k) {
        const std::string n = std::to_string(k);
        text += "[Channel" + n + " serial]\ncom_number=" + n + "\ncom_baud=19200\n";
        text += "[Options Channel" + n + "]\ntype_USO=D" + n + "\ntype_protocol=P\nquan_USO=1\n";
        text += "[Options USO1 Channel" + n + "]\nmarker=" + n + "\n";
        text += "[Attach USO1 Channel" + n + "]\n1=tag" + n + "\n";
    }
    return text;
}

typedef std::map<std::string, std::map<std::string, std::string>> Ini;

// The file read strictly: every line a section line or a key line, the last
// one ended by a line feed, no section twice.
::testing::AssertionResult Parse(const std::string& text, Ini& ini)
{
    if (text.empty() || text.back() != '\n') return ::testing::AssertionFailure() << "not ended by a line feed";
    std::istringstream in(text);
    std::string line, section;
    while (std::getline(in, line)) {
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            section = line;
            if (ini.count(section)) return ::testing::AssertionFailure() << "twice: " << line;
            ini[section];
            continue;
        }
        size_t eq = line.find('=');
        if (section.empty() || eq == std::string::npos || eq == 0)
            return ::testing::AssertionFailure() << "torn line: " << line;
        ini[section][line.substr(0, eq)] = line.substr(eq + 1);
    }
    return ::testing::AssertionSuccess();
}

// A whole configuration: channels 1..n without gaps, quan_channels n, each
// channel one of the original ones (with its driver, settings, device and tag
// list under its number) or one that a bind created complete; no section
// besides these and the general options.
::testing::AssertionResult WholeConfiguration(const std::string& text)
{
    Ini ini;
    ::testing::AssertionResult parsed = Parse(text, ini);
    if (!parsed) return parsed;
    std::set<std::string> expected = {"[General Options]"};
    std::set<std::string> ports;
    size_t n = 0;
    while (ini.count("[Channel" + std::to_string(n + 1) + " serial]")) ++n;
    if (ini["[General Options]"]["quan_channels"] != std::to_string(n) || ini["[General Options]"]["work_mode"] != "1")
        return ::testing::AssertionFailure() << "general options do not fit " << n << " channels";
    for (size_t c = 1; c <= n; ++c) {
        const std::string num = std::to_string(c);
        const std::string chanel = "[Channel" + num + " serial]", options = "[Options Channel" + num + "]";
        expected.insert(chanel);
        expected.insert(options);
        const std::string port = ini[chanel]["com_number"];
        if (!ports.insert(port).second) return ::testing::AssertionFailure() << "port " << port << " twice";
        const long p = std::atol(port.c_str());
        typedef std::map<std::string, std::string> Keys;
        if (p >= 1 && p <= kChannels) {
            const std::string device = "[Options USO1 Channel" + num + "]", tags = "[Attach USO1 Channel" + num + "]";
            expected.insert(device);
            expected.insert(tags);
            if (ini[chanel] != Keys{{"com_number", port}, {"com_baud", "19200"}} ||
                ini[options] != Keys{{"type_USO", "D" + port}, {"type_protocol", "P"}, {"quan_USO", "1"}} ||
                ini[device] != Keys{{"marker", port}} || ini[tags] != Keys{{"1", "tag" + port}})
                return ::testing::AssertionFailure() << "channel " << num << " is not whole";
        } else if (p > 100 && p <= 100 + kBinds) {
            const Keys bound = {{"com_number", port},  {"com_baud", "9600"},  {"com_databits", "8"},
                                {"com_parity", "not"}, {"com_stopbits", "1"}, {"data_flow", "HD"}};
            const Keys driver = {{"type_USO", "N" + std::to_string(p - 100)},
                                 {"type_protocol", "P"},
                                 {"quan_retry", "3"},
                                 {"sendpause", "0"},
                                 {"time_busy", "0"},
                                 {"time_reconnect", "0"},
                                 {"timeout", "500"}};
            if (ini[chanel] != bound || ini[options] != driver)
                return ::testing::AssertionFailure() << "bound channel " << num << " is not whole";
        } else {
            return ::testing::AssertionFailure() << "channel " << num << " on unknown port " << port;
        }
    }
    for (const auto& section : ini)
        if (!expected.count(section.first)) return ::testing::AssertionFailure() << "stray " << section.first;
    return ::testing::AssertionSuccess();
}

TEST(BindConcurrency, TwentyRequestsAtOnceLeaveAWholeConfiguration)
{
    // Queries travel in variables, so that no quoting can change them.
    CgiRun run = Action("", "", Configuration());
    std::string script =
        "mkdir /tmp/snap /tmp/out || exit 97\n"
        "( n=0; while [ ! -e /tmp/done ] && [ $n -lt 400 ]; do\n"
        "    cat /plx/settings/kordal.ini > /tmp/snap/$n; n=$((n+1)); done ) &\n"
        "reader=$!\npids=\n";
    for (int i = 1; i <= kChannels + kBinds; ++i) {
        const std::string n = std::to_string(i);
        if (i <= kChannels)
            run.env["Q" + n] = "mode=unbind&ChanelType=serial&com=" + n + "&type_USO1=D" + n + "&type_protocol1=P";
        else
            run.env["Q" + n] = "mode=bind&ChanelType=serial&com=" + std::to_string(100 + i - kChannels) +
                               "&type_USO=N" + std::to_string(i - kChannels) + "&type_protocol=P";
        script += "( QUERY_STRING=\"$Q" + n + "\" " + Program("Kordal/chanel/bind.cgi") + " > /tmp/out/" + n +
                  "; echo $? > /tmp/out/rc" + n + " ) &\npids=\"$pids $!\"\n";
    }
    script += "wait $pids\ntouch /tmp/done\nwait $reader\n";
    run.cgi = "/bin/sh";
    run.args = {"-c", script};
    run.timeoutMs = 60000;

    CgiResult r = RunCgi(run);
    ASSERT_TRUE(RanCleanly(r)) << r.err;
    for (int i = 1; i <= kChannels + kBinds; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_EQ("0\n", r.files["/tmp/out/rc" + n]) << n;
        EXPECT_EQ(0u, r.files["/tmp/out/" + n].find(Frame())) << n;
    }

    // Every state seen while the requests ran (the first may still be the
    // original file), and the last.
    int seen = 0;
    for (const auto& file : r.files) {
        if (file.first.compare(0, sizeof kSnapshots - 1, kSnapshots) != 0) continue;
        const std::string text = FromCp866(file.second);
        if (text == Configuration()) continue;
        ++seen;
        EXPECT_TRUE(WholeConfiguration(text)) << file.first << ":\n" << text;
    }
    const std::string last = KordalAfter(r);
    EXPECT_NE(Configuration(), last);
    EXPECT_TRUE(WholeConfiguration(last)) << last;
    RecordProperty("states", seen);

    // Every unbind and every bind is in the final file: the original drivers
    // are gone and each new driver has its channel on its own port.
    Ini ini;
    ASSERT_TRUE(Parse(last, ini));
    std::set<std::string> ports;
    for (const auto& section : ini)
        if (section.first.find(" serial]") != std::string::npos) ports.insert(section.second.at("com_number"));
    std::set<std::string> expected;
    for (int j = 1; j <= kBinds; ++j) expected.insert(std::to_string(100 + j));
    EXPECT_EQ(expected, ports) << last;
}

}  // namespace
