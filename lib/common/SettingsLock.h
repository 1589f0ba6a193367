#pragma once
// The settings lock: every page that loads, changes and saves a file of the
// settings directory holds it from before the load to after the save, so that
// two changes at once are applied one after the other and neither is lost.
// Pages that only read take no lock and never wait.
//
// A page waits for it in turn (LockWait.h) until a deadline.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "KordalPaths.h"
#include "LockWait.h"

class SettingsLock {
public:
    static constexpr int WAIT_MS = 20000;

    // Waits up to timeoutMs for the lock on the settings directory.
    explicit SettingsLock(int timeoutMs = WAIT_MS)
    {
        fd = ::open(Paths::SETTINGS_DIR, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            // No settings directory yet: nothing else can have a file there
            // either, and the save creates none without the directory.
            held = errno == ENOENT;
            unopenable = !held;
            return;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            held = true;
            return;
        }
        if (errno == EWOULDBLOCK) held = LockWithin(fd, timeoutMs);
    }
    ~SettingsLock() { Release(); }
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

    // False when the lock could not be had in time: the page changes nothing.
    bool Held() const { return held; }

    // True when the settings directory is there but cannot be opened (not a
    // directory, a link loop, no access), which no wait mends.
    bool Unopenable() const { return unopenable; }

    // Lets the next change in, once the page has saved.
    void Release()
    {
        if (fd >= 0) ::close(fd);  // closing releases the lock
        fd = -1;
        held = false;
    }

private:
    int fd = -1;
    bool held = false;
    bool unopenable = false;
};
