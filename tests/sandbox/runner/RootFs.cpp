/*
 * Builds the sandbox's file system inside a private mount namespace. EnterPrivateNamespaces must
 * run first, so that the mounts BuildRoot then makes on spec.root stay out of the host's view.
 * BuildRoot puts a small tmpfs on the root and recreates there each host top-level entry not named
 * in kPrivateTops, as a read-only recursive bind or as a copy of a symlink. The private names get
 * fresh tmpfs mounts, a built /dev, a proc mount and an empty /sys instead. Kept host paths under
 * those names are bound back in, the root tmpfs is remounted read-only last, and the first failing
 * step leaves its message in err.
 */
#include "RootFs.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <set>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Host top-level entries the sandbox gets its own version of.
const std::set<std::string> kPrivateTops = {"plx", "tmp", "dev", "proc", "sys", "run"};

// Joins what with the text of the current errno, so it must be called before any other call can
// change errno.
std::string Errno(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

// Makes a bind mount read-only, keeping the flags the kernel insists on
// (nosuid, nodev, noexec, atime) so that the remount is allowed.
void RemountReadOnly(const std::string& path)
{
    // Returns without a word when statvfs fails, and the result of the remount itself is not
    // checked.
    struct statvfs sv;
    if (statvfs(path.c_str(), &sv) != 0) return;
    // MS_BIND with MS_REMOUNT changes only this mount point's flags, not the file system under it,
    // so other binds of the same file system keep their own flags.
    unsigned long flags = MS_BIND | MS_REMOUNT | MS_RDONLY;
    if (sv.f_flag & ST_NOSUID) flags |= MS_NOSUID;
    if (sv.f_flag & ST_NODEV) flags |= MS_NODEV;
    if (sv.f_flag & ST_NOEXEC) flags |= MS_NOEXEC;
    if (sv.f_flag & ST_NOATIME) flags |= MS_NOATIME;
    if (sv.f_flag & ST_NODIRATIME) flags |= MS_NODIRATIME;
    if (sv.f_flag & ST_RELATIME) flags |= MS_RELATIME;
    mount(nullptr, path.c_str(), nullptr, flags, nullptr);
}

// Creates the mount point if needed, accepting one that exists, and mounts a nosuid tmpfs on it;
// data is the option string, for example "mode=1777,size=65536k" for /tmp.
bool MountTmpfs(const std::string& path, const std::string& data, std::string& err)
{
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
        err = Errno("mkdir " + path);
        return false;
    }
    if (mount("tmpfs", path.c_str(), "tmpfs", MS_NOSUID, data.c_str()) != 0) {
        err = Errno("mount tmpfs on " + path);
        return false;
    }
    return true;
}

// Creates path if absent without truncating an existing file and closes it at once; the file
// serves as a mount point for a file bind or as an empty placeholder, and mode passes through the
// umask.
bool TouchFile(const std::string& path, unsigned mode)
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, mode);
    if (fd < 0) return false;
    close(fd);
    return true;
}

// Recreates host entry /name under root. A symlink gets a new symlink with the same target text,
// so an absolute target resolves against whatever root is in use. A directory or regular file gets
// a mount point of the same kind and mode, with the host entry bound on it recursively and then
// remounted read-only.
bool MirrorHostTop(const std::string& root, const std::string& name, std::string& err)
{
    std::string src = "/" + name;
    std::string dst = root + "/" + name;
    struct stat st;
    if (lstat(src.c_str(), &st) != 0) return true;  // vanished meanwhile
    if (S_ISLNK(st.st_mode)) {
        char target[4096];
        // One byte is kept back for the terminator, since readlink writes none; n is the target's
        // length.
        ssize_t n = readlink(src.c_str(), target, sizeof target - 1);
        if (n < 0) {
            err = Errno("readlink " + src);
            return false;
        }
        target[n] = '\0';
        if (symlink(target, dst.c_str()) != 0) {
            err = Errno("symlink " + dst);
            return false;
        }
        return true;
    }
    if (S_ISDIR(st.st_mode)) {
        // st_mode & 07777 keeps the permission, setuid, setgid and sticky bits, though mkdir still
        // applies the umask to them.
        if (mkdir(dst.c_str(), st.st_mode & 07777) != 0) {
            err = Errno("mkdir " + dst);
            return false;
        }
    } else if (S_ISREG(st.st_mode)) {
        if (!TouchFile(dst, st.st_mode & 0777)) {
            err = Errno("create " + dst);
            return false;
        }
    } else {
        return true;  // sockets and the like at the top level are left out
    }
    if (mount(src.c_str(), dst.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0) {
        // An entry that cannot be mirrored stays an empty placeholder.
        return true;
    }
    // The remount carries no MS_REC, so it applies to this top mount only; mounts nested below
    // keep the flags they had on the host.
    RemountReadOnly(dst);
    return true;
}

// Fills a fresh tmpfs of sizeKb at root/dev with five host character devices, each bound onto an
// empty file, links into /proc/self for fd and the standard streams, a world-writable sticky shm
// directory, and an empty file for each extra name in devices.
bool BuildDev(const std::string& root, long sizeKb, const std::vector<std::string>& devices, std::string& err)
{
    std::string dev = root + "/dev";
    if (!MountTmpfs(dev, "mode=0755,size=" + std::to_string(sizeKb) + "k", err)) return false;
    for (const char* node : {"null", "zero", "full", "random", "urandom"}) {
        std::string dst = dev + "/" + node;
        std::string src = std::string("/dev/") + node;
        // A bind needs an existing file of its own at the target, which TouchFile provides;
        // failing to bind any of the five devices ends the build.
        if (!TouchFile(dst, 0666) || mount(src.c_str(), dst.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            err = Errno("bind " + src);
            return false;
        }
    }
    // These links resolve at the moment of use, so /dev/stdout in each process names that
    // process's own descriptor 1; their creation results are not checked.
    symlink("/proc/self/fd", (dev + "/fd").c_str());
    symlink("/proc/self/fd/0", (dev + "/stdin").c_str());
    symlink("/proc/self/fd/1", (dev + "/stdout").c_str());
    symlink("/proc/self/fd/2", (dev + "/stderr").c_str());
    mkdir((dev + "/shm").c_str(), 01777);
    // mkdir's mode passes through the umask, which may strip the world-write and sticky bits, so
    // chmod sets 01777 exactly.
    chmod((dev + "/shm").c_str(), 01777);
    for (const std::string& name : devices) {
        // A name is refused if empty, absolute or containing ".." anywhere, so each created path
        // stays below root/dev: "net/tun" passes, "../etc" and "a..b" fail.
        if (name.empty() || name[0] == '/' || name.find("..") != std::string::npos) {
            err = "bad device name: " + name;
            return false;
        }
        std::string path = dev + "/" + name;
        // Parents come from the last slash: for "net/tun" MakeDirs creates root/dev/net, then
        // TouchFile makes the empty file tun with mode 0660.
        std::string::size_type slash = path.rfind('/');
        if (!MakeDirs(path.substr(0, slash), 0755) || !TouchFile(path, 0660)) {
            err = Errno("create /dev/" + name);
            return false;
        }
    }
    return true;
}

// Tries a fresh proc mount first and falls back to a recursive bind of the host's /proc when that
// is refused; only when both fail does it report, with the bind's errno.
bool MountProc(const std::string& root, std::string& err)
{
    std::string proc = root + "/proc";
    if (mkdir(proc.c_str(), 0555) != 0 && errno != EEXIST) {
        err = Errno("mkdir " + proc);
        return false;
    }
    if (mount("proc", proc.c_str(), "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) == 0) return true;
    if (mount("/proc", proc.c_str(), nullptr, MS_BIND | MS_REC, nullptr) == 0) return true;
    err = Errno("mount /proc");
    return false;
}

// A kept host path that lies below one of the private tops (a build tree in
// /tmp, say) is bound at the same place inside the sandbox.
bool BindKept(const std::string& root, const std::string& path, int fd, std::string& err)
{
    // top is the first path component: for "/tmp/build" find('/', 1) is 4 and substr(1, 3) gives
    // "tmp"; for "/tmp" alone there is no second slash and the rest of the string is taken.
    std::string top =
        path.substr(1, path.find('/', 1) == std::string::npos ? std::string::npos : path.find('/', 1) - 1);
    if (kPrivateTops.count(top) == 0) return true;  // already visible through the mirrored top
    std::string dst = root + path;
    // MakeDirs creates dst itself as well as its parents, since the bind needs an existing
    // directory there.
    if (!MakeDirs(dst, 0755)) {
        err = Errno("mkdir " + dst);
        return false;
    }
    // The source is the O_PATH descriptor's /proc/self/fd entry, so the directory opened earlier
    // is bound even where tmpfs mounts in this namespace now cover its host path.
    std::string src = "/proc/self/fd/" + std::to_string(fd);
    if (mount(src.c_str(), dst.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0) {
        err = Errno("bind " + path);
        return false;
    }
    RemountReadOnly(dst);
    return true;
}

}  // namespace

// Calls mkdir on each prefix of path in turn, accepting ones that exist: for "/a/b" the prefixes
// are "/a", then "/a/b". The final stat, which follows symlinks, decides the result, so an
// existing directory succeeds and an existing file fails.
bool MakeDirs(const std::string& path, unsigned mode)
{
    std::string cur;
    std::string::size_type pos = 0;
    while (pos != std::string::npos) {
        std::string::size_type next = path.find('/', pos + 1);
        cur = path.substr(0, next);
        pos = next;
        if (cur.empty() || cur == "/") continue;
        if (mkdir(cur.c_str(), mode) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// unshare gives the process its own copy of the mount table and its own IPC objects; marking every
// mount below / private then stops mounts from propagating between this namespace and the host's.
bool EnterPrivateNamespaces(std::string& err)
{
    if (unshare(CLONE_NEWNS | CLONE_NEWIPC) != 0) {
        err = Errno("unshare");
        return false;
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        err = Errno("make / private");
        return false;
    }
    return true;
}

bool BuildRoot(const RootSpec& spec, std::string& err)
{
    const std::string& root = spec.root;
    // spec.root must already be a directory; the root tmpfs holds the mount points and symlinks
    // made below it, at a fixed 4096 KiB.
    if (mount("tmpfs", root.c_str(), "tmpfs", MS_NOSUID, "mode=0755,size=4096k") != 0) {
        err = Errno("mount the root tmpfs on " + root);
        return false;
    }
    DIR* top = opendir("/");
    if (!top) {
        err = Errno("opendir /");
        return false;
    }
    // Names are gathered into a sorted set and the listing closed before any mount is made, so
    // entries are mirrored in name order.
    std::set<std::string> names;
    while (struct dirent* e = readdir(top)) {
        std::string name = e->d_name;
        if (name != "." && name != ".." && kPrivateTops.count(name) == 0) names.insert(name);
    }
    closedir(top);
    for (const std::string& name : names)
        if (!MirrorHostTop(root, name, err)) return false;

    // /plx and /tmp are separate tmpfs mounts of the same size, spec.tmpfsKb (65536 gives
    // "size=65536k"), and /dev uses it too; /run is fixed at 1024k and /tmp is sticky and
    // world-writable.
    std::string size = "size=" + std::to_string(spec.tmpfsKb) + "k";
    if (!MountTmpfs(root + "/plx", "mode=0755," + size, err) || !MountTmpfs(root + "/tmp", "mode=1777," + size, err) ||
        !MountTmpfs(root + "/run", "mode=0755,size=1024k", err) || !BuildDev(root, spec.tmpfsKb, spec.devices, err) ||
        !MountProc(root, err))
        return false;
    // /sys stays an empty directory of mode 0555 with nothing mounted on it; mkdir must succeed,
    // since "sys" is never mirrored.
    if (mkdir((root + "/sys").c_str(), 0555) != 0) {
        err = Errno("mkdir /sys");
        return false;
    }
    // Kept paths are bound before the final remount, while MakeDirs can still create their mount
    // points on the root tmpfs.
    for (const auto& kept : spec.keep)
        if (!BindKept(root, kept.first, kept.second, err)) return false;
    // Only /plx, /tmp, /run and /dev stay writable.
    if (mount(nullptr, root.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID, nullptr) != 0) {
        err = Errno("remount the root read-only");
        return false;
    }
    return true;
}
