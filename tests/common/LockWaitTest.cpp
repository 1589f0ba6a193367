// The timed flock: its deadline holds whatever signal mask and timers the
// caller has, the caller's own timer fires on time, and the mask and the
// signal actions are left as they were.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "LockWait.h"
#include "TimeScale.h"

namespace {

using LockWait::NowMs;

// Slow builds (sanitizers, emulation) stretch the upper time bounds.
long Slack()
{
    return kordal_test::Scaled(std::chrono::seconds(1)).count();
}

// A directory of the test's own to lock, and another process that holds
// its lock for a while.
class LockWaitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::string(COMMON_WORK_DIR) + "/" + info->test_suite_name() + "." + info->name();
        std::filesystem::create_directories(dir);
        fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(fd, 0) << dir;
    }
    void TearDown() override
    {
        if (holder > 0) {
            ::kill(holder, SIGKILL);
            ::waitpid(holder, nullptr, 0);
        }
        if (fd >= 0) ::close(fd);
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
            ::usleep(ms * 1000);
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

TEST_F(LockWaitTest, TakesAFreeLockOrOneFreedDuringTheWait)
{
    EXPECT_TRUE(LockWithin(fd, 1000));
    ::flock(fd, LOCK_UN);

    HoldFor(150);
    const long long start = NowMs();
    EXPECT_TRUE(LockWithin(fd, 20000));
    EXPECT_LT(NowMs() - start, Slack());
}

// A server may start the program with SIGALRM or any other signal blocked;
// the mask comes back as it was, with no signal of the wait left pending.
TEST_F(LockWaitTest, EndsAtTheDeadlineWhateverTheMask)
{
    HoldFor(8000);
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
        EXPECT_LT(took, 200 + Slack()) << m.first;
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

void CountAlarm(int)
{
    if (alarms++ == 0) firstAlarmMs = NowMs();
}

// The caller's interval timer on ITIMER_REAL fires on time during the wait
// and runs the caller's handler; its signals do not end the wait early, and
// the timer runs on afterwards as the caller set it.
TEST_F(LockWaitTest, TheCallersTimerFiresOnTime)
{
    HoldFor(8000);
    struct sigaction count = {}, oldAction;
    count.sa_handler = CountAlarm;  // no SA_RESTART: each signal interrupts the flock
    sigemptyset(&count.sa_mask);
    ASSERT_EQ(0, ::sigaction(SIGALRM, &count, &oldAction));
    struct itimerval timer = {};
    timer.it_value.tv_usec = 100000;
    timer.it_interval.tv_usec = 100000;
    const long long start = NowMs();
    ASSERT_EQ(0, ::setitimer(ITIMER_REAL, &timer, nullptr));

    const bool locked = LockWithin(fd, 450);
    const long long took = NowMs() - start;
    const int during = alarms;
    struct itimerval after;
    ::getitimer(ITIMER_REAL, &after);
    const struct itimerval off = {};
    ::setitimer(ITIMER_REAL, &off, nullptr);
    ::sigaction(SIGALRM, &oldAction, nullptr);

    EXPECT_FALSE(locked);
    EXPECT_GE(took, 450);
    EXPECT_GE(during, 2);
    EXPECT_GE(firstAlarmMs - start, 100);
    EXPECT_LT(firstAlarmMs - start, 100 + Slack() / 4);
    EXPECT_EQ(100000, after.it_interval.tv_usec);
    EXPECT_TRUE(after.it_value.tv_sec != 0 || after.it_value.tv_usec != 0);
}

}  // namespace
