// The sandbox's reboot is the recording stand-in wherever it is looked up,
// so that no test can reach the real one.
#include "DravikRun.h"

#include <gtest/gtest.h>

using namespace dravik_test;

TEST(DravikRebootStub, EveryRebootInTheSandboxIsTheStandIn)
{
    EXPECT_TRUE(RebootIsStubbed());
}

TEST(DravikRebootStub, RunningRebootOnlyRecordsIt)
{
    ASSERT_TRUE(RebootIsStubbed());
    kordal_test::CgiRun run;
    run.cgi = "/bin/sh";
    run.method = "";
    run.args = {"-c", "reboot; /usr/sbin/reboot; /sbin/reboot; echo alive"};
    run.binds = RebootStubBinds();
    kordal_test::CgiResult r = kordal_test::RunCgi(run);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "alive\n");
    EXPECT_EQ(r.files[kRebootLog], "reboot\nreboot\nreboot\n");
}
