// Command line of the sandbox runner.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct Options {
    std::string input;   // host dir with plx/, tmp/, dev/ to copy in
    std::string output;  // host dir that receives plx/ and tmp/ after the run
    std::string stdinPath = "/dev/null";
    std::string stdoutPath;  // empty: the runner's own stdout
    std::string stderrPath;  // empty: the runner's own stderr
    std::string report;      // empty: the report goes to the runner's stderr
    std::string envFile;     // NUL-separated NAME=VALUE entries; NAME alone unsets
    std::vector<std::pair<std::string, std::string>> env;
    std::vector<std::string> unset;
    std::vector<std::string> devices;                        // names under /dev
    std::vector<std::pair<std::string, std::string>> binds;  // sandbox path, host path
    std::vector<std::string> keep;                           // host paths that must be visible at the same path
    long tmpfsKb = 65536;
    long timeoutMs = 20000;  // 0: no timeout
    long cpuLimitMs = 0;     // 0: no limit
    std::string emulator;
    std::string emulatorPrefix;
    std::vector<std::string> argv;  // program and its arguments
};

// Parses argv; on a bad command line prints the usage and returns false.
bool ParseOptions(int argc, char** argv, Options& opt);
