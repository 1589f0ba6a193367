// keyPressed: key codes pushed into /dev/tty<N>, here a pseudo-terminal
// whose slave is bound over the console's terminal.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "ConsoleRun.h"
#include "PlatformSkip.h"

using namespace console_test;

namespace {

class PseudoTerminal {
public:
    PseudoTerminal()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) return;
        m_slavePath = ptsname(m_master);
        m_slave = open(m_slavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        termios raw;
        if (m_slave >= 0 && tcgetattr(m_slave, &raw) == 0) {
            cfmakeraw(&raw);
            tcsetattr(m_slave, TCSANOW, &raw);
        }
    }
    ~PseudoTerminal()
    {
        if (m_slave >= 0) close(m_slave);
        if (m_master >= 0) close(m_master);
    }
    bool Ready() const { return m_slave >= 0; }
    const std::string& SlavePath() const { return m_slavePath; }

    // Whatever waits in the terminal's input queue.
    std::string Pending()
    {
        std::string bytes;
        char buf[256];
        ssize_t n;
        while ((n = read(m_slave, buf, sizeof buf)) > 0) bytes.append(buf, n);
        return bytes;
    }

    // Whether this kernel lets root push input into a terminal that is not
    // its controlling terminal (dev.tty.legacy_tiocsti, CAP_SYS_ADMIN).
    bool PushWorks()
    {
        char c = 'x';
        const bool works = ioctl(m_slave, TIOCSTI, &c) == 0 && Pending() == "x";
        Pending();
        return works;
    }

private:
    int m_master = -1;
    int m_slave = -1;
    std::string m_slavePath;
};

class ConsoleKeyPressed : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tty.Ready()) << "no pseudo-terminal: " << std::strerror(errno);
        m_pushWorks = m_tty.PushWorks();
    }

    kordal_test::CgiRun WithTerminal(const std::string& path = "/dev/tty1")
    {
        kordal_test::CgiRun run;
        run.binds[path] = m_tty.SlavePath();
        return run;
    }

    // The bytes that reached the terminal; where the kernel refuses TIOCSTI
    // nothing arrives, and only the replies are checked: the test then ends
    // with SKIP_WHERE_PUSHES_UNCHECKED().
    void ExpectPushed(const std::string& expected)
    {
        const std::string pushed = m_tty.Pending();
        if (m_pushWorks)
            EXPECT_EQ(expected, pushed);
        else
            EXPECT_EQ("", pushed);
    }

    PseudoTerminal m_tty;
    bool m_pushWorks = false;
};

// Ends a test whose pushed bytes could not be checked as skipped, with the
// reason, once its replies have been checked: without root a missing
// privilege, as root the platform's refusal.
#define SKIP_WHERE_PUSHES_UNCHECKED()                                                                    \
    do {                                                                                                 \
        if (!m_pushWorks && geteuid() != 0)                                                              \
            GTEST_SKIP() << "needs root (CAP_SYS_ADMIN) for TIOCSTI: the pushed bytes were not checked"; \
        if (!m_pushWorks)                                                                                \
            KORDAL_PLATFORM_SKIP() << "this kernel or emulator refuses TIOCSTI even to root: "           \
                                      "the pushed bytes were not checked";                               \
    } while (0)

struct KeyCase {
    const char* label;
    std::string query;
    std::string reply;  // whole output
    int exitCode;
    std::string pushed;
};

// Values are read as strtol reads them on the 32-bit controller, then cut to
// their low 16 bits.
const std::vector<KeyCase> kKeyCases = {
    {"carriage return", "key=13", Ok(), 0, "\r"},
    {"letters in order", "key=72&key=105", Ok(), 0, "Hi"},
    {"byte 255", "key=255", Ok(), 0, "\xff"},
    {"F1", "key=33024", Ok(), 0, "\x1b[[A"},
    {"F1 whatever the low byte", "key=33279", Ok(), 0, "\x1b[[A"},
    {"F5 and F6", "key=34048&key=34304", Ok(), 0, "\x1b[[E\x1b[17~"},
    {"F10", "key=35328", Ok(), 0, "\x1b[21~"},
    {"Home Up Page-Up", "key=40960&key=41216&key=41472", Ok(), 0, "\x1b[1~\x1b[A\x1b[5~"},
    {"Left Right End Down", "key=41984&key=42496&key=43008&key=43264", Ok(), 0, "\x1b[D\x1b[C\x1b[4~\x1b[B"},
    {"Page-Down Insert Delete", "key=43520&key=43776&key=44032", Ok(), 0, "\x1b[6~\x1b[2~\x1b[3~"},
    {"256 pushes nothing", "key=256", Ok(), 0, ""},
    {"0xA3xx pushes nothing", "key=41793", Ok(), 0, ""},
    {"0x8Bxx pushes nothing", "key=35584&key=66", Ok(), 0, "B"},
    {"no digits push NUL", "key=abc", Ok(), 0, std::string(1, '\0')},
    {"empty value pushes NUL", "key=", Ok(), 0, std::string(1, '\0')},
    {"digits then letters", "key=67xyz", Ok(), 0, "C"},
    {"plus decodes to a leading blank", "key=+65", Ok(), 0, "A"},
    {"escaped sign", "key=%2B66", Ok(), 0, "B"},
    {"above 65535 keeps the low 16 bits", "key=65601", Ok(), 0, "A"},
    // A negative code pushes nothing, whatever its low 16 bits are.
    {"minus one", "key=-1", Ok(), 0, ""},
    {"negative with the low bits of F1", "key=-32512", Ok(), 0, ""},
    {"negative with the low bits of Delete", "key=-21249", Ok(), 0, ""},
    {"negative with the low bits of F3", "key=-31998", Ok(), 0, ""},
    {"negative with the low bits of A", "key=-65471", Ok(), 0, ""},
    {"negative between keys", "key=65&key=-65471&key=66", Ok(), 0, "AB"},
    // saturates at LONG_MAX: 0xFFFF (a 64-bit read would give 0x41)
    {"beyond 32 bits", "key=4294967361", Ok(), 0, ""},
    // saturates at LONG_MIN: negative (a 64-bit read would give 3)
    {"large negative", "key=-4294967293", Ok(), 0, ""},
    {"empty query", "", Ok(), 0, ""},
    {"another name after a key", "key=65&Key=66", Failed(), 255, "A"},
    {"another name first", "x=1&key=65", Failed(), 255, ""},
    {"trailing &", "key=65&", HeaderOnly(), 255, ""},
    {"bad escape", "key=65&key=%6", HeaderOnly(), 255, ""},
};

TEST_F(ConsoleKeyPressed, PushesTheBytesOfEachCode)
{
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.label);
        kordal_test::CgiResult result = RunConsole("keyPressed.cgi", c.query, WithTerminal());
        EXPECT_EQ(c.reply, result.out);
        EXPECT_EQ(c.exitCode, result.exitCode);
        ExpectPushed(c.pushed);
    }
    SKIP_WHERE_PUSHES_UNCHECKED();
}

TEST_F(ConsoleKeyPressed, AtMostFiftyKeys)
{
    std::string query, typed;
    for (int i = 0; i < 51; ++i) {
        const char letter = static_cast<char>('a' + i % 26);
        query += (i ? "&key=" : "key=") + std::to_string(static_cast<int>(letter));
        typed += letter;
        if (i == 49) {
            kordal_test::CgiResult fifty = RunConsole("keyPressed.cgi", query, WithTerminal());
            EXPECT_EQ(Ok(), fifty.out);
            EXPECT_EQ(0, fifty.exitCode);
            ExpectPushed(typed);
        }
    }
    // the 51st pair is refused after the first 50 have gone in
    kordal_test::CgiResult fiftyOne = RunConsole("keyPressed.cgi", query, WithTerminal());
    EXPECT_EQ(Failed(), fiftyOne.out);
    EXPECT_EQ(255, fiftyOne.exitCode);
    ExpectPushed(typed.substr(0, 50));
    SKIP_WHERE_PUSHES_UNCHECKED();
}

TEST_F(ConsoleKeyPressed, MissingTerminalFails)
{
    kordal_test::CgiResult result = RunConsole("keyPressed.cgi", "key=65", WithTerminal("/dev/tty2"));
    EXPECT_EQ(Failed(), result.out);
    EXPECT_EQ(255, result.exitCode);
    ExpectPushed("");
}

TEST_F(ConsoleKeyPressed, TypesIntoTheSelectedConsole)
{
    Sequence seq = RunSteps(
        {
            Cgi("keyPressed.cgi", "key=49"),
            Cgi("switchConsole.cgi", "console=3"),
            Cgi("keyPressed.cgi", "key=51"),
        },
        WithTerminal("/dev/tty3"));
    ASSERT_EQ(3u, seq.replies.size());
    EXPECT_EQ(Failed(), seq.replies[0].out);  // console 1 has no terminal here
    EXPECT_EQ(Ok(), seq.replies[2].out);
    EXPECT_EQ(0, seq.replies[2].exitCode);
    ExpectPushed("3");
    SKIP_WHERE_PUSHES_UNCHECKED();
}

// Run as a session leader without a terminal, keyPressed must not take the
// console as its controlling terminal: had it done so, its process group
// would get SIGHUP when it ends. A watcher in that group reports the signal.
TEST_F(ConsoleKeyPressed, ConsoleDoesNotBecomeControllingTerminal)
{
    kordal_test::CgiRun run = WithTerminal();
    // A watcher in the leader's process group lives until it is told to go
    // (SIGUSR1): by then a hangup sent as the leader ended has been seen, as
    // signals are taken in the order of their numbers, however long the
    // program took.
    run.rawFiles["/tmp/leader.sh"] =
        "echo $$ > /tmp/leader\n"
        "sh -c 'trap \"echo hup > /tmp/hup\" HUP; trap \"echo done > /tmp/done; exit 0\" USR1;"
        " echo $$ > /tmp/watcher; while :; do sleep 1 & wait; done' &\n"
        "while [ ! -s /tmp/watcher ]; do sleep 0.01; done\n"
        "export QUERY_STRING=key=65; eval \"exec $PROGRAM\"\n";
    run.env["PROGRAM"] = kordal_test::ShellLauncher() + KORDAL_STAGE_DIR + "/console/keyPressed.cgi";
    Sequence seq = RunSteps(
        {
            Shell("setsid -w sh /tmp/leader.sh"),
            Shell("kill -USR1 $(cat /tmp/watcher); while [ ! -e /tmp/done ]; do sleep 0.01; done;"
                  " kill -TERM -- -$(cat /tmp/leader) 2>/dev/null; true"),
        },
        run);
    ASSERT_EQ(2u, seq.replies.size());
    EXPECT_EQ(Ok(), seq.replies[0].out);
    EXPECT_EQ(0, seq.replies[0].exitCode);
    ASSERT_EQ(1u, seq.result.files.count("/tmp/done")) << "the watcher did not see the program end";
    EXPECT_EQ(0u, seq.result.files.count("/tmp/hup")) << "the console became the controlling terminal";
    ExpectPushed("A");
    SKIP_WHERE_PUSHES_UNCHECKED();
}

}  // namespace
