#pragma once
// A blocking exclusive flock with a deadline. Waiting in flock itself keeps
// the waiters about in the order they came; the wait is broken at the
// deadline by a timer of its own: a POSIX timer on the monotonic clock that
// sends a real-time signal used for nothing else. ITIMER_REAL, alarm and
// SIGALRM stay the caller's, so a timer the caller runs fires on time and
// runs the caller's handler. The signal is unblocked for the wait alone,
// whatever mask the program was started with, and the mask and the signal's
// old action come back afterwards. The timer repeats, so a signal that comes
// before flock has begun to wait cannot leave it waiting for good.
//
// When no timer can be made (timer_create fails, e.g. when the process may
// queue no signal, RLIMIT_SIGPENDING at 0) the wait tries the lock at short
// steps until the deadline instead; waiters that try have no turn.
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <time.h>

#include <cerrno>

namespace LockWait {

inline constexpr long REPEAT_NS = 50000000L;  // 50 ms

// Without a timer the wait tries the lock every STEP_MS. A change holds it
// for milliseconds: a try every 20 ms takes it soon after it is freed, with
// no delay a person notices, and the 1000 tries of a 20 s wait cost the
// controller next to nothing.
inline constexpr long STEP_MS = 20;

// The signal of the wait's timer.
inline int Signal()
{
    return SIGRTMIN;
}

inline void Wake(int) {}

inline long long NowMs()
{
    struct timespec now;
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

// Flocks until the lock is had, a failure other than an interruption, or the
// deadline. True when the lock is had.
inline bool FlockUntil(int fd, long long deadline)
{
    for (;;) {
        if (::flock(fd, LOCK_EX) == 0) return true;
        if (errno != EINTR || NowMs() >= deadline) return false;
    }
}

// Tries the lock every STEP_MS until it is had, a failure other than a
// busy lock, or the deadline. A signal of the caller's only ends a step early.
inline bool TryUntil(int fd, long long deadline)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        const long long left = deadline - NowMs();
        if (left <= 0) return false;
        const long ms = left < STEP_MS ? static_cast<long>(left) : STEP_MS;
        const struct timespec step = {0, ms * 1000000L};
        ::nanosleep(&step, nullptr);
    }
}

// Makes the wait's timer, which sends Signal(). False when none can be made.
inline bool MakeTimer(timer_t& timer)
{
    struct sigevent event = {};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = Signal();
    return ::timer_create(CLOCK_MONOTONIC, &event, &timer) == 0;
}

// Arms timer to fire after timeoutMs, then every REPEAT_NS.
inline bool Arm(timer_t timer, int timeoutMs)
{
    struct itimerspec when = {};
    if (timeoutMs > 0) {
        when.it_value.tv_sec = timeoutMs / 1000;
        when.it_value.tv_nsec = (timeoutMs % 1000) * 1000000L;
    } else {
        when.it_value.tv_nsec = 1;
    }
    when.it_interval.tv_nsec = REPEAT_NS;
    return ::timer_settime(timer, 0, &when, nullptr) == 0;
}

// The flock, with only the timer's signal unblocked beyond the old mask.
inline bool TimedFlock(int fd, int timeoutMs, const sigset_t& signal)
{
    const long long deadline = NowMs() + timeoutMs;
    timer_t timer;
    if (!MakeTimer(timer)) return TryUntil(fd, deadline);
    bool locked = false;
    if (Arm(timer, timeoutMs)) {
        ::pthread_sigmask(SIG_UNBLOCK, &signal, nullptr);
        locked = FlockUntil(fd, deadline);
        ::pthread_sigmask(SIG_BLOCK, &signal, nullptr);
    }
    ::timer_delete(timer);
    return locked;
}

}  // namespace LockWait

// Waits up to timeoutMs for an exclusive flock on fd. True when it is held.
inline bool LockWithin(int fd, int timeoutMs)
{
    sigset_t signal, oldMask;
    sigemptyset(&signal);
    sigaddset(&signal, LockWait::Signal());
    // Blocked until the handler and the timer are in place.
    if (::pthread_sigmask(SIG_BLOCK, &signal, &oldMask) != 0) return false;
    struct sigaction wake = {}, oldAction;
    wake.sa_handler = LockWait::Wake;  // no SA_RESTART: the signal ends the flock
    sigemptyset(&wake.sa_mask);
    bool locked = false;
    if (::sigaction(LockWait::Signal(), &wake, &oldAction) == 0) {
        locked = LockWait::TimedFlock(fd, timeoutMs, signal);
        // A signal the timer sent before it was deleted is taken here, so
        // that it never reaches the old action once the mask is back.
        const struct timespec none = {0, 0};
        while (::sigtimedwait(&signal, nullptr, &none) > 0 || errno == EINTR) {
        }
        ::sigaction(LockWait::Signal(), &oldAction, nullptr);
    }
    ::pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
    return locked;
}
