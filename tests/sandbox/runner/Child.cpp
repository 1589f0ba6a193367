#include "Child.h"

#include "RootFs.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

const rlim_t kMaxFileBytes = 256u << 20;

[[noreturn]] void Fail(int pipe, const std::string& what)
{
    std::string msg = what + ": " + std::strerror(errno);
    ssize_t ignored = write(pipe, msg.data(), msg.size());
    (void)ignored;
    _exit(127);
}

// Binds a host file or directory over a sandbox path; a missing target is
// created first (this fails on the read-only mirrored trees, which aborts).
void ApplyBind(int pipe, const std::string& target, int sourceFd)
{
    struct stat src;
    if (fstat(sourceFd, &src) != 0) Fail(pipe, "bind " + target + ": stat source");
    struct stat dst;
    if (stat(target.c_str(), &dst) != 0) {
        std::string parent = target.substr(0, target.rfind('/'));
        if (!parent.empty() && !MakeDirs(parent, 0755)) Fail(pipe, "bind " + target + ": create " + parent);
        if (S_ISDIR(src.st_mode)) {
            if (mkdir(target.c_str(), 0755) != 0) Fail(pipe, "bind " + target + ": create");
        } else {
            int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0) Fail(pipe, "bind " + target + ": create");
            close(fd);
        }
    }
    std::string source = "/proc/self/fd/" + std::to_string(sourceFd);
    unsigned long flags = MS_BIND | (S_ISDIR(src.st_mode) ? MS_REC : 0);
    if (mount(source.c_str(), target.c_str(), nullptr, flags, nullptr) != 0) Fail(pipe, "bind " + target);
}

void MarkDescriptorsCloseOnExec()
{
#ifdef SYS_close_range
    if (syscall(SYS_close_range, 3u, ~0u, 4u /* CLOSE_RANGE_CLOEXEC */) == 0) return;
#endif
    for (int fd = 3; fd < 4096; ++fd) fcntl(fd, F_SETFD, FD_CLOEXEC);
}

std::vector<char*> CStrings(const std::vector<std::string>& v)
{
    std::vector<char*> out;
    for (const std::string& s : v) out.push_back(const_cast<char*>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

}  // namespace

void RunChild(const ChildSetup& s)
{
    int pipe = s.errorPipe;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    setpgid(0, 0);
    if (chroot(s.root.c_str()) != 0) Fail(pipe, "chroot " + s.root);
    if (chdir("/") != 0) Fail(pipe, "chdir /");
    // The program's directory is held open across the binds: a bind over
    // /tmp must not hide a program that lives there (a checkout under /tmp).
    int workDir = open(s.workDir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (workDir < 0) Fail(pipe, "chdir " + s.workDir);
    for (const auto& bind : s.binds) ApplyBind(pipe, bind.first, bind.second);
    if (fchdir(workDir) != 0) Fail(pipe, "chdir " + s.workDir);
    close(workDir);
    std::vector<std::string> args = s.argv;
    const std::string inWorkDir = s.workDir + "/";
    struct stat st;
    for (std::string& arg : args)
        if (arg.compare(0, inWorkDir.size(), inWorkDir) == 0 && stat(arg.c_str(), &st) != 0)
            arg = "./" + arg.substr(inWorkDir.size());
    if (dup2(s.stdinFd, 0) < 0 || dup2(s.stdoutFd, 1) < 0 || dup2(s.stderrFd, 2) < 0)
        Fail(pipe, "redirect the standard streams");
    for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // A runaway program cannot fill the build disk through its output files.
    struct rlimit fsize = {kMaxFileBytes, kMaxFileBytes};
    setrlimit(RLIMIT_FSIZE, &fsize);
    // Work counted as processor time, whatever else keeps the machine busy:
    // SIGXCPU at the limit, SIGKILL a second later.
    if (s.cpuLimitMs > 0) {
        const rlim_t seconds = static_cast<rlim_t>((s.cpuLimitMs + 999) / 1000);
        struct rlimit cpu = {seconds, seconds + 1};
        if (setrlimit(RLIMIT_CPU, &cpu) != 0) Fail(pipe, "limit the processor time");
    }
    MarkDescriptorsCloseOnExec();
    std::vector<char*> argv = CStrings(args);
    std::vector<char*> envp = CStrings(s.env);
    execve(argv[0], argv.data(), envp.data());
    Fail(pipe, "exec " + s.argv[0]);
}
