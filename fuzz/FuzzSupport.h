#pragma once
// Shared pieces of the fuzz targets: a failed check aborts with a message
// (libFuzzer then keeps the input as a crash), and the file-based targets
// work in a private directory of their own below the build directory.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#define FUZZ_CHECK(cond, what)                                                                                 \
    do {                                                                                                       \
        if (!(cond)) {                                                                                         \
            std::fprintf(stderr, "FUZZ CHECK FAILED at %s:%d: %s\n  (%s)\n", __FILE__, __LINE__, what, #cond); \
            std::abort();                                                                                      \
        }                                                                                                      \
    } while (0)

namespace fuzz {

inline std::string& WorkDirPath()
{
    static std::string path;
    return path;
}

inline void RemoveWorkDir()
{
    const std::string& dir = WorkDirPath();
    if (dir.empty()) return;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string name = e->d_name;
            if (name != "." && name != "..") ::unlink((dir + "/" + name).c_str());
        }
        ::closedir(d);
    }
    ::rmdir(dir.c_str());
}

// A directory of this process only, made on first use below
// $KORDAL_FUZZ_TMPDIR (else the build directory's tmp/) and removed at exit.
inline const std::string& WorkDir()
{
    std::string& dir = WorkDirPath();
    if (!dir.empty()) return dir;
    const char* base = std::getenv("KORDAL_FUZZ_TMPDIR");
    std::string root = base && *base ? base : KORDAL_FUZZ_TMPDIR;
    ::mkdir(root.c_str(), 0700);
    std::string pattern = root + "/run.XXXXXX";
    if (!::mkdtemp(&pattern[0])) {
        std::perror(("fuzz: cannot make a directory below " + root).c_str());
        std::abort();
    }
    dir = pattern;
    std::atexit(RemoveWorkDir);
    return dir;
}

inline void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    FUZZ_CHECK(fd >= 0, "cannot create the input file");
    size_t done = 0;
    while (done < size) {
        ssize_t w = ::write(fd, data + done, size - done);
        FUZZ_CHECK(w > 0, "cannot write the input file");
        done += static_cast<size_t>(w);
    }
    ::close(fd);
}

inline std::string ReadFile(const std::string& path)
{
    std::string text;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    char buf[65536];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    ::close(fd);
    return text;
}

}  // namespace fuzz

// Saves flush every file to disk before renaming it; here that only slows
// the runs down (the files are thrown away), so the flush is a no-op in the
// file-based targets (they define KORDAL_FUZZ_NO_FSYNC before this header).
#ifdef KORDAL_FUZZ_NO_FSYNC
extern "C" int fsync(int)
{
    return 0;
}
extern "C" int fdatasync(int)
{
    return 0;
}
#endif
