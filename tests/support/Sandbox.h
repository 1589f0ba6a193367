// End-to-end test support: runs a program (an installed CGI below the staged
// install, or an absolute path) in the sandbox runner as the web server would:
// as root, in private mount and IPC namespaces, with fresh tmpfs at /plx and
// /tmp, a synthetic /dev and a clean CGI environment. The host's own /plx,
// /dev and /tmp are never touched.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kordal_test {

// An env value that removes the variable instead of setting it
// (e.g. env["QUERY_STRING"] = kUnset).
inline const std::string kUnset(1, '\0');

struct CgiRun {
    std::string cgi;                              // installed path below the stage, e.g. "Kordal/chanel/chanel.cgi",
                                                  // or an absolute path (a test program in the build tree)
    std::string method = "GET";                   // REQUEST_METHOD ("" = unset)
    std::string query;                            // QUERY_STRING
    std::string body;                             // standard input (POST)
    std::map<std::string, std::string> env;       // extra/override CGI variables (e.g. CONTENT_LENGTH);
                                                  // with method POST, CONTENT_LENGTH defaults to body.size()
    std::map<std::string, std::string> files;     // absolute sandbox path (/plx, /tmp or /dev) -> UTF-8 text;
                                                  // *.ini written in CP866
    std::map<std::string, std::string> rawFiles;  // absolute sandbox path -> bytes written as they are
    std::vector<std::string> devices;             // names created under the synthetic /dev, e.g. "ttyS0"
                                                  // (empty regular files)
    std::vector<std::string> args;                // command-line arguments (for dravik)
    std::map<std::string, std::string> binds;     // sandbox path -> host path, bind-mounted over it
                                                  // (a bind that fails aborts the run: test failure)
    long tmpfsSizeKb = 0;                         // size of /plx and /tmp (0 = default, 64 MiB)
    int timeoutMs = 20000;                        // wall time of the run, stretched by KORDAL_TIMEOUT_SCALE
    long cpuLimitMs = 0;                          // processor time of the program (0 = none; whole seconds):
                                                  // work, which a busy machine does not stretch; past it
                                                  // SIGXCPU ends the program. Not stretched: set it from
                                                  // the cpuMs of a run of this build.
};

struct CgiResult {
    int exitCode = -1;  // exit status, -1 when killed by a signal
    int signal = 0;     // terminating signal, 0 if none
    bool timedOut = false;
    long cpuMs = 0;   // processor time of the program and of the children it waited for
    std::string out;  // standard output, raw bytes
    std::string err;  // standard error
    std::map<std::string, std::string>
        files;  // every regular file under /plx and /tmp after the run: path -> raw bytes
    std::map<std::string, std::string> links;         // every symlink under /plx and /tmp after the run: path -> target
    std::string Utf8(const std::string& path) const;  // a result file decoded from CP866 ("" if missing)
};

// Runs the program in the sandbox. A sandbox that cannot be set up (a bad
// bind, a missing program) is a test failure; the result then has
// exitCode -1 and the runner's message in err. Sanitizer reports on the
// program's standard error are test failures too.
CgiResult RunCgi(const CgiRun& run);

// How a program of this build is started from a shell inside the sandbox:
// "" natively, or the emulator (quoted, with its -L prefix) followed by a
// blank when the tests run a cross build.
std::string ShellLauncher();

// An installed program (below the staged install) as a shell command.
std::string StagedProgram(const std::string& cgi);

// The same run, but the shell commands setup run in the sandbox first (for
// what a staged file cannot be: links, named pipes, mounts); the program then
// gets the request as usual. A setup that fails ends the run with status 97.
CgiRun AfterSetup(CgiRun run, const std::string& setup);

std::string ToCp866(const std::string& utf8);
std::string FromCp866(const std::string& cp866);
std::string ReadFile(const std::string& path);  // whole file, raw bytes ("" if missing)

#ifdef KORDAL_TEST_DIR
#define KORDAL_GOLDEN_TEST_DIR KORDAL_TEST_DIR
#else
#define KORDAL_GOLDEN_TEST_DIR ""
#endif

// Compares text with the golden file <testDir>/golden/<name> (testDir: the
// calling test's own source directory); with KORDAL_UPDATE_GOLDEN=1 in the
// environment it writes the file instead.
::testing::AssertionResult MatchesGolden(const std::string& name, const std::string& text,
                                         const std::string& testDir = KORDAL_GOLDEN_TEST_DIR);

}  // namespace kordal_test
