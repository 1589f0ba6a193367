// Runs inside the sandbox: times the tree CGI and, for comparison, iconv
// converting the same kordal.ini; prints the median of each in microseconds.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace {

// argv is taken by value so the terminating nullptr can be appended without touching the caller's
// list. Standard output goes to /dev/null, and the timing spans from the spawn to the reaped exit.
// The result is -1 when the spawn fails or the child ends abnormally or nonzero.
long RunOnce(std::vector<const char*> argv)
{
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv.data()), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    auto took = std::chrono::steady_clock::now() - start;
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(took).count());
}

// One failed run aborts the whole measurement with -1. For an even count the upper middle is
// taken; with 15 runs it is index 7 of the sorted times.
long Median(const std::vector<const char*>& argv, int runs)
{
    std::vector<long> times;
    for (int i = 0; i < runs; ++i) {
        long t = RunOnce(argv);
        if (t < 0)
            return -1;
        times.push_back(t);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TREE_CGI RUNS\n", argv[0]);
        return 2;
    }
    // A non-numeric or zero count still gives one run.
    int runs = std::max(1, std::atoi(argv[2]));
    // This untimed warm-up run's result is ignored; only the later runs are measured.
    RunOnce({argv[1]});   // the first run makes the per-driver links
    long tree = Median({argv[1]}, runs);
    long iconv = Median({"/usr/bin/iconv", "-f", "CP866", "-t", "UTF-8", "/plx/settings/kordal.ini"}, runs);
    std::printf("tree_us=%ld iconv_us=%ld\n", tree, iconv);
    // Both times are printed before this check, so a failure still shows which program failed.
    return tree < 0 || iconv < 0 ? 1 : 0;
}
