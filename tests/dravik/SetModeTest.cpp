// once, on and off: the flags they leave for the next boot, and the reboot.
#include "DravikRun.h"

#include <gtest/gtest.h>

using namespace dravik_test;

namespace {

struct SetModeCase {
    const char* name;
    std::vector<std::string> args;
    Files before;
    Files after;
};

void PrintTo(const SetModeCase& c, std::ostream* os)
{
    *os << c.name;
}

class DravikSetMode : public ::testing::TestWithParam<SetModeCase> {};

}  // namespace

TEST_P(DravikSetMode, LeavesTheFlagsAndReboots)
{
    const SetModeCase& c = GetParam();
    kordal_test::CgiResult r = RunDravik(c.args, State(c.before));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(FilesAfter(r), State(c.after));
    EXPECT_EQ(Reboots(r), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, DravikSetMode,
    ::testing::Values(
        SetModeCase{"OnceFromWork", {"once"}, {}, {{kPrgOnce, ""}}},
        SetModeCase{"OnceReplacesOnAndClearsThisBoot", {"once"}, {{kPrgOn, ""}, {kPrgCur, "0\n"}}, {{kPrgOnce, ""}}},
        // An existing flag is kept as it is, not created again.
        SetModeCase{"OnceKeepsAnExistingFlag", {"once"}, {{kPrgOnce, "x"}}, {{kPrgOnce, "x"}}},
        SetModeCase{"OnceIgnoresFurtherArguments", {"once", "off"}, {}, {{kPrgOnce, ""}}},
        SetModeCase{"OnFromWork", {"on"}, {}, {{kPrgOn, ""}}},
        SetModeCase{"OnReplacesOnceAndClearsThisBoot", {"on"}, {{kPrgOnce, ""}, {kPrgCur, "1\n"}}, {{kPrgOn, ""}}},
        SetModeCase{"OnKeepsAnExistingFlag", {"on"}, {{kPrgOn, "x"}, {kPrgOnce, ""}}, {{kPrgOn, "x"}}},
        SetModeCase{"OffClearsEverything", {"off"}, {{kPrgOn, ""}, {kPrgOnce, ""}, {kPrgCur, "1\n"}}, {}},
        SetModeCase{"OffWithNothingSetStillReboots", {"off"}, {}, {}},
        // A directory in a flag's place is no flag; off cannot fail.
        SetModeCase{"OffLeavesADirectory",
                    {"off"},
                    {{kPrgOn + "/x", ""}, {kPrgOnce, ""}, {kPrgCur, "1\n"}},
                    {{kPrgOn + "/x", ""}}}),
    [](const ::testing::TestParamInfo<SetModeCase>& info) { return std::string(info.param.name); });

// once and on fail when their flag cannot be created: nothing is removed and
// there is no reboot.
TEST(DravikSetModeFailure, FlagThatCannotBeCreatedStopsEverything)
{
    struct Case {
        const char* name;
        const char* command;
        Files before;
    };
    const Case cases[] = {
        // No /plx/etc at all.
        {"once without /plx/etc", "once", {{kPrgCur, "0\n"}}},
        {"on without /plx/etc", "on", {{kPrgCur, "0\n"}}},
        // A directory stands where the flag would go.
        {"once over a directory", "once", State({{kPrgOnce + "/x", ""}, {kPrgOn, ""}, {kPrgCur, "1\n"}})},
        {"on over a directory", "on", State({{kPrgOn + "/x", ""}, {kPrgOnce, ""}, {kPrgCur, "1\n"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kordal_test::CgiResult r = RunDravik({c.command}, c.before);
        EXPECT_EQ(r.exitCode, 255);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(FilesAfter(r), c.before);
        EXPECT_EQ(Reboots(r), 0);
    }
}
