// Preloaded into a program run in the sandbox, makes one read of one file fail
// with EIO, as a failing disk would:
//   READ_FAULT_FILE  the file's absolute path
//   READ_FAULT_AT    which read of it fails, counted over the whole process
//                    (1-based; 2 when unset)
// Linked into a test program instead, it does the same for that program.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int readsOfFile = 0;
char countedFile[4096];  // the file readsOfFile counts: a new name starts again at 0

bool IsFaultyFile(int fd)
{
    const char* name = std::getenv("READ_FAULT_FILE");
    if (!name || !*name) return false;
    char link[64], path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n < 0) return false;
    path[n] = '\0';
    return std::strcmp(path, name) == 0;
}

bool FailThisRead(int fd)
{
    if (!IsFaultyFile(fd)) return false;
    const char* name = std::getenv("READ_FAULT_FILE");
    if (std::strcmp(countedFile, name) != 0) {
        std::snprintf(countedFile, sizeof countedFile, "%s", name);
        readsOfFile = 0;
    }
    const char* at = std::getenv("READ_FAULT_AT");
    return ++readsOfFile == (at && *at ? std::atoi(at) : 2);
}

}  // namespace

extern "C" ssize_t read(int fd, void* buf, size_t count)
{
    typedef ssize_t (*Read)(int, void*, size_t);
    static Read real = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "read"));
    if (FailThisRead(fd)) {
        errno = EIO;
        return -1;
    }
    return real(fd, buf, count);
}

extern "C" ssize_t __read_chk(int fd, void* buf, size_t count, size_t)
{
    return read(fd, buf, count);
}
