#pragma once
// Helpers for tests of code that reads standard input or writes standard output.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <stdio_ext.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace tolvan_test {

// Runs f with standard output sent to a memory file and returns what it wrote.
inline std::string CaptureStdout(const std::function<void()>& f)
{
    std::fflush(stdout);
    int mem = memfd_create("stdout", 0);
    int saved = dup(1);
    dup2(mem, 1);
    f();
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    std::string out;
    off_t size = lseek(mem, 0, SEEK_END);
    out.resize(static_cast<size_t>(size));
    if (size > 0) pread(mem, &out[0], out.size(), 0);
    close(mem);
    return out;
}

// A file descriptor reading the given bytes from the start.
inline int MemoryFile(const std::string& bytes)
{
    int fd = memfd_create("stdin", 0);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    lseek(fd, 0, SEEK_SET);
    return fd;
}

// Runs f with standard input reading the given bytes (closed when input is
// null), then gives the process its own standard input back.
inline std::string WithStdin(const std::string* input, const std::function<std::string()>& f)
{
    int saved = dup(0);
    if (input) {
        int fd = MemoryFile(*input);
        dup2(fd, 0);
        close(fd);
    } else {
        close(0);
    }
    __fpurge(stdin);  // nothing read ahead from an earlier input stays
    clearerr(stdin);
    std::string result = f();
    dup2(saved, 0);
    close(saved);
    __fpurge(stdin);
    clearerr(stdin);
    return result;
}

inline std::string ReadGolden(const std::string& name)
{
    std::ifstream in(std::string(KORDAL_TEST_DIR) + "/golden/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace tolvan_test
