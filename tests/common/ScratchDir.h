#pragma once
// A fresh directory for a unit test's files, below the build tree (never the
// host's /tmp): COMMON_TEST_SCRATCH/<prefix>-XXXXXX. Empty when it cannot be
// made, which the caller asserts.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

inline std::string MakeScratchDir(const std::string& prefix)
{
    ::mkdir(COMMON_TEST_SCRATCH, 0755);
    std::string made = std::string(COMMON_TEST_SCRATCH) + "/" + prefix + "-XXXXXX";
    return ::mkdtemp(&made[0]) ? made : std::string();
}
