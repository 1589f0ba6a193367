// The mode across boots: a reboot keeps /plx and empties /tmp.
#include "DravikRun.h"

#include <gtest/gtest.h>

using namespace dravik_test;

namespace {

// One controller: runs dravik commands on its files, and reboots when a
// command did.
class Controller {
public:
    Controller() : files_(State({})) {}

    // Runs a command that is expected to reboot.
    void Request(const std::string& command)
    {
        kordal_test::CgiResult r = RunDravik({command}, files_);
        EXPECT_EQ(r.exitCode, 0) << command;
        EXPECT_EQ(Reboots(r), 1) << command;
        files_ = AcrossReboot(r);
    }

    int Start(const std::string& extCode)
    {
        kordal_test::CgiResult r = RunDravik({"start", extCode}, files_);
        EXPECT_EQ(Reboots(r), 0);
        files_ = FilesAfter(r);
        return r.exitCode;
    }

    std::string Print()
    {
        kordal_test::CgiResult r = RunDravik({"print"}, files_);
        EXPECT_EQ(r.exitCode, 0);
        return r.out;
    }

    // A power cycle without a command.
    void PowerCycle()
    {
        Files kept;
        for (const auto& file : files_)
            if (file.first.compare(0, 5, "/plx/") == 0) kept.insert(file);
        files_ = kept;
    }

private:
    Files files_;
};

}  // namespace

TEST(DravikBootCycle, OnceLastsOneBoot)
{
    Controller c;
    EXPECT_EQ(c.Start("0"), 0);
    EXPECT_EQ(c.Print(), "0\n");
    c.Request("once");
    EXPECT_EQ(c.Print(), "-1\n");
    EXPECT_EQ(c.Start("0"), 1);
    EXPECT_EQ(c.Print(), "1\n");
    EXPECT_EQ(c.Start("0"), 1);  // later starts of the boot repeat its mode
    c.PowerCycle();
    EXPECT_EQ(c.Start("0"), 0);
    EXPECT_EQ(c.Print(), "0\n");
}

TEST(DravikBootCycle, OnLastsUntilOff)
{
    Controller c;
    c.Request("on");
    for (int boot = 0; boot < 3; ++boot) {
        SCOPED_TRACE("boot " + std::to_string(boot + 1));
        EXPECT_EQ(c.Start("0"), 1);
        EXPECT_EQ(c.Print(), "1\n");
        c.PowerCycle();
    }
    c.Request("off");
    EXPECT_EQ(c.Start("0"), 0);
    c.PowerCycle();
    EXPECT_EQ(c.Start("0"), 0);
}

TEST(DravikBootCycle, FirstStartOfABootDecides)
{
    Controller c;
    EXPECT_EQ(c.Start("1"), 1);
    EXPECT_EQ(c.Start("0"), 1);
    EXPECT_EQ(c.Print(), "1\n");
    c.PowerCycle();
    EXPECT_EQ(c.Start("0"), 0);
    EXPECT_EQ(c.Start("1"), 0);
    EXPECT_EQ(c.Print(), "0\n");
}
