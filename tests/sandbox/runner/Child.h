// The forked child: enters the new root, applies the binds and starts the program.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct ChildSetup {
    std::string root;
    int stdinFd = -1;
    int stdoutFd = -1;
    int stderrFd = -1;
    int errorPipe = -1;                              // write end; a message here means the program never started
    std::vector<std::pair<std::string, int>> binds;  // sandbox path, O_PATH descriptor
    std::string workDir;                             // the program's directory, as a web server does for CGIs
    std::vector<std::string> argv;                   // argv[0] is the file executed
    std::vector<std::string> env;
    long cpuLimitMs = 0;  // processor time of the program, 0: no limit
};

[[noreturn]] void RunChild(const ChildSetup& setup);
