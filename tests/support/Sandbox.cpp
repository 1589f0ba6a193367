/*
 * Runs a CGI program through the sandbox runner and collects what it did. RunCgi stages the run's
 * files, request body and environment in a fresh work directory and builds the runner's command
 * line. It spawns the runner, waits, then reads the report, standard output and error and the
 * files left below /plx and /tmp into a CgiResult. The work directory is removed afterwards unless
 * KORDAL_SANDBOX_KEEP is set. ShellLauncher, StagedProgram and AfterSetup build a /bin/sh command
 * that runs setup steps and then execs a staged program, under the emulator when one is
 * configured.
 */
#include "Sandbox.h"

#include "TimeScale.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kordal_test {

namespace {

bool StartsWith(const std::string& s, const std::string& prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string& s, const std::string& suffix)
{
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A staged file must name a path below /plx, /tmp or /dev without "..".
bool IsStageablePath(const std::string& path)
{
    // The prefix includes the slash, so "/plx" alone or "/plxfoo" is refused; any component equal
    // to ".." is refused too, so "/tmp/../etc" fails.
    if (!(StartsWith(path, "/plx/") || StartsWith(path, "/tmp/") || StartsWith(path, "/dev/"))) return false;
    for (const fs::path& part : fs::path(path))
        if (part == "..") return false;
    return true;
}

bool WriteFile(const fs::path& path, const std::string& bytes)
{
    std::error_code ec;
    // Parent directories are created as needed and their errors ignored; only the stream's state
    // after close decides the result.
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    return static_cast<bool>(out);
}

void StageFile(const fs::path& input, const std::string& path, const std::string& bytes)
{
    if (!IsStageablePath(path)) {
        ADD_FAILURE() << "RunCgi: cannot stage " << path << " (only below /plx, /tmp or /dev)";
        return;
    }
    // The leading slash is dropped because joining an absolute path replaces the base:
    // "/plx/a.ini" becomes work/in/plx/a.ini.
    if (!WriteFile(input / path.substr(1), bytes)) ADD_FAILURE() << "RunCgi: cannot write " << (input / path.substr(1));
}

std::string Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

long ScaledTimeout(int timeoutMs)
{
    // A non-positive timeoutMs passes 1, never 0; a positive one goes through Scaled, and the
    // runner gets its millisecond count.
    return timeoutMs > 0 ? Scaled(std::chrono::milliseconds(timeoutMs)).count() : 1;
}

// Runs argv, standard error to errPath; returns the wait status or -1.
int Spawn(const std::vector<std::string>& args, const std::string& errPath)
{
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads standard input from /dev/null and writes standard error to errPath; standard
    // output is inherited.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid;
    // posix_spawn runs argv[0] as a path with no PATH search and returns its error instead of
    // setting errno, so the code is copied to errno for the caller's strerror.
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        errno = rc;
        return -1;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
}

void ParseReport(const std::string& report, CgiResult& result)
{
    std::istringstream in(report);
    std::string line;
    // Each line is "key value", split at the first space, and unknown keys are ignored. exit sets
    // signal to 0 and signal sets exitCode to -1, so the later of the two wins. "link
    // /tmp/l\t/plx/x" maps "/tmp/l" to "/plx/x".
    while (std::getline(in, line)) {
        std::string::size_type sp = line.find(' ');
        std::string key = line.substr(0, sp);
        std::string value = sp == std::string::npos ? "" : line.substr(sp + 1);
        if (key == "exit") {
            result.exitCode = std::atoi(value.c_str());
            result.signal = 0;
        } else if (key == "signal") {
            result.exitCode = -1;
            result.signal = std::atoi(value.c_str());
        } else if (key == "timedout") {
            result.timedOut = value == "1";
        } else if (key == "cpu") {
            result.cpuMs = std::atol(value.c_str());
        } else if (key == "link") {
            std::string::size_type tab = value.find('\t');
            if (tab != std::string::npos) result.links[value.substr(0, tab)] = value.substr(tab + 1);
        }
    }
}

void CollectFiles(const fs::path& outDir, const std::string& top, CgiResult& result)
{
    std::error_code ec;
    fs::path base = outDir / top;
    // Symlinks are skipped and regular files read, keyed by "/" plus their path relative to
    // outDir, so out/plx/a/b becomes "/plx/a/b"; links reach the result through the report
    // instead. Any error ends the walk without a failure.
    for (fs::recursive_directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_symlink(ec) || !it->is_regular_file(ec)) continue;
        std::string rel = fs::relative(it->path(), outDir, ec).string();
        result.files["/" + rel] = ReadFile(it->path().string());
    }
}

void CheckSanitizerReports(const CgiResult& result, const std::string& program)
{
    // At most one failure is added, carrying the whole standard error, however many markers it
    // holds.
    for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", ": runtime error: "}) {
        if (result.err.find(mark) != std::string::npos) {
            ADD_FAILURE() << program << " reported a sanitizer error:\n" << result.err;
            return;
        }
    }
}

}  // namespace

std::string CgiResult::Utf8(const std::string& path) const
{
    auto it = files.find(path);
    // A missing path gives an empty string; otherwise the content is converted from CP866 to
    // UTF-8.
    return it == files.end() ? "" : FromCp866(it->second);
}

CgiResult RunCgi(const CgiRun& run)
{
    CgiResult result;
    std::error_code ec;
    fs::create_directories(KORDAL_SANDBOX_WORK, ec);
    std::string tmpl = std::string(KORDAL_SANDBOX_WORK) + "/run-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, which is why tmpl is written through data(); each run
    // gets its own directory.
    if (!mkdtemp(tmpl.data())) {
        ADD_FAILURE() << "RunCgi: cannot create a work directory in " << KORDAL_SANDBOX_WORK << ": "
                      << std::strerror(errno);
        return result;
    }
    const fs::path work = tmpl;
    const fs::path input = work / "in";
    const fs::path output = work / "out";
    fs::create_directories(input, ec);

    // Contents of files ending in .ini are converted to CP866 before staging, while rawFiles are
    // written byte for byte; since rawFiles are staged later, a rawFiles entry wins over a files
    // entry with the same path.
    for (const auto& f : run.files) StageFile(input, f.first, EndsWith(f.first, ".ini") ? ToCp866(f.second) : f.second);
    for (const auto& f : run.rawFiles) StageFile(input, f.first, f.second);
    WriteFile(work / "stdin", run.body);

    // A relative cgi names a staged program in KORDAL_STAGE_DIR and keeps its relative path as
    // SCRIPT_NAME; an absolute one runs where it is, with only its file name kept: "/bin/sh" gives
    // SCRIPT_NAME "/sh".
    const std::string program =
        run.cgi.empty() || run.cgi[0] != '/' ? std::string(KORDAL_STAGE_DIR) + "/" + run.cgi : run.cgi;
    const std::string scriptName =
        run.cgi.empty() || run.cgi[0] != '/' ? "/" + run.cgi : "/" + fs::path(run.cgi).filename().string();

    // The request's variables, NUL-separated; "NAME" alone unsets.
    std::map<std::string, std::string> vars;
    // REQUEST_METHOD is set only for a non-empty method, while QUERY_STRING and SCRIPT_NAME are
    // always set; CONTENT_LENGTH is the body size, sent only for POST.
    if (!run.method.empty()) vars["REQUEST_METHOD"] = run.method;
    vars["QUERY_STRING"] = run.query;
    vars["SCRIPT_NAME"] = scriptName;
    if (run.method == "POST") vars["CONTENT_LENGTH"] = std::to_string(run.body.size());
#if defined(__SANITIZE_ADDRESS__)
    // The CGIs leave what main still holds to the process's exit by design;
    // leak reports at exit are not faults of a sandboxed run.
    vars["ASAN_OPTIONS"] = Env("ASAN_OPTIONS") + (Env("ASAN_OPTIONS").empty() ? "" : ":") + "detect_leaks=0";
#endif
    // run.env overrides any of these. A kUnset value writes the bare name, which the runner's
    // BuildEnvironment takes as an unset, and the map keeps the file sorted by name.
    for (const auto& kv : run.env) vars[kv.first] = kv.second;
    std::string envFile;
    for (const auto& kv : vars) {
        envFile += kv.first;
        if (kv.second != kUnset) envFile += "=" + kv.second;
        envFile += '\0';
    }
    WriteFile(work / "env", envFile);

    // A cross build's own runner cannot run on the host: the test command
    // names a host-built one instead.
    std::string runner = Env("KORDAL_SANDBOX_RUNNER");
    if (runner.empty()) runner = KORDAL_SANDBOX_RUNNER;
    // --keep KORDAL_BINARY_DIR makes the build tree visible inside the sandbox at its own path.
    std::vector<std::string> args = {
        runner,
        "--input",
        input.string(),
        "--output",
        output.string(),
        "--stdin",
        (work / "stdin").string(),
        "--stdout",
        (work / "stdout").string(),
        "--stderr",
        (work / "stderr").string(),
        "--report",
        (work / "report").string(),
        "--env-file",
        (work / "env").string(),
        "--timeout-ms",
        std::to_string(ScaledTimeout(run.timeoutMs)),
        "--keep",
        KORDAL_BINARY_DIR,
    };
    // Limits are passed only when positive, so zero leaves them to the runner.
    if (run.cpuLimitMs > 0) {
        args.push_back("--cpu-limit-ms");
        args.push_back(std::to_string(run.cpuLimitMs));
    }
    if (run.tmpfsSizeKb > 0) {
        args.push_back("--tmpfs-size-kb");
        args.push_back(std::to_string(run.tmpfsSizeKb));
    }
    for (const std::string& dev : run.devices) {
        args.push_back("--device");
        args.push_back(dev);
    }
    for (const auto& b : run.binds) {
        args.push_back("--bind");
        args.push_back(b.first + "=" + b.second);
    }
    // Programs of this build (staged or in the build tree) may need an
    // emulator (an armhf build under qemu-arm); host tools never do.
    std::string emulator = Env("KORDAL_SANDBOX_EMULATOR");
    if (!emulator.empty() && StartsWith(program, std::string(KORDAL_BINARY_DIR) + "/")) {
        args.push_back("--emulator");
        args.push_back(emulator);
        std::string prefix = Env("KORDAL_SANDBOX_EMULATOR_PREFIX");
        if (!prefix.empty()) {
            args.push_back("--emulator-prefix");
            args.push_back(prefix);
        }
    }
    args.push_back("--");
    args.push_back(program);
    args.insert(args.end(), run.args.begin(), run.args.end());

    const std::string runnerErr = (work / "runner.err").string();
    int status = Spawn(args, runnerErr);
    // A runner that could not start, was killed or exited non-zero (2 for a failed setup, 3 for a
    // bad command line) leaves the program's own result unknown: only the runner's standard error
    // is kept, and the test fails.
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result.err = ReadFile(runnerErr);
        if (status == -1) result.err += std::string("cannot start the sandbox runner: ") + std::strerror(errno);
        ADD_FAILURE() << "sandbox run of " << program << " failed: " << result.err;
    } else {
        ParseReport(ReadFile((work / "report").string()), result);
        result.out = ReadFile((work / "stdout").string());
        result.err = ReadFile((work / "stderr").string());
        CollectFiles(output, "plx", result);
        CollectFiles(output, "tmp", result);
        CheckSanitizerReports(result, program);
    }
    // Any non-empty KORDAL_SANDBOX_KEEP leaves the work directory in place.
    if (Env("KORDAL_SANDBOX_KEEP").empty()) fs::remove_all(work, ec);
    return result;
}

std::string ShellLauncher()
{
    const std::string emulator = Env("KORDAL_SANDBOX_EMULATOR");
    if (emulator.empty()) return "";
    // Gives the emulator command, single-quoted and followed by a space, to put before a program
    // in a shell command, adding -L and the quoted prefix when one is set; with no emulator it
    // gives "".
    std::string launcher = "'" + emulator + "' ";
    const std::string prefix = Env("KORDAL_SANDBOX_EMULATOR_PREFIX");
    if (!prefix.empty()) launcher += "-L '" + prefix + "' ";
    return launcher;
}

std::string StagedProgram(const std::string& cgi)
{
    return ShellLauncher() + "'" + KORDAL_STAGE_DIR + "/" + cgi + "'";
}

CgiRun AfterSetup(CgiRun run, const std::string& setup)
{
    const std::string program = StagedProgram(run.cgi);
    run.cgi = "/bin/sh";
    // If the braced setup ends with a non-zero status the shell exits 97 and the program never
    // runs; exec replaces the shell, so the exit status and signals the runner sees are the
    // program's. RunCgi adds --emulator only below KORDAL_BINARY_DIR, so the launcher goes into
    // the command itself.
    run.args = {"-c", "{ " + setup + "; } || exit 97\nexec " + program};
    return run;
}

}  // namespace kordal_test
