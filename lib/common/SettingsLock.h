#pragma once
// The settings lock: every page that loads, changes and saves a file of the
// settings directory holds it from before the load to after the save, so that
// two changes at once are applied one after the other and neither is lost.
// Pages that only read take no lock and never wait.
//
// A page waits for it in a blocking wait, so that waiting changes are served
// about in the order they came, until a deadline. The wait is broken by a
// timer signal; the timer repeats, so a signal that comes before the wait has
// begun cannot leave it waiting for good.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "KordalPaths.h"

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
            return;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            held = true;
            return;
        }
        if (errno == EWOULDBLOCK) held = WaitInTurn(timeoutMs);
    }
    ~SettingsLock() { Release(); }
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

    // False when the lock could not be had in time: the page changes nothing.
    bool Held() const { return held; }

    // Lets the next change in, once the page has saved.
    void Release()
    {
        if (fd >= 0) ::close(fd);  // closing releases the lock
        fd = -1;
        held = false;
    }

private:
    static void Wake(int) {}

    static long long NowMs()
    {
        struct timespec now;
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
    }

    bool WaitInTurn(int timeoutMs)
    {
        struct sigaction wake = {}, oldAction;
        wake.sa_handler = Wake;  // no SA_RESTART: the signal ends the wait
        sigemptyset(&wake.sa_mask);
        if (::sigaction(SIGALRM, &wake, &oldAction) != 0) return false;
        struct itimerval timer = {}, oldTimer;
        timer.it_value.tv_sec = timeoutMs / 1000;
        timer.it_value.tv_usec = (timeoutMs % 1000) * 1000L;
        timer.it_interval.tv_usec = 50000;
        if (timer.it_value.tv_sec == 0 && timer.it_value.tv_usec == 0) timer.it_value.tv_usec = 1;
        ::setitimer(ITIMER_REAL, &timer, &oldTimer);

        const long long deadline = NowMs() + timeoutMs;
        bool locked = false;
        for (;;) {
            if (::flock(fd, LOCK_EX) == 0) {
                locked = true;
                break;
            }
            if (errno != EINTR || NowMs() >= deadline) break;
        }
        ::setitimer(ITIMER_REAL, &oldTimer, nullptr);
        ::sigaction(SIGALRM, &oldAction, nullptr);
        return locked;
    }

    int fd = -1;
    bool held = false;
};
