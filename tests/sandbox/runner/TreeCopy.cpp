/*
 * Copies a directory tree between two open directory descriptors, working only through calls
 * relative to them. CopyTree lists srcDir, recreates each subdirectory and recurses into it,
 * copies regular files through CopyFile and recreates symlinks from their target text, recording
 * each in links. Other file types are passed over. The first failure stops the copy, leaving err
 * set and the tree partly copied.
 */
#include "TreeCopy.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Errno(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

bool CopyFile(int srcDir, int dstDir, const std::string& name, mode_t mode, std::string& err)
{
    // O_NOFOLLOW on both opens makes a symlink found in place of name fail instead of being
    // followed; the destination is unlinked first so an existing file or link there is replaced,
    // not written through.
    int in = openat(srcDir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) {
        err = Errno("open " + name);
        return false;
    }
    unlinkat(dstDir, name.c_str(), 0);
    int out = openat(dstDir, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, mode & 07777);
    if (out < 0) {
        err = Errno("create " + name);
        close(in);
        return false;
    }
    // Copies in 64 KiB chunks, retrying on EINTR; a partial write resumes from done, and a write
    // of 0 bytes counts as an error so the loop cannot spin.
    char buf[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = read(in, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            err = Errno("read " + name);
            ok = false;
            break;
        }
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(out, buf + done, n - done);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                err = Errno("write " + name);
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok) break;
    }
    // The create mode was cut by the umask, so fchmod sets the exact source bits afterwards, even
    // after a failed copy; a close error is reported only when nothing failed before, so err keeps
    // the first cause.
    fchmod(out, mode & 07777);
    close(in);
    if (close(out) != 0 && ok) {
        err = Errno("close " + name);
        ok = false;
    }
    return ok;
}

}  // namespace

bool CopyTree(int srcDir, int dstDir, bool sameDevice, const std::string& shownPrefix, LinkList* links,
              std::string& err)
{
    // The source directory's st_dev is the reference for sameDevice: an entry with another st_dev
    // is a mount point and is skipped along with everything below it.
    struct stat self;
    if (fstat(srcDir, &self) != 0) {
        err = Errno("stat " + shownPrefix);
        return false;
    }
    // fdopendir takes over the descriptor it is given and closedir closes it, so a dup is listed
    // and srcDir stays open for fstatat, openat and the caller.
    int listFd = dup(srcDir);
    DIR* dir = listFd >= 0 ? fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0) close(listFd);
        err = Errno("list " + shownPrefix);
        return false;
    }
    bool ok = true;
    while (struct dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string shown = shownPrefix + "/" + name;
        struct stat st;
        // Entries that vanish or cannot be stat'ed are skipped without error.
        if (fstatat(srcDir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (sameDevice && st.st_dev != self.st_dev) continue;
        if (S_ISDIR(st.st_mode)) {
            // A new directory starts as 0755 so its contents can be written; the source mode is
            // set only after the recursion, so a read-only source directory still gets filled.
            if (mkdirat(dstDir, name.c_str(), 0755) != 0 && errno != EEXIST) {
                err = Errno("mkdir " + shown);
                ok = false;
                break;
            }
            int sub = openat(srcDir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            int dsub = openat(dstDir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0 || dsub < 0) {
                err = Errno("open " + shown);
                ok = false;
            } else {
                ok = CopyTree(sub, dsub, sameDevice, shown, links, err);
                fchmod(dsub, st.st_mode & 07777);
            }
            if (sub >= 0) close(sub);
            if (dsub >= 0) close(dsub);
            if (!ok) break;
        } else if (S_ISREG(st.st_mode)) {
            if (!CopyFile(srcDir, dstDir, name, st.st_mode, err)) {
                err = shown + ": " + err;
                ok = false;
                break;
            }
        } else if (S_ISLNK(st.st_mode)) {
            char target[4096];
            ssize_t n = readlinkat(srcDir, name.c_str(), target, sizeof target - 1);
            // Links that cannot be read are skipped, and a link is recorded in links only after it
            // was created.
            if (n < 0) continue;
            target[n] = '\0';
            unlinkat(dstDir, name.c_str(), 0);
            if (symlinkat(target, dstDir, name.c_str()) != 0) {
                err = Errno("symlink " + shown);
                ok = false;
                break;
            }
            if (links) links->emplace_back(shown, target);
        }
    }
    closedir(dir);
    return ok;
}
