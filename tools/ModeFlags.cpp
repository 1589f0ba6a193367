#include "ModeFlags.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "KordalNumbers.h"
#include "KordalPaths.h"

bool FlagIsSet(const char* path)
{
    return IsRegularFile(path);
}

bool CreateFlag(const char* path)
{
    FILE* file = std::fopen(path, "w");
    if (file == nullptr) return false;
    return std::fclose(file) == 0;
}

void RemoveFlag(const char* path)
{
    ::unlink(path);
}

// prg_cur lives in /tmp, where anyone may have planted a link or a FIFO in
// its place: it is never opened through a link, and opening never blocks.
bool ReadCurrentMode(long& mode)
{
    int fd = OpenNoFollow(kPrgCurPath, O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    FILE* file = ::fdopen(fd, "r");
    if (file == nullptr) {
        ::close(fd);
        return false;
    }
    char line[15];
    bool haveLine = std::fgets(line, sizeof line, file) != nullptr;
    bool closed = std::fclose(file) == 0;
    if (!haveLine || !closed) return false;
    mode = StrToLong32(line, nullptr, 10);
    return true;
}

bool WriteCurrentMode(int mode)
{
    int fd = OpenNoFollow(kPrgCurPath, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    char line[16];
    int length = std::snprintf(line, sizeof line, "%d\n", mode);
    bool written = ::write(fd, line, length) == length;
    bool closed = ::close(fd) == 0;
    return written && closed;
}
