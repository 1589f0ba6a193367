#pragma once
// Every fixed path of the system, and the rules for opening files by name.
#include <fcntl.h>
#include <sys/stat.h>
#include <string>

namespace Paths {

// Configuration files (CP866).
inline constexpr char SETTINGS_DIR[] = "/plx/settings";
inline constexpr char KORDAL_INI[] = "/plx/settings/kordal.ini";
inline constexpr char SERVICES_INI[] = "/plx/settings/services.ini";
inline constexpr char OLDDRV_INI[] = "/plx/settings/olddrv.ini";
inline constexpr char VKRCONF_INI[] = "/plx/settings/vkrconf.ini";

// The driver description files and the per-driver links beside them.
inline constexpr char DRIVERS_DIR[] = "/plx/guicfg/kordal/drivers";

// The web console's selector key file.
inline constexpr char CONSOLE_KEY_FILE[] = "/tmp/web_act_console.shm";

// The mode tool's flag files.
inline constexpr char PRG_ON[] = "/plx/etc/prg_on";
inline constexpr char PRG_ONCE[] = "/plx/etc/prg_once";
inline constexpr char PRG_CUR[] = "/tmp/prg_cur";

// "<drivers directory>/<name>".
inline std::string DriverFile(const std::string& name)
{
    return std::string(DRIVERS_DIR) + "/" + name;
}

}  // namespace Paths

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

// The description file of a driver, reached through its per-driver link:
// false when the name is empty or no plain file name, or when the path is no
// regular file (a missing file, a dangling link, a directory, a FIFO).
inline bool DriverDescriptionPath(const std::string& typeUSO, const std::string& typeProtocol, std::string& path)
{
    const std::string name = typeUSO + typeProtocol;
    if (name.empty() || !IsDriverFileName(name)) return false;
    std::string file = Paths::DriverFile(name);
    if (!IsRegularFile(file)) return false;
    path = std::move(file);
    return true;
}
