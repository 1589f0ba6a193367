// The timed flock: its deadline holds whatever signal mask and timers the
// caller has, the caller's own timer fires during the wait, and the mask and
// the signal actions are left as they were; all of it with the wait's own
// timer and without one (the process may queue no signal, so none can be made).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "LockWait.h"
#include "TimeScale.h"

namespace {

using LockWait::NowMs;

// A healthy wait ends within a few hundred ms of when its lock is freed or
// its deadline comes, loaded or emulated. Its upper bound stands 20 times
// past that; a fault it guards (a wait that lasts until the holder ends, or
// until a deadline it should never reach) is put 10 times past the bound.
long long Bound()
{
    return kordal_test::Scaled(std::chrono::seconds(6)).count();
}

int Far()
{
    return static_cast<int>(10 * Bound());
}

enum class Timer { Own, None };

const char* Name(Timer timer)
{
    return timer == Timer::Own ? "WithItsTimer" : "WithoutATimer";
}

void PrintTo(Timer timer, std::ostream* out)
{
    *out << Name(timer);
}

// A directory of the test's own to lock, and another process that holds
// its lock for a while. With Timer::None the process may queue no signal
// (RLIMIT_SIGPENDING at 0, restored afterwards), so the wait gets no timer.
class LockWaitTest : public ::testing::TestWithParam<Timer> {
protected:
    void SetUp() override
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::string(COMMON_WORK_DIR) + "/" + info->test_suite_name() + "." + info->name();
        std::filesystem::create_directories(dir);
        fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(fd, 0) << dir;
        if (GetParam() == Timer::None) {
            ASSERT_EQ(0, ::getrlimit(RLIMIT_SIGPENDING, &oldLimit));
            struct rlimit none = oldLimit;
            none.rlim_cur = 0;
            ASSERT_EQ(0, ::setrlimit(RLIMIT_SIGPENDING, &none));
            limited = true;
            if (TimerCanBeMade()) GTEST_SKIP() << "timer_create works with RLIMIT_SIGPENDING at 0 on this kernel";
        }
    }
    void TearDown() override
    {
        if (holder > 0) {
            ::kill(holder, SIGKILL);
            ::waitpid(holder, nullptr, 0);
        }
        if (fd >= 0) ::close(fd);
        if (limited) ::setrlimit(RLIMIT_SIGPENDING, &oldLimit);
    }

    static bool TimerCanBeMade()
    {
        timer_t timer;
        if (!LockWait::MakeTimer(timer)) return false;
        ::timer_delete(timer);
        return true;
    }

    // Returns once another process holds the lock, which it keeps for ms.
    void HoldFor(int ms)
    {
        int ready[2];
        ASSERT_EQ(0, ::pipe(ready));
        holder = ::fork();
        ASSERT_GE(holder, 0);
        if (holder == 0) {
            const int own = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
            if (own < 0 || ::flock(own, LOCK_EX) != 0 || ::write(ready[1], "x", 1) != 1) ::_exit(1);
            struct timespec left = {ms / 1000, (ms % 1000) * 1000000L};
            while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        char c;
        ASSERT_EQ(1, ::read(ready[0], &c, 1));
        ::close(ready[0]);
    }

    std::string dir;
    int fd = -1;
    pid_t holder = 0;
    struct rlimit oldLimit = {};
    bool limited = false;
};

bool Blocked(int signo)
{
    sigset_t mask;
    ::sigprocmask(SIG_BLOCK, nullptr, &mask);
    return sigismember(&mask, signo) == 1;
}

bool Pending(int signo)
{
    sigset_t pending;
    ::sigpending(&pending);
    return sigismember(&pending, signo) == 1;
}

// A lock freed during the wait is taken then, not at the deadline.
TEST_P(LockWaitTest, TakesAFreeLockOrOneFreedDuringTheWait)
{
    EXPECT_TRUE(LockWithin(fd, 1000));
    ::flock(fd, LOCK_UN);

    HoldFor(300);
    const long long start = NowMs();
    EXPECT_TRUE(LockWithin(fd, Far()));
    EXPECT_LT(NowMs() - start, Bound());
}

// A server may start the program with SIGALRM or any other signal blocked;
// the wait ends at its deadline, not when the holder ends, and the mask
// comes back as it was, with no signal of the wait left pending.
TEST_P(LockWaitTest, EndsAtTheDeadlineWhateverTheMask)
{
    HoldFor(Far());
    const int own = LockWait::Signal();
    struct sigaction before;
    ::sigaction(own, nullptr, &before);
    const std::vector<std::pair<const char*, std::vector<int>>> masks = {
        {"nothing blocked", {}},
        {"SIGALRM blocked", {SIGALRM}},
        {"the wait's signal blocked", {own}},
        {"both blocked", {SIGALRM, own}},
    };
    for (const auto& m : masks) {
        sigset_t mask, old;
        sigemptyset(&mask);
        for (int s : m.second) sigaddset(&mask, s);
        ::sigprocmask(SIG_SETMASK, &mask, &old);

        const long long start = NowMs();
        const bool locked = LockWithin(fd, 200);
        const long long took = NowMs() - start;
        const bool alarmBlocked = Blocked(SIGALRM), ownBlocked = Blocked(own), ownPending = Pending(own);
        ::sigprocmask(SIG_SETMASK, &old, nullptr);

        EXPECT_FALSE(locked) << m.first;
        EXPECT_GE(took, 200) << m.first;
        EXPECT_LT(took, Bound()) << m.first;
        EXPECT_EQ(sigismember(&mask, SIGALRM) == 1, alarmBlocked) << m.first;
        EXPECT_EQ(sigismember(&mask, own) == 1, ownBlocked) << m.first;
        EXPECT_FALSE(ownPending) << m.first;
        struct sigaction after;
        ::sigaction(own, nullptr, &after);
        EXPECT_EQ(before.sa_handler, after.sa_handler) << m.first;
    }
}

volatile sig_atomic_t alarms = 0;
long long firstAlarmMs = 0;
pid_t freedAtThirdAlarm = 0;

void CountAlarm(int)
{
    if (alarms == 0) firstAlarmMs = NowMs();
    if (++alarms == 3) ::kill(freedAtThirdAlarm, SIGKILL);
}

// The caller's interval timer on ITIMER_REAL fires during the wait and runs
// the caller's handler, whose third run frees the lock: so the wait takes the
// lock only if the timer fired on time, and its signals did not end the wait
// early. A timer held back to the end of the wait, or lost, leaves the wait
// to its far deadline. The timer runs on afterwards as the caller set it.
TEST_P(LockWaitTest, TheCallersTimerFiresDuringTheWait)
{
    HoldFor(2 * Far());
    alarms = 0;
    firstAlarmMs = 0;
    freedAtThirdAlarm = holder;
    struct sigaction count = {}, oldAction;
    count.sa_handler = CountAlarm;  // no SA_RESTART: each signal interrupts the wait
    sigemptyset(&count.sa_mask);
    ASSERT_EQ(0, ::sigaction(SIGALRM, &count, &oldAction));
    struct itimerval timer = {};
    timer.it_value.tv_usec = 100000;
    timer.it_interval.tv_usec = 100000;
    const long long start = NowMs();
    ASSERT_EQ(0, ::setitimer(ITIMER_REAL, &timer, nullptr));

    const bool locked = LockWithin(fd, Far());
    const long long took = NowMs() - start;
    const int during = alarms;
    struct itimerval after;
    ::getitimer(ITIMER_REAL, &after);
    const struct itimerval off = {};
    ::setitimer(ITIMER_REAL, &off, nullptr);
    ::sigaction(SIGALRM, &oldAction, nullptr);

    EXPECT_TRUE(locked);
    EXPECT_GE(during, 3);
    if (during > 0) {
        EXPECT_GE(firstAlarmMs - start, 100);  // not before it was due
    }
    EXPECT_LT(took, Bound());
    EXPECT_EQ(100000, after.it_interval.tv_usec);
    EXPECT_TRUE(after.it_value.tv_sec != 0 || after.it_value.tv_usec != 0);
}

INSTANTIATE_TEST_SUITE_P(Wait, LockWaitTest, ::testing::Values(Timer::Own, Timer::None),
                         [](const ::testing::TestParamInfo<Timer>& info) { return std::string(Name(info.param)); });

}  // namespace
