// Runs inside the sandbox for tree_bench: times the tree CGI and, for
// comparison, iconv converting the same kordal.ini.
//
//   tree_bench_runner TREE_CGI RUNS               median wall time of each, in us
//   tree_bench_runner TREE_CGI 1 --callgrind      instructions of one run of each
//
// prints "tree=<n> iconv=<n>".
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "BenchSpawn.h"

extern char** environ;

namespace {

const char* const ICONV[] = {"/usr/bin/iconv", "-f", "CP866", "-t", "UTF-8", "/plx/settings/kordal.ini"};

// Runs the program with standard output (and error, when quiet) sent to
// /dev/null; its wall time in microseconds, or -1 when it fails.
long RunOnce(std::vector<const char*> argv, bool quiet = false)
{
    bench_spawn::Spawned run = bench_spawn::Spawn(argv, environ, "/dev/null", quiet);
    return run.ok ? run.us : -1;
}

long Median(const std::vector<const char*>& argv, int runs)
{
    std::vector<long> times;
    for (int i = 0; i < runs; ++i) {
        long t = RunOnce(argv);
        if (t < 0) return -1;
        times.push_back(t);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Instructions of one run under callgrind (its "totals:" line), or -1.
long Instructions(std::vector<const char*> argv, const char* name)
{
    std::string out = std::string("--callgrind-out-file=/tmp/callgrind.") + name;
    argv.insert(argv.begin(), {"/usr/bin/valgrind", "--tool=callgrind", out.c_str()});
    if (RunOnce(argv, true) < 0) return -1;
    std::ifstream in(out.substr(std::strlen("--callgrind-out-file=")));
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, 8, "totals: ") == 0 || line.compare(0, 9, "summary: ") == 0)
            return std::atol(line.c_str() + line.find(' ') + 1);
    return -1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TREE_CGI RUNS [--callgrind]\n", argv[0]);
        return 2;
    }
    std::vector<const char*> iconv(std::begin(ICONV), std::end(ICONV));
    RunOnce({argv[1]});  // the first run makes the per-driver links
    long tree = 0, conv = 0;
    if (argc > 3 && std::strcmp(argv[3], "--callgrind") == 0) {
        tree = Instructions({argv[1]}, "tree");
        conv = Instructions(iconv, "iconv");
    } else {
        int runs = std::max(1, std::atoi(argv[2]));
        tree = Median({argv[1]}, runs);
        conv = Median(iconv, runs);
    }
    std::printf("tree=%ld iconv=%ld\n", tree, conv);
    return tree < 0 || conv < 0 ? 1 : 0;
}
