/*
 * Fills an Options from the runner's command line: arguments are read as option and value pairs up
 * to "--", and everything after it becomes the program and its arguments. Scalar options overwrite
 * their field, so the last one given wins, while --env, --unset, --device, --bind and --keep
 * accumulate in order. Numbers go through ParseLong and NAME=VALUE forms through SplitAt. Any
 * problem prints a message to stderr, the usage text with most of them, and returns false with opt
 * possibly already partly filled.
 */
#include "Options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char kUsage[] =
    "usage: kordal-sandbox [options] -- <program> [args...]\n"
    "  --input DIR            copy DIR/plx, DIR/tmp, DIR/dev into the sandbox\n"
    "  --output DIR           copy /plx and /tmp out to DIR/plx, DIR/tmp after the run\n"
    "  --stdin FILE           standard input (default /dev/null)\n"
    "  --stdout FILE          standard output of the program\n"
    "  --stderr FILE          standard error of the program\n"
    "  --report FILE          where the run's report goes (default: stderr)\n"
    "  --env NAME=VALUE       set a variable (over the CGI defaults)\n"
    "  --unset NAME           remove a variable\n"
    "  --env-file FILE        NUL-separated NAME=VALUE entries (NAME alone unsets)\n"
    "  --device NAME          create /dev/NAME (an empty file)\n"
    "  --bind SANDBOX=HOST    bind-mount a host file or directory over a sandbox path\n"
    "  --keep PATH            keep a host path visible at the same place\n"
    "  --tmpfs-size-kb N      size of /plx and /tmp (default 65536)\n"
    "  --timeout-ms N         kill the program after N ms (default 20000; 0: never)\n"
    "  --cpu-limit-ms N       end the program by SIGXCPU after N ms of processor time,\n"
    "                         counted in whole seconds (default 0: no limit)\n"
    "  --emulator PATH        run the program under this emulator\n"
    "  --emulator-prefix DIR  the emulator's library prefix (-L)\n";

// Accepts only a whole decimal string with no trailing characters, no overflow and a value of at
// least min; out is left as it was on failure. The default min of 1 rejects a tmpfs size of 0,
// while the timeout and processor limits pass 0 to mean none.
bool ParseLong(const char* s, long& out, long min = 1)
{
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s, &end, 10);
    if (errno != 0 || end == s || *end != '\0' || v < min) return false;
    out = v;
    return true;
}

bool SplitAt(const std::string& s, std::pair<std::string, std::string>& out)
{
    // Splits at the first '=', so a value may itself hold '=' and may be empty ("A=" gives "A" and
    // ""); a missing '=' or an empty name fails.
    std::string::size_type eq = s.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    out = {s.substr(0, eq), s.substr(eq + 1)};
    return true;
}

}  // namespace

bool ParseOptions(int argc, char** argv, Options& opt)
{
    int i = 1;
    for (; i < argc; ++i) {
        std::string a = argv[i];
        // Everything after "--" is the program; without "--" the loop treats every argument as an
        // option.
        if (a == "--") {
            ++i;
            break;
        }
        // Every option takes exactly one value, so an option given last on the line is an error.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "kordal-sandbox: %s needs a value\n%s", a.c_str(), kUsage);
            return false;
        }
        std::string v = argv[++i];
        std::pair<std::string, std::string> kv;
        bool ok = true;
        if (a == "--input")
            opt.input = v;
        else if (a == "--output")
            opt.output = v;
        else if (a == "--stdin")
            opt.stdinPath = v;
        else if (a == "--stdout")
            opt.stdoutPath = v;
        else if (a == "--stderr")
            opt.stderrPath = v;
        else if (a == "--report")
            opt.report = v;
        else if (a == "--env-file")
            opt.envFile = v;
        else if (a == "--env") {
            // On a failed split the pair is still pushed, but false is returned right after.
            ok = SplitAt(v, kv);
            opt.env.push_back(kv);
        } else if (a == "--unset")
            opt.unset.push_back(v);
        else if (a == "--device")
            opt.devices.push_back(v);
        else if (a == "--bind") {
            ok = SplitAt(v, kv);
            opt.binds.push_back(kv);
        } else if (a == "--keep")
            opt.keep.push_back(v);
        else if (a == "--tmpfs-size-kb")
            ok = ParseLong(v.c_str(), opt.tmpfsKb);
        else if (a == "--timeout-ms")
            ok = ParseLong(v.c_str(), opt.timeoutMs, 0);
        else if (a == "--cpu-limit-ms")
            ok = ParseLong(v.c_str(), opt.cpuLimitMs, 0);
        else if (a == "--emulator")
            opt.emulator = v;
        else if (a == "--emulator-prefix")
            opt.emulatorPrefix = v;
        else {
            std::fprintf(stderr, "kordal-sandbox: unknown option %s\n%s", a.c_str(), kUsage);
            return false;
        }
        if (!ok) {
            std::fprintf(stderr, "kordal-sandbox: bad value for %s: %s\n", a.c_str(), v.c_str());
            return false;
        }
    }
    for (; i < argc; ++i) opt.argv.push_back(argv[i]);
    // A command line with "--" and nothing after it, or with a relative program path, fails here.
    if (opt.argv.empty() || opt.argv[0].empty() || opt.argv[0][0] != '/') {
        std::fprintf(stderr, "kordal-sandbox: the program must be an absolute path\n%s", kUsage);
        return false;
    }
    return true;
}
