#pragma once
// File-name and file-opening rules shared by every program.
#include <fcntl.h>
#include <sys/stat.h>
#include <string>

// A driver name (type_USO followed by type_protocol) names a file in the
// drivers directory only when it holds no "/" and no NUL byte.
inline bool IsDriverFileName(const std::string& name)
{
    return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

// Opens a file without following a symbolic link in its last component
// (files under /tmp). Returns the descriptor or -1.
inline int OpenNoFollow(const char* path, int flags, mode_t mode = 0644)
{
    return ::open(path, flags | O_NOFOLLOW | O_CLOEXEC, mode);
}

// True when path names a regular file (after following links).
inline bool IsRegularFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
