// Starts a program in the state a web server may hand it over in, which
// survives the exec:
//   signal_launcher block -- program [args...]
//     SIGALRM and every real-time signal blocked in the signal mask;
//   signal_launcher alarm <ms> -- program [args...]
//     ITIMER_REAL running, due in ms, SIGALRM with its default action (the
//     program ends by it unless it handles the signal).
// Not part of the system.
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: signal_launcher block|alarm <ms> -- program [args...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    int i = 1;
    if (i < argc && std::strcmp(argv[i], "block") == 0) {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGALRM);
        for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) sigaddset(&set, s);
        if (sigprocmask(SIG_BLOCK, &set, nullptr) != 0) return 3;
        ++i;
    } else if (i + 1 < argc && std::strcmp(argv[i], "alarm") == 0) {
        const long ms = std::atol(argv[i + 1]);
        struct itimerval timer = {};
        timer.it_value.tv_sec = ms / 1000;
        timer.it_value.tv_usec = (ms % 1000) * 1000;
        if (signal(SIGALRM, SIG_DFL) == SIG_ERR || setitimer(ITIMER_REAL, &timer, nullptr) != 0) return 3;
        i += 2;
    } else {
        return Usage();
    }
    if (i + 1 >= argc || std::strcmp(argv[i], "--") != 0) return Usage();
    execvp(argv[i + 1], argv + i + 1);
    std::perror(argv[i + 1]);
    return 127;
}
