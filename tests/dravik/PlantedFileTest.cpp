// /tmp is open to everyone: a link or a FIFO planted at /tmp/prg_cur must not
// make dravik, which runs as root, write or read another file, or hang.
#include "DravikRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace dravik_test;

namespace {

// The sandbox's /tmp is a host directory of the test, so that a link can be
// planted in it before the run.
class DravikPlanted : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(KORDAL_SANDBOX_WORK);
        std::string tmpl = std::string(KORDAL_SANDBOX_WORK) + "/dravik-tmp-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        host_ = tmpl;
        fs::create_directory(host_ / "tmp");
        fs::permissions(host_ / "tmp", fs::perms::all | fs::perms::sticky_bit);
    }

    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(host_, ec);
    }

    fs::path Tmp(const std::string& name) const { return host_ / "tmp" / name; }

    kordal_test::CgiResult Run(std::vector<std::string> args, Files files)
    {
        DravikRun run;
        run.args = std::move(args);
        run.files = std::move(files);
        run.binds = {{"/tmp", (host_ / "tmp").string()}};
        return RunDravik(run);
    }

    int HostReboots() const
    {
        std::ifstream log(Tmp("reboot.log"));
        std::string line;
        int count = 0;
        while (std::getline(log, line)) ++count;
        return count;
    }

    fs::path host_;
};

}  // namespace

// A link to a file that does not exist yet: start must not create it.
TEST_F(DravikPlanted, StartDoesNotWriteThroughALink)
{
    fs::create_symlink("/plx/etc/planted", Tmp("prg_cur"));
    const Files before = State({{kPrgOnce, ""}});
    kordal_test::CgiResult r = Run({"start", "1"}, before);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(AcrossReboot(r), before);  // nothing created, prg_once kept
    EXPECT_TRUE(fs::is_symlink(Tmp("prg_cur")));
}

// A link to an existing file: it is neither read as the mode nor changed.
TEST_F(DravikPlanted, ALinkIsNoModeFile)
{
    fs::create_symlink("/plx/etc/victim", Tmp("prg_cur"));
    const Files before = State({{"/plx/etc/victim", "7\n"}});

    kordal_test::CgiResult start = Run({"start", "0"}, before);
    EXPECT_EQ(start.exitCode, 255);
    EXPECT_EQ(AcrossReboot(start), before);

    kordal_test::CgiResult print = Run({"print"}, before);
    EXPECT_EQ(print.exitCode, 0);
    EXPECT_EQ(print.out, "-1\n");
    EXPECT_EQ(AcrossReboot(print), before);
}

// once, on and off remove the link itself, never the file it names.
TEST_F(DravikPlanted, CommandsRemoveTheLinkNotItsTarget)
{
    const Files victim = {{"/plx/etc/victim", "7\n"}};
    for (const char* command : {"once", "on", "off"}) {
        SCOPED_TRACE(command);
        fs::remove(Tmp("reboot.log"));
        fs::create_symlink("/plx/etc/victim", Tmp("prg_cur"));
        kordal_test::CgiResult r = Run({command}, State(victim));
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_FALSE(fs::is_symlink(Tmp("prg_cur")));
        EXPECT_EQ(AcrossReboot(r).at("/plx/etc/victim"), "7\n");
        EXPECT_EQ(HostReboots(), 1);
    }
}

// A FIFO at prg_cur: start fails at once instead of waiting for a reader,
// and print reports no mode.
TEST_F(DravikPlanted, AFifoDoesNotHang)
{
    const fs::path fifo = host_ / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    const Files before = State({{kPrgOnce, ""}});
    for (const char* command : {"start", "print"}) {
        SCOPED_TRACE(command);
        DravikRun run;
        run.args = {command, "0"};
        run.files = before;
        run.binds = {{"/tmp/prg_cur", fifo.string()}};
        kordal_test::CgiResult r = RunDravik(run);
        EXPECT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, command == std::string("start") ? 255 : 0);
        EXPECT_EQ(r.out, command == std::string("start") ? "" : "-1\n");
        EXPECT_EQ(AcrossReboot(r), before);
    }
}
