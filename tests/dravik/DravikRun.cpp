/*
 * Runs the dravik tool in the sandbox through kordal_test::RunCgi, with a recording stub bound
 * over every reboot, and turns each result into file maps that the tests compare. RunDravik first
 * asks RebootIsStubbed, which runs a shell probe once per test program and keeps its verdict. If
 * the probe failed, dravik is never started: the test gets a failure and an empty result. The
 * binds start from RebootStubBinds, and the run's own binds are laid over them. FilesAfter,
 * Reboots and AcrossReboot all read the same result: the reboot log gives the count, and the
 * remaining files give the state.
 */
#include "DravikRun.h"

#include <sys/stat.h>

namespace dravik_test {

namespace {

// Lists every reboot on the sandbox's PATH with whether it is the stand-in,
// then where the shell finds reboot. It runs nothing it finds.
const char kProbe[] =
    "for d in /usr/local/sbin /usr/local/bin /usr/sbin /usr/bin /sbin /bin; do\n"
    "  if [ -e \"$d/reboot\" ] || [ -L \"$d/reboot\" ]; then\n"
    "    if grep -q dravik-test-reboot-stub \"$d/reboot\" 2>/dev/null;\n"
    "    then echo \"stub $d/reboot\"; else echo \"real $d/reboot\"; fi\n"
    "  fi\n"
    "done\n"
    "echo \"found $(command -v reboot)\"\n";

::testing::AssertionResult ProbeReboot()
{
    kordal_test::CgiRun run;
    run.cgi = "/bin/sh";
    run.method = "";
    run.args = {"-c", kProbe};
    run.binds = RebootStubBinds();
    kordal_test::CgiResult r = kordal_test::RunCgi(run);
    // The probe passes only if the shell exited 0, listed no non-stub reboot, resolved reboot to
    // /usr/local/sbin (the bound stub directory, searched first), and found the stub at
    // /usr/sbin/reboot.
    bool ok = r.exitCode == 0 && r.out.find("real ") == std::string::npos &&
              r.out.find("found /usr/local/sbin/reboot\n") != std::string::npos &&
              r.out.find("stub /usr/sbin/reboot\n") != std::string::npos;
    return ok ? ::testing::AssertionSuccess() << r.out
              : ::testing::AssertionFailure() << "reboot in the sandbox is not only the stand-in:\n"
                                              << r.out << r.err;
}

}  // namespace

std::map<std::string, std::string> RebootStubBinds()
{
    // DRAVIK_STUB_DIR comes from the build; it holds the stub as "reboot".
    const std::string dir = DRAVIK_STUB_DIR;
    const std::string stub = dir + "/reboot";
    // The first directory on the sandbox's PATH holds nothing but the stub;
    // every reboot the system has is covered as well (on merged-/usr systems
    // several of these name the same file, which is harmless).
    std::map<std::string, std::string> binds = {{"/usr/local/sbin", dir}};
    for (const char* path :
         {"/usr/local/bin/reboot", "/usr/sbin/reboot", "/usr/bin/reboot", "/sbin/reboot", "/bin/reboot"}) {
        struct stat st;
        // lstat rather than stat, so a path that is a dangling symlink is still bound over.
        if (::lstat(path, &st) == 0) binds[path] = stub;
    }
    return binds;
}

::testing::AssertionResult RebootIsStubbed()
{
    // The static runs the probe on the first call only, and every later call returns the same
    // verdict.
    static const ::testing::AssertionResult proof = ProbeReboot();
    return proof;
}

Files State(Files files)
{
    // emplace leaves a caller-given kOther untouched.
    files.emplace(kOther, "plc\n");
    return files;
}

kordal_test::CgiResult RunDravik(const DravikRun& run)
{
    ::testing::AssertionResult stubbed = RebootIsStubbed();
    if (!stubbed) {
        ADD_FAILURE() << "dravik not run: " << stubbed.message();
        // A default CgiResult comes back, so the caller's checks fail as well, and nothing has
        // run.
        return {};
    }
    kordal_test::CgiRun cgi;
    cgi.cgi = "tools/dravik";
    cgi.method = "";
    cgi.args = run.args;
    cgi.rawFiles = run.files;
    cgi.binds = RebootStubBinds();
    // Caller binds are applied after the defaults, so the same sandbox path takes the caller's
    // host path (for example /tmp in PlantedFileTest).
    for (const auto& bind : run.binds) cgi.binds[bind.first] = bind.second;
    cgi.timeoutMs = run.timeoutMs;
    return kordal_test::RunCgi(cgi);
}

kordal_test::CgiResult RunDravik(std::vector<std::string> args, Files files)
{
    DravikRun run;
    run.args = std::move(args);
    run.files = std::move(files);
    return RunDravik(run);
}

Files FilesAfter(const kordal_test::CgiResult& result)
{
    Files files = result.files;
    // Only the files dravik left are compared; the log is counted separately by Reboots.
    files.erase(kRebootLog);
    return files;
}

int Reboots(const kordal_test::CgiResult& result)
{
    auto it = result.files.find(kRebootLog);
    if (it == result.files.end()) return 0;
    int count = 0;
    // The stub writes one line per run, so "reboot\nreboot\n" counts as 2.
    for (char c : it->second) count += c == '\n';
    return count;
}

Files AcrossReboot(const kordal_test::CgiResult& result)
{
    Files kept;
    // Only paths starting with "/plx/" survive; everything under /tmp is dropped, as after a real
    // reboot.
    for (const auto& file : result.files)
        if (file.first.compare(0, 5, "/plx/") == 0) kept.insert(file);
    return kept;
}

}  // namespace dravik_test
