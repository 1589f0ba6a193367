#pragma once
// The settings lock: every page that loads, changes and saves a file of the
// settings directory holds it from before the load to after the save, so that
// two changes at once are applied one after the other and neither is lost.
// Pages that only read take no lock and never wait.
#include <fcntl.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "KordalPaths.h"

class SettingsLock {
public:
    // Waits up to timeoutMs for the lock on the settings directory.
    explicit SettingsLock(int timeoutMs = 5000)
    {
        fd = ::open(Paths::SETTINGS_DIR, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            // No settings directory yet: nothing else can have a file there
            // either, and the save creates none without the directory.
            held = errno == ENOENT;
            return;
        }
        const int stepMs = 10;
        for (int waited = 0;; waited += stepMs) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                held = true;
                return;
            }
            if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= timeoutMs) return;
            struct timespec pause = {0, stepMs * 1000000L};
            ::nanosleep(&pause, nullptr);
        }
    }
    ~SettingsLock()
    {
        if (fd >= 0) ::close(fd);  // closing releases the lock
    }
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

    // False when the lock could not be had in time: the page changes nothing.
    bool Held() const { return held; }

private:
    int fd = -1;
    bool held = false;
};
