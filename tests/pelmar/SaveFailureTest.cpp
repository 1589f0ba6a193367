// A save that fails or is killed leaves the old file whole.
#include "CPelmar.h"
#include "PelmarTestSupport.h"

#include <csignal>
#include <cstdio>
#include <random>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pelmar_test;
using Pelmar::CPelmar;

namespace {

const int SKIPPED = 77;

// A model whose file takes about kilobytes KiB.
CPelmar BigModel(const std::string& path, int kilobytes, const std::string& mark)
{
    CPelmar model(path);
    for (int i = 0; i < kilobytes * 16; ++i)
        model.sections["[Attach USO" + std::to_string(i / 50) + " Channel1]"]["АВ" + std::to_string(i)].push_back(
            mark + "Давление(1,2),koef=1");
    return model;
}

// Mounts a fresh tmpfs on dir in a mount namespace of the calling process.
bool MountTmpfs(const std::string& dir, const char* options)
{
    return unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("pelmar-test", dir.c_str(), "tmpfs", 0, options) == 0;
}

int Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    return 1;
}

}  // namespace

TEST(PelmarSave, FailedSaveReturnsErrorAndKeepsTheOldFile)
{
    if (!ForkWorks()) GTEST_SKIP() << "no child processes under this emulator";
    struct Case {
        const char* name;
        // Runs in the child before the old file is written (mounts) and after (limits).
        std::function<bool(const std::string& dir)> before, after;
    };
    const Case cases[] = {
        {"full disk",
         [](const std::string& dir) { return MountTmpfs(dir, "size=64k"); },
         [](const std::string&) { return true; }},
        {"read-only directory",
         [](const std::string& dir) { return MountTmpfs(dir, "size=1m"); },
         [](const std::string& dir) {
             return mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
         }},
        {"file size limit",
         [](const std::string&) { return true; },
         [](const std::string&) {
             struct rlimit limit = {16 * 1024, 16 * 1024};
             signal(SIGXFSZ, SIG_IGN);
             return setrlimit(RLIMIT_FSIZE, &limit) == 0;
         }},
    };
    const std::string old = ToCp866("[General Options]\nwork_mode=1\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir scratch;
        std::string dir = scratch / "settings";
        ASSERT_EQ(0, mkdir(dir.c_str(), 0755));
        int rc = RunInChild([&] {
            if (!c.before(dir)) return SKIPPED;
            std::string path = dir + "/kordal.ini";
            WriteBytes(path, old);
            chmod(path.c_str(), 0640);
            if (!c.after(dir)) return SKIPPED;
            CPelmar model = BigModel(path, 256, "new");
            if (model.Save() != -1) return Fail("the save reported success");
            if (ReadBytes(path) != old) return Fail("the old file changed");
            if (ListDir(dir) != std::vector<std::string>{"kordal.ini"}) return Fail("a file was left behind");
            struct stat st;
            if (stat(path.c_str(), &st) != 0 || (st.st_mode & 07777) != 0640) return Fail("the mode changed");
            return 0;
        });
        if (rc == SKIPPED) {
            std::printf("skipped \"%s\": no private mount namespace here\n", c.name);
            continue;
        }
        EXPECT_EQ(0, rc);
    }
}

TEST(PelmarSave, ImpossiblePathsFailWithoutTouchingAnything)
{
    ScratchDir dir;
    CPelmar model(dir / "no-such-directory/kordal.ini");
    model.SetValue("[S]", "k", "1");
    EXPECT_EQ(-1, model.Save());
    EXPECT_TRUE(ListDir(dir.Path()).empty());

    ASSERT_EQ(0, mkdir((dir / "kordal.ini").c_str(), 0755));
    CPelmar onDirectory(dir / "kordal.ini");
    onDirectory.SetValue("[S]", "k", "1");
    EXPECT_EQ(-1, onDirectory.Save());
    EXPECT_EQ(std::vector<std::string>{"kordal.ini"}, ListDir(dir.Path()));
    EXPECT_TRUE(ListDir(dir / "kordal.ini").empty());
}

// A process saving one of two big models over and over is killed at random
// moments; the file always holds one of them whole.
TEST(PelmarSave, KilledSaveNeverLeavesATornFile)
{
    if (!ForkWorks()) GTEST_SKIP() << "no child processes under this emulator";
    ScratchDir dir;
    const std::string path = dir / "kordal.ini";
    CPelmar a = BigModel(path, 300, "a");
    CPelmar b = BigModel(path, 200, "b");
    ASSERT_EQ(0, b.Save());
    const std::string bytesB = ReadBytes(path);
    ASSERT_EQ(0, a.Save());
    const std::string bytesA = ReadBytes(path);
    ASSERT_NE(bytesA, bytesB);

    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayUs(500, 30000);
    int sawA = 0, sawB = 0;
    for (int round = 0; round < 40; ++round) {
        std::fflush(nullptr);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (;;) {
                a.Save();
                b.Save();
            }
        }
        usleep(delayUs(random));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(pid, waitpid(pid, &status, 0));
        std::string now = ReadBytes(path);
        ASSERT_TRUE(now == bytesA || now == bytesB) << "torn file after round " << round << ", " << now.size()
                                                    << " bytes";
        (now == bytesA ? sawA : sawB)++;
    }
    EXPECT_GT(sawA + sawB, 0);
}
