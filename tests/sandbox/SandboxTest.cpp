// The sandbox runner and the end-to-end support library.
#include "Sandbox.h"
#include "TimeScale.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using kordal_test::CgiResult;
using kordal_test::CgiRun;
using kordal_test::RunCgi;

namespace {

// A run of the given script through /bin/sh -c, with every other field of CgiRun left at its
// default.
CgiRun Shell(const std::string& script)
{
    CgiRun run;
    run.cgi = "/bin/sh";
    run.args = {"-c", script};
    return run;
}

// One directory per test process under the build's work tree, so concurrent test binaries never
// share host files.
fs::path HostRoot()
{
    return fs::path(KORDAL_SANDBOX_WORK) / ("sandbox_test-" + std::to_string(getpid()));
}

// A host directory for this test's own files, in the build tree.
fs::path HostDir(const std::string& name)
{
    fs::path dir = HostRoot() / name;
    fs::create_directories(dir);
    return dir;
}

// Registered as a global environment, so the whole host root is removed once, after every test has
// run.
class RemoveHostDirs : public ::testing::Environment {
    void TearDown() override
    {
        // The error_code form keeps a missing directory from throwing during teardown.
        std::error_code ec;
        fs::remove_all(HostRoot(), ec);
    }
};
::testing::Environment* const g_cleanup = ::testing::AddGlobalTestEnvironment(new RemoveHostDirs);

fs::path WriteScript(const fs::path& path, const std::string& text)
{
    std::ofstream(path) << text;
    // Mode 0755, so the program inside the sandbox may read and execute the script.
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    return path;
}

std::string UniqueName(const std::string& stem)
{
    // Process id plus steady-clock ticks, so a marker left on the host by an earlier run cannot
    // make the host check pass or fail by accident.
    return stem + "-" + std::to_string(getpid()) + "-" +
           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

TEST(Sandbox, StagesFilesAndCopiesPlxAndTmpBack)
{
    const std::string marker = UniqueName("kordal-marker");
    const bool hostHadPlx = fs::exists("/plx");
    // The Cyrillic text checks that an .ini in files is staged converted to CP866 and that Utf8
    // converts it back.
    const std::string ini = "[General Options]\nимя=значение\n";

    // Each step writes a file the result must show; the two probes print only if /usr or / is
    // writable, so any output but "done" means the read-only tree leaked.
    CgiRun run = Shell(
        "cp /plx/settings/kordal.ini /tmp/k.ini && cp /dev/vcsa1 /tmp/vcsa && "
        "ls /dev/ttyS* > /tmp/ttys && "
        "echo new > /plx/new.txt && mkdir -p /plx/a/b && echo deep > /plx/a/b/c && "
        "ln -s ../target /plx/a/link && echo x > /tmp/" +
        marker +
        " && "
        "(touch /usr/kordal-probe 2>/dev/null && echo usr-writable); "
        "(touch /kordal-probe 2>/dev/null && echo root-writable); echo done");
    run.files = {{"/plx/settings/kordal.ini", ini}, {"/tmp/note.txt", "текст"}};
    // rawFiles are staged byte for byte, the embedded NUL included, with no CP866 conversion.
    run.rawFiles = {{"/dev/vcsa1", std::string("\x01\0\xff", 3)}};
    // Each device name becomes a file under /dev, so the glob lists exactly these two.
    run.devices = {"ttyS0", "ttyS3"};
    CgiResult r = RunCgi(run);

    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "done\n");
    EXPECT_EQ(r.files["/plx/settings/kordal.ini"], kordal_test::ToCp866(ini));
    EXPECT_EQ(r.Utf8("/plx/settings/kordal.ini"), ini);
    EXPECT_EQ(r.files["/tmp/k.ini"], kordal_test::ToCp866(ini));
    EXPECT_EQ(r.files["/tmp/note.txt"], "текст");  // not an .ini: staged as it is
    EXPECT_EQ(r.files["/tmp/vcsa"], std::string("\x01\0\xff", 3));
    EXPECT_EQ(r.files["/tmp/ttys"], "/dev/ttyS0\n/dev/ttyS3\n");
    EXPECT_EQ(r.files["/plx/new.txt"], "new\n");
    EXPECT_EQ(r.files["/plx/a/b/c"], "deep\n");
    // A symlink is reported in links with its target text, never as a file.
    EXPECT_EQ(r.files.count("/plx/a/link"), 0u);
    EXPECT_EQ(r.links["/plx/a/link"], "../target");
    EXPECT_EQ(r.files.count("/tmp/" + marker), 1u);

    // Nothing reached the host.
    EXPECT_FALSE(fs::exists("/tmp/" + marker));
    EXPECT_EQ(fs::exists("/plx"), hostHadPlx);
    EXPECT_FALSE(fs::exists("/usr/kordal-probe"));
    EXPECT_FALSE(fs::exists("/kordal-probe"));

    // The next run starts from empty /plx and /tmp again.
    CgiResult again = RunCgi(Shell("test -e /plx/new.txt || test -e /tmp/" + marker + " || echo fresh"));
    EXPECT_EQ(again.out, "fresh\n");
    EXPECT_TRUE(again.files.empty());
}

TEST(Sandbox, EnvironmentIsTheCgiRequestOnly)
{
    // A variable set on the host, which must not appear in the program's environment.
    setenv("KORDAL_HOST_ONLY", "must not leak", 1);
    const std::string base =
        "GATEWAY_INTERFACE=CGI/1.1\n"
        "PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin\n";
    struct Case {
        const char* name;
        std::string method, query, body;
        std::map<std::string, std::string> env;
        std::string expected;  // sorted, without GATEWAY_INTERFACE/PATH
    };
    // The last case gives no method, so REQUEST_METHOD is absent; kUnset removes QUERY_STRING, and
    // the explicit CONTENT_LENGTH of -7 wins over the body's length.
    const Case cases[] = {
        {"get",
         "GET",
         "a=1&b=%41+c",
         "",
         {},
         "QUERY_STRING=a=1&b=%41+c\nREQUEST_METHOD=GET\nSCRIPT_NAME=/env\nSERVER_SOFTWARE=MiniServ/1.510\n"},
        {"post sets CONTENT_LENGTH",
         "POST",
         "",
         "x=1&y",
         {},
         "CONTENT_LENGTH=5\nQUERY_STRING=\nREQUEST_METHOD=POST\nSCRIPT_NAME=/env\n"
         "SERVER_SOFTWARE=MiniServ/1.510\n"},
        {"overrides and unset",
         "",
         "",
         "body",
         {{"QUERY_STRING", kordal_test::kUnset}, {"CONTENT_LENGTH", "-7"}, {"HTTP_X", "y z"}},
         "CONTENT_LENGTH=-7\nHTTP_X=y z\nSCRIPT_NAME=/env\nSERVER_SOFTWARE=MiniServ/1.510\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CgiRun run;
        run.cgi = "/usr/bin/env";
        run.method = c.method;
        run.query = c.query;
        run.body = c.body;
        run.env = c.env;
        CgiResult r = RunCgi(run);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::istringstream lines(r.out);
        std::vector<std::string> kept;
        // Lines naming any *SAN_OPTIONS variable are dropped, and both sides are sorted, so only
        // the set of variables is compared, not their order.
        for (std::string line; std::getline(lines, line);)
            if (line.find("SAN_OPTIONS=") == std::string::npos) kept.push_back(line);
        std::sort(kept.begin(), kept.end());
        std::string got;
        for (const std::string& line : kept) got += line + "\n";
        std::string expected = base + c.expected;
        std::vector<std::string> want;
        std::istringstream wl(expected);
        for (std::string line; std::getline(wl, line);) want.push_back(line);
        std::sort(want.begin(), want.end());
        std::string wantText;
        for (const std::string& line : want) wantText += line + "\n";
        EXPECT_EQ(got, wantText);
    }
}

TEST(Sandbox, StdinIsTheBodyAndCwdIsTheProgramsDirectory)
{
    CgiRun run = Shell("pwd; cat");
    run.method = "POST";
    // Nine bytes with a NUL and a newline inside, to show the body reaches standard input
    // unchanged.
    run.body = std::string("a=1&b=\0\n2", 9);
    CgiResult r = RunCgi(run);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "/usr/bin\n" + run.body);  // /bin is a symlink to usr/bin
}

TEST(Sandbox, ReportsExitStatusAndSignals)
{
    struct Case {
        std::string script;
        int exitCode, signal;
    };
    // A program ended by a signal reports exitCode -1 and the signal number; one that exits
    // reports signal 0.
    const Case cases[] = {
        {"exit 0", 0, 0},          {"echo out; echo err >&2; exit 3", 3, 0},
        {"kill -SEGV $$", -1, 11}, {"kill -ABRT $$", -1, 6},
        {"kill -KILL $$", -1, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        CgiResult r = RunCgi(Shell(c.script));
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.signal, c.signal);
        EXPECT_FALSE(r.timedOut);
    }
    // Standard output and standard error are captured separately.
    CgiResult r = RunCgi(Shell("echo out; echo err >&2; exit 3"));
    EXPECT_EQ(r.out, "out\n");
    EXPECT_EQ(r.err, "err\n");
}

// The run limit ends a program that never ends, and what it started in the
// background goes with it: the child would outlive any test, so a runner that
// left it or waited for it fails here. The elapsed time only guards a runner
// that never ends the run, far above a healthy run on a busy machine; the run
// limit leaves the shell ample time to start the child first.
TEST(Sandbox, TimeoutKillsTheProgramAndWhatItStarted)
{
    // The shell starts a background sleep, records its pid in /tmp/bgpid and then spins until the
    // run limit kills it.
    CgiRun run = Shell("sleep 3600 & echo $! > /tmp/bgpid; while :; do :; done");
    run.timeoutMs = 2000;
    auto start = std::chrono::steady_clock::now();
    CgiResult r = RunCgi(run);
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(r.signal, 9);
    EXPECT_EQ(r.exitCode, -1);
    EXPECT_LT(elapsed, kordal_test::Scaled(std::chrono::seconds(60)));

    // The background child went with it (gone, or a zombie nobody reaped).
    std::string pid = r.files["/tmp/bgpid"];
    ASSERT_FALSE(pid.empty());
    // Drops the newline echo wrote after the pid.
    pid.pop_back();
    // A process counts as gone when its /proc stat file is unreadable or shows state Z.
    const auto gone = [&pid] {
        const std::string stat = kordal_test::ReadFile("/proc/" + pid + "/stat");
        return stat.empty() || stat.find(") Z ") != std::string::npos;
    };
    const auto waitUntil = std::chrono::steady_clock::now() + kordal_test::Scaled(std::chrono::seconds(20));
    while (!gone() && std::chrono::steady_clock::now() < waitUntil) usleep(20000);
    EXPECT_TRUE(gone()) << kordal_test::ReadFile("/proc/" + pid + "/stat");
}

// The processor time of a run is reported, and a limit on it ends a program
// by the work it did, not by the time it spent waiting for the processor or
// anything else: a busy loop ends by SIGXCPU long before the run limit, and
// a program that sleeps past the same limit runs to its end.
TEST(Sandbox, CpuLimitEndsTheProgramByItsWork)
{
    CgiRun busy = Shell("while :; do :; done");
    busy.cpuLimitMs = 1000;
    // A run limit far above the processor limit, so only SIGXCPU can end this loop.
    busy.timeoutMs = 120000;
    CgiResult r = RunCgi(busy);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.signal, SIGXCPU);
    // The bound of 900 to 5000 ms allows for rounding to whole seconds and the second of grace
    // before SIGKILL.
    EXPECT_GE(r.cpuMs, 900);
    EXPECT_LT(r.cpuMs, 5000);

    // Two seconds asleep use almost no processor time, so a one-second limit must not end this
    // run.
    CgiRun idle = Shell("sleep 2; echo done");
    idle.cpuLimitMs = 1000;
    r = RunCgi(idle);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "done\n");
    EXPECT_LT(r.cpuMs, 900);
}

TEST(Sandbox, BindsFilesOverSandboxPaths)
{
    fs::path host = HostDir("binds");
    fs::path stub = WriteScript(host / "stub", "#!/bin/sh\necho stub \"$@\"\n");
    fs::path shared = host / "shared";
    fs::create_directories(shared);

    // /bin is a symlink to usr/bin: the bind lands on the sandbox's /usr/bin/true.
    CgiRun run = Shell("/usr/bin/true called; echo seen > /plx/shared/from-sandbox");
    // The directory bind makes the sandbox write land on the host.
    run.binds = {{"/bin/true", stub.string()}, {"/plx/shared", shared.string()}};
    CgiResult r = RunCgi(run);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "stub called\n");
    EXPECT_EQ(kordal_test::ReadFile((shared / "from-sandbox").string()), "seen\n");
    EXPECT_EQ(r.files.count("/plx/shared/from-sandbox"), 0u);  // bound trees are not copied out
}

TEST(Sandbox, BindsAHostPtyOverADevice)
{
    // The slave side of this pseudo-terminal is bound over /dev/tty3, and what the script prints
    // is read back from the master.
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    CgiRun run = Shell("printf hello > /dev/tty3");
    run.binds = {{"/dev/tty3", ptsname(master)}};
    CgiResult r = RunCgi(run);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    struct pollfd p = {master, POLLIN, 0};
    // Waits up to two seconds for the bytes to arrive.
    ASSERT_EQ(poll(&p, 1, 2000), 1);
    char buf[64];
    ssize_t n = read(master, buf, sizeof buf);
    EXPECT_EQ(std::string(buf, n > 0 ? n : 0), "hello");
    close(master);
}

namespace {

// Globals, because the statement given to EXPECT_NONFATAL_FAILURE may not refer to local
// variables.
CgiResult g_badBindResult;
CgiRun g_badBindRun;

void RunBadBind()
{
    g_badBindResult = RunCgi(g_badBindRun);
}

}  // namespace

TEST(Sandbox, AFailingBindAbortsBeforeTheProgramStarts)
{
    fs::path host = HostDir("badbind");
    fs::path stub = WriteScript(host / "stub", "#!/bin/sh\necho stub\n");
    fs::path shared = host / "shared";
    fs::create_directories(shared);
    // Each case pairs a good bind with one that fails, once for a missing source and once for a
    // target that cannot be created.
    const std::pair<std::string, std::string> bad[] = {
        {"/usr/sbin/reboot", (host / "no-such-stub").string()},  // source missing
        {"/usr/lib/kordal-no-such-dir/reboot", stub.string()},   // target on read-only tree
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.first);
        g_badBindRun = Shell("echo ran > /plx/shared/ran");
        g_badBindRun.binds = {{"/plx/shared", shared.string()}, b};
        EXPECT_NONFATAL_FAILURE(RunBadBind(), "sandbox run of /bin/sh failed");
        EXPECT_EQ(g_badBindResult.exitCode, -1);
        // The script would create this file through the good bind, so its absence shows the
        // program never started.
        EXPECT_FALSE(fs::exists(shared / "ran"));
    }
}

TEST(Sandbox, TmpfsSizeSimulatesAFullDisk)
{
    // Each dd writes 2 MiB into a 256 KiB filesystem and must exit with 1.
    CgiRun run = Shell(
        "dd if=/dev/zero of=/tmp/big bs=1024 count=2048 2>/dev/null; echo tmp $?; "
        "dd if=/dev/zero of=/plx/big bs=1024 count=2048 2>/dev/null; echo plx $?");
    run.tmpfsSizeKb = 256;
    CgiResult r = RunCgi(run);
    EXPECT_EQ(r.out, "tmp 1\nplx 1\n");
    // What was written before the disk filled may stay, up to the tmpfs size.
    EXPECT_LE(r.files["/tmp/big"].size(), 256u * 1024);
}

TEST(Sandbox, IpcNamespaceIsPrivateToEachRun)
{
    // A shared memory segment made in one run must not be visible to the next.
    CgiResult first = RunCgi(Shell("ipcmk -M 4096 >/dev/null && ipcs -m | grep -c '^0x'"));
    EXPECT_EQ(first.out, "1\n") << first.err;
    CgiResult second = RunCgi(Shell("ipcs -m | grep -c '^0x'"));
    EXPECT_EQ(second.out, "0\n");
}

TEST(SandboxSupport, Cp866Conversion)
{
    EXPECT_EQ(kordal_test::ToCp866("Привет, мир! Ёё"), "\x8F\xE0\xA8\xA2\xA5\xE2, \xAC\xA8\xE0! \xF0\xF1");
    EXPECT_EQ(kordal_test::FromCp866("\x8F\xE0\xA8\xA2\xA5\xE2"), "Привет");
    std::string all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    // Converting every byte value from CP866 and back must give the same 256 bytes.
    EXPECT_EQ(kordal_test::ToCp866(kordal_test::FromCp866(all)), all);
    EXPECT_EQ(kordal_test::ToCp866("a€b"), "a?b");  // not in CP866
}

TEST(SandboxSupport, MatchesGolden)
{
    EXPECT_TRUE(kordal_test::MatchesGolden("sample.txt", "Kordal golden sample: строка\n"));
    const char* update = std::getenv("KORDAL_UPDATE_GOLDEN");
    // With KORDAL_UPDATE_GOLDEN set to 1 the checks that expect a mismatch are skipped.
    if (!update || std::string(update) != "1") {
        EXPECT_FALSE(kordal_test::MatchesGolden("sample.txt", "Kordal golden sample: строкa\n"));
        EXPECT_FALSE(kordal_test::MatchesGolden("no-such-golden.txt", ""));
    }
}
