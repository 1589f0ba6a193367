// kordal-sandbox: runs one program as the web server would, as root, isolated
// in private mount and IPC namespaces on a new root (see RootFs.h), with a
// clean CGI environment and a timeout. Input files are copied into /plx, /tmp
// and /dev before the run; /plx and /tmp are copied out afterwards.
//
// Exit status: 0 when the program ran (its fate is in the report), 2 when the
// sandbox could not be set up (nothing was started), 3 on a bad command line.
#include "Child.h"
#include "Options.h"
#include "RootFs.h"
#include "TreeCopy.h"

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The new root is built on a tmpfs mounted over /tmp inside the private
// namespace; every host path needed later is opened before that.
const char kRoot[] = "/tmp";

[[noreturn]] void Die(const std::string& msg)
{
    std::fprintf(stderr, "kordal-sandbox: %s\n", msg.c_str());
    std::exit(2);
}

std::string Errno(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

int OpenOrDie(const std::string& path, int flags, mode_t mode = 0644)
{
    int fd = open(path.c_str(), flags | O_CLOEXEC, mode);
    if (fd < 0) Die(Errno("open " + path));
    return fd;
}

int DupOrDie(int fd)
{
    int copy = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    if (copy < 0) Die(Errno("dup"));
    return copy;
}

void SetVar(std::vector<std::string>& env, const std::string& name, const std::string* value)
{
    for (auto it = env.begin(); it != env.end(); ++it) {
        if (it->compare(0, name.size() + 1, name + "=") == 0) {
            env.erase(it);
            break;
        }
    }
    if (value) env.push_back(name + "=" + *value);
}

std::vector<std::string> BuildEnvironment(const Options& opt)
{
    std::vector<std::string> env = {
        "GATEWAY_INTERFACE=CGI/1.1",
        "SERVER_SOFTWARE=MiniServ/1.510",
        "PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin",
    };
    // Sanitizer settings of the test run reach sanitized programs; they are
    // not part of any request.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (const char* v = std::getenv(name)) {
            std::string value = v;
            SetVar(env, name, &value);
        }
    }
    if (!opt.envFile.empty()) {
        int fd = OpenOrDie(opt.envFile, O_RDONLY);
        std::string data;
        char buf[65536];
        ssize_t n;
        while ((n = read(fd, buf, sizeof buf)) > 0) data.append(buf, n);
        close(fd);
        std::string::size_type pos = 0;
        while (pos < data.size()) {
            std::string::size_type end = data.find('\0', pos);
            if (end == std::string::npos) end = data.size();
            std::string entry = data.substr(pos, end - pos);
            pos = end + 1;
            std::string::size_type eq = entry.find('=');
            if (entry.empty() || eq == 0) continue;
            if (eq == std::string::npos) {
                SetVar(env, entry, nullptr);
            } else {
                std::string value = entry.substr(eq + 1);
                SetVar(env, entry.substr(0, eq), &value);
            }
        }
    }
    for (const auto& kv : opt.env) SetVar(env, kv.first, &kv.second);
    for (const std::string& name : opt.unset) SetVar(env, name, nullptr);
    return env;
}

std::string Dirname(const std::string& path)
{
    std::string::size_type slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

void CopyIn(int inputFd, const char* name)
{
    int src = openat(inputFd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (src < 0) return;  // nothing staged there
    std::string dstPath = std::string(kRoot) + "/" + name;
    int dst = OpenOrDie(dstPath, O_RDONLY | O_DIRECTORY);
    std::string err;
    if (!CopyTree(src, dst, false, std::string("/") + name, nullptr, err)) Die("copy in: " + err);
    close(src);
    close(dst);
}

void CopyOut(int outputFd, const char* name, LinkList& links)
{
    if (mkdirat(outputFd, name, 0755) != 0 && errno != EEXIST) Die(Errno(std::string("create output ") + name));
    int dst = openat(outputFd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string srcPath = std::string(kRoot) + "/" + name;
    int src = OpenOrDie(srcPath, O_RDONLY | O_DIRECTORY);
    std::string err;
    if (dst < 0 || !CopyTree(src, dst, true, std::string("/") + name, &links, err)) Die("copy out: " + err);
    close(src);
    close(dst);
}

volatile sig_atomic_t g_stopRequested = 0;

void OnStopSignal(int)
{
    g_stopRequested = 1;
}

// SIGINT, SIGTERM and SIGHUP to the runner stop the program: SIGTERM to its
// process group, SIGKILL if it is still there 5 s later.
void InstallStopHandlers()
{
    struct sigaction sa = {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
}

// Waits for the child up to timeoutMs (0: no limit); returns false on timeout.
bool WaitWithTimeout(pid_t pid, long timeoutMs, int& status)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point never = Clock::time_point::max();
    Clock::time_point deadline = timeoutMs > 0 ? Clock::now() + std::chrono::milliseconds(timeoutMs) : never;
    Clock::time_point killAt = never;
    int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    bool finished = false;
    for (;;) {
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            finished = true;
            break;
        }
        if (r < 0 && errno != EINTR) Die(Errno("waitpid"));
        if (g_stopRequested && killAt == never) {
            kill(-pid, SIGTERM);
            killAt = Clock::now() + std::chrono::seconds(5);
        }
        Clock::time_point now = Clock::now();
        if (now >= deadline) break;
        if (now >= killAt) {
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
        }
        Clock::time_point wake = std::min(deadline, killAt);
        long left =
            wake == never
                ? 1000
                : static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(wake - now).count()) + 1;
        if (left > 1000) left = 1000;
        if (pidfd >= 0) {
            struct pollfd p = {pidfd, POLLIN, 0};
            poll(&p, 1, static_cast<int>(left));
        } else {
            usleep(2000);
        }
    }
    if (pidfd >= 0) close(pidfd);
    return finished;
}

}  // namespace

int main(int argc, char** argv)
{
    Options opt;
    if (!ParseOptions(argc, argv, opt)) return 3;
    if (geteuid() != 0) Die("must run as root");

    // Host files are opened before the namespaces change the view.
    ChildSetup child;
    child.stdinFd = OpenOrDie(opt.stdinPath, O_RDONLY);
    child.stdoutFd = opt.stdoutPath.empty() ? DupOrDie(1) : OpenOrDie(opt.stdoutPath, O_WRONLY | O_CREAT | O_TRUNC);
    child.stderrFd = opt.stderrPath.empty() ? DupOrDie(2) : OpenOrDie(opt.stderrPath, O_WRONLY | O_CREAT | O_TRUNC);
    int reportFd = opt.report.empty() ? DupOrDie(2) : OpenOrDie(opt.report, O_WRONLY | O_CREAT | O_TRUNC);
    int inputFd = opt.input.empty() ? -1 : OpenOrDie(opt.input, O_RDONLY | O_DIRECTORY);
    int outputFd = -1;
    if (!opt.output.empty()) {
        if (!MakeDirs(opt.output, 0755)) Die(Errno("create " + opt.output));
        outputFd = OpenOrDie(opt.output, O_RDONLY | O_DIRECTORY);
    }
    child.env = BuildEnvironment(opt);
    child.root = kRoot;
    child.workDir = Dirname(opt.argv[0]);
    child.cpuLimitMs = opt.cpuLimitMs;
    if (!opt.emulator.empty()) {
        child.argv.push_back(opt.emulator);
        if (!opt.emulatorPrefix.empty()) {
            child.argv.push_back("-L");
            child.argv.push_back(opt.emulatorPrefix);
        }
    }
    child.argv.insert(child.argv.end(), opt.argv.begin(), opt.argv.end());

    std::string err;
    if (!EnterPrivateNamespaces(err)) Die(err);
    // Mount sources are opened inside the new namespace (a bind needs a mount
    // of its own namespace) but before the root tmpfs hides the host's /tmp.
    for (const auto& bind : opt.binds) {
        if (bind.first.empty() || bind.first[0] != '/')
            Die("bind target must be an absolute sandbox path: " + bind.first);
        child.binds.emplace_back(bind.first, OpenOrDie(bind.second, O_PATH));
    }
    RootSpec spec;
    spec.root = kRoot;
    spec.tmpfsKb = opt.tmpfsKb;
    spec.devices = opt.devices;
    for (const std::string& path : opt.keep) {
        char* real = realpath(path.c_str(), nullptr);
        if (!real) Die(Errno("keep " + path));
        spec.keep.emplace_back(real, OpenOrDie(real, O_PATH | O_DIRECTORY));
        std::free(real);
    }
    if (!BuildRoot(spec, err)) Die(err);
    if (inputFd >= 0) {
        CopyIn(inputFd, "plx");
        CopyIn(inputFd, "tmp");
        CopyIn(inputFd, "dev");
    }

    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) Die(Errno("pipe"));
    child.errorPipe = pipeFds[1];
    std::fflush(nullptr);
    InstallStopHandlers();
    pid_t pid = fork();
    if (pid < 0) Die(Errno("fork"));
    if (pid == 0) RunChild(child);
    close(pipeFds[1]);

    int status = 0;
    bool finished = WaitWithTimeout(pid, opt.timeoutMs, status);
    if (!finished) {
        kill(-pid, SIGKILL);
        kill(pid, SIGKILL);
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    kill(-pid, SIGKILL);  // whatever the program left running in its group
    // The processor time of the program and of the children it waited for.
    struct rusage usage = {};
    getrusage(RUSAGE_CHILDREN, &usage);
    const long cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000L +
                       (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;

    std::string setupError;
    char buf[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) setupError.append(buf, n);
    if (!setupError.empty()) Die(setupError + " (the program was not started)");

    LinkList links;
    if (outputFd >= 0) {
        CopyOut(outputFd, "plx", links);
        CopyOut(outputFd, "tmp", links);
    }

    std::string report;
    if (!finished)
        report += "signal 9\ntimedout 1\n";
    else if (WIFSIGNALED(status))
        report += "signal " + std::to_string(WTERMSIG(status)) + "\ntimedout 0\n";
    else
        report += "exit " + std::to_string(WEXITSTATUS(status)) + "\ntimedout 0\n";
    report += "cpu " + std::to_string(cpuMs) + "\n";
    for (const auto& link : links) report += "link " + link.first + "\t" + link.second + "\n";
    if (write(reportFd, report.data(), report.size()) != static_cast<ssize_t>(report.size()))
        Die(Errno("write the report"));
    return 0;
}
