// Runs one program as a fresh process for the benchmark runners: its wall
// time and its peak memory (from wait4's resource usage).
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <vector>

namespace bench_spawn {

struct Spawned {
    long us = -1;       // wall time in microseconds
    long maxRssKb = 0;  // peak resident memory
    int status = 0;     // as waitpid reports it
    bool ok = false;    // started and exited with status 0
};

// Runs argv (without the closing null) with the given environment, standard
// input from inPath, standard output to outFd (or to outPath) and standard
// error to /dev/null when quiet.
inline Spawned Spawn(std::vector<const char*> argv, char* const* envp, const char* outPath = "/dev/null",
                     bool quiet = false, const char* inPath = "/dev/null", int outFd = -1)
{
    Spawned result;
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath, O_RDONLY, 0);
    if (outFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, outPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (quiet) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv.data()), envp);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return result;
    struct rusage usage = {};
    if (wait4(pid, &result.status, 0, &usage) != pid) return result;
    auto took = std::chrono::steady_clock::now() - start;
    result.us = static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(took).count());
    result.maxRssKb = usage.ru_maxrss;
    result.ok = WIFEXITED(result.status) && WEXITSTATUS(result.status) == 0;
    return result;
}

}  // namespace bench_spawn
