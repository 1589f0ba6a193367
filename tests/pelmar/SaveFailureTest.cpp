// A save that fails or is killed leaves the old file whole.
#include "CPelmar.h"
#include "PelmarTestSupport.h"
#include "PlatformSkip.h"

#include <algorithm>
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
    if (!ForkWorks()) KORDAL_EMULATOR_SKIP() << "no child process can be started here (fork fails)";
    struct Case {
        const char* name;
        // Runs in the child before the old file is written (mounts) and after (limits).
        std::function<bool(const std::string&dir)> before, after;
    };
    const Case cases[] = {
        {"full disk", [](const std::string& dir) { return MountTmpfs(dir, "size=64k"); },
         [](const std::string&) { return true; }},
        {"read-only directory", [](const std::string& dir) { return MountTmpfs(dir, "size=1m"); },
         [](const std::string& dir) {
             return mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
         }},
        {"file size limit", [](const std::string&) { return true; },
         [](const std::string&) {
             struct rlimit limit = {16 * 1024, 16 * 1024};
             signal(SIGXFSZ, SIG_IGN);
             return setrlimit(RLIMIT_FSIZE, &limit) == 0;
         }},
    };
    const std::string old = ToCp866("[General Options]\nwork_mode=1\n");
    std::string skipped;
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
            skipped += std::string(skipped.empty() ? "" : ", ") + c.name;
            continue;
        }
        EXPECT_EQ(0, rc);
    }
    if (!skipped.empty()) GTEST_SKIP() << "not set up here (a private mount namespace needs root): " << skipped;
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
    if (!ForkWorks()) KORDAL_EMULATOR_SKIP() << "no child process can be started here (fork fails)";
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
        ASSERT_TRUE(now == bytesA || now == bytesB)
            << "torn file after round " << round << ", " << now.size() << " bytes";
        (now == bytesA ? sawA : sawB)++;
    }
    EXPECT_GT(sawA + sawB, 0);
}

// What killed saves left beside the file (".kordal.ini." and six letters or
// digits, as the save names its temporary files) goes with the next save;
// every other name stays, however much it looks like one.
TEST(PelmarSave, NextSaveRemovesWhatKilledSavesLeft)
{
    ScratchDir scratch;
    const std::string dir = scratch / "settings";
    ASSERT_EQ(0, mkdir(dir.c_str(), 0755));
    const std::vector<std::string> leftovers = {".kordal.ini.AbC123", ".kordal.ini.zzzzzz", ".kordal.ini.000000"};
    const std::vector<std::string> kept = {
        ".kordal.ini.abc12",    // five
        ".kordal.ini.abc1234",  // seven
        ".kordal.ini.ab-123",   // not a letter or digit
        ".kordal.ini.ab 123",  ".kordal.ini.bak",
        "kordal.ini.abc123",  // no leading dot
        ".kordal.iniXabc123",  ".kordal.ini..abc123",
        ".vkrconf.ini.abc123",  // another file's
        ".kordal.in.abc123",   ".xkordal.ini.abc123", "kordal.ini~",
    };
    for (const std::string& name : leftovers) WriteBytes(dir + "/" + name, "[Torn]\nk=");
    for (const std::string& name : kept) WriteBytes(dir + "/" + name, name);
    // Only regular files are removed: a directory or a link of the pattern stays.
    ASSERT_EQ(0, mkdir((dir + "/.kordal.ini.dir123").c_str(), 0755));
    ASSERT_EQ(0, symlink("kordal.ini.abc123", (dir + "/.kordal.ini.lnk123").c_str()));

    CPelmar model(dir + "/kordal.ini");
    model.SetValue("[General Options]", "work_mode", "1");
    ASSERT_EQ(0, model.Save());

    std::vector<std::string> expected = kept;
    expected.push_back("kordal.ini");
    expected.push_back(".kordal.ini.dir123");
    expected.push_back(".kordal.ini.lnk123");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, ListDir(dir));
    for (const std::string& name : kept) EXPECT_EQ(name, ReadBytes(dir + "/" + name));
    EXPECT_EQ("[General Options]\nwork_mode=1\n", ReadBytes(dir + "/kordal.ini"));

    // A second save finds nothing more to remove and leaves nothing of its own.
    ASSERT_EQ(0, model.Save());
    EXPECT_EQ(expected, ListDir(dir));
}
