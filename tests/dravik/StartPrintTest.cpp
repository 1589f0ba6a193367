// start fixes the mode of a boot and reports it in its exit status; print
// reports it on standard output.
#include "DravikRun.h"

#include <gtest/gtest.h>

using namespace dravik_test;

namespace {

struct StartCase {
    const char* name;
    std::string extCode;
    Files before;
    int exitCode;
    Files after;
};

void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.name;
}

class DravikStart : public ::testing::TestWithParam<StartCase> {};

struct PrintCase {
    const char* name;
    Files before;
    std::string out;
};

void PrintTo(const PrintCase& c, std::ostream* os)
{
    *os << c.name;
}

class DravikPrint : public ::testing::TestWithParam<PrintCase> {};

template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

}  // namespace

TEST_P(DravikStart, FixesAndReportsTheMode)
{
    const StartCase& c = GetParam();
    kordal_test::CgiResult r = RunDravik({"start", c.extCode}, State(c.before));
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(FilesAfter(r), State(c.after));
    EXPECT_EQ(Reboots(r), 0);
}

INSTANTIATE_TEST_SUITE_P(
    FirstOfBoot, DravikStart,
    ::testing::Values(
        StartCase{"NothingSetIsWork", "0", {}, 0, {{kPrgCur, "0\n"}}},
        StartCase{"SwitchMakesPrg", "1", {}, 1, {{kPrgCur, "1\n"}}},
        StartCase{"OnceMakesPrgAndIsConsumed", "0", {{kPrgOnce, ""}}, 1, {{kPrgCur, "1\n"}}},
        StartCase{"OnMakesPrgAndStays", "0", {{kPrgOn, ""}}, 1, {{kPrgOn, ""}, {kPrgCur, "1\n"}}},
        StartCase{"SwitchStillConsumesOnce", "1", {{kPrgOnce, ""}, {kPrgOn, ""}}, 1, {{kPrgOn, ""}, {kPrgCur, "1\n"}}},
        // The code is read as strtol reads base 10: any non-zero value is set.
        StartCase{"CodeWithoutDigitsIsZero", "on", {}, 0, {{kPrgCur, "0\n"}}},
        StartCase{"EmptyCodeIsZero", "", {}, 0, {{kPrgCur, "0\n"}}},
        StartCase{"HexCodeReadsAsDecimalZero", "0x1", {}, 0, {{kPrgCur, "0\n"}}},
        StartCase{"SignedCodeWithBlanks", " -3", {}, 1, {{kPrgCur, "1\n"}}},
        StartCase{"DigitsThenTextCount", "2abc", {}, 1, {{kPrgCur, "1\n"}}},
        // 2^32 saturates as a 32-bit long: still set, not truncated to 0.
        StartCase{"CodeBeyond32BitsIsSet", "4294967296", {}, 1, {{kPrgCur, "1\n"}}},
        // A directory in a flag's place is no flag.
        StartCase{"DirectoryIsNoOnceFlag",
                  "0",
                  {{kPrgOnce + "/x", ""}, {kPrgOn + "/x", ""}},
                  0,
                  {{kPrgOnce + "/x", ""}, {kPrgOn + "/x", ""}, {kPrgCur, "0\n"}}},
        // prg_cur cannot be written: failure, and the once flag is kept.
        StartCase{"UnwritableModeFileKeepsOnce",
                  "0",
                  {{kPrgCur + "/x", ""}, {kPrgOnce, ""}},
                  255,
                  {{kPrgCur + "/x", ""}, {kPrgOnce, ""}}}),
    CaseName<StartCase>);

// Once prg_cur exists the boot's mode is fixed: start returns it whatever its
// code, and touches no flag.
INSTANTIATE_TEST_SUITE_P(
    Fixed, DravikStart,
    ::testing::Values(
        StartCase{"WorkStaysWork", "1", {{kPrgCur, "0\n"}, {kPrgOnce, ""}}, 0, {{kPrgCur, "0\n"}, {kPrgOnce, ""}}},
        StartCase{"PrgStaysPrg", "0", {{kPrgCur, "1\n"}}, 1, {{kPrgCur, "1\n"}}},
        StartCase{"OnlyTheFirstLineCounts", "0", {{kPrgCur, "1\n0\n"}}, 1, {{kPrgCur, "1\n0\n"}}},
        StartCase{"TextWithoutDigitsIsWork", "1", {{kPrgCur, "PRG\n"}}, 0, {{kPrgCur, "PRG\n"}}},
        StartCase{"LowEightBitsOfTheValue", "0", {{kPrgCur, "300\n"}}, 44, {{kPrgCur, "300\n"}}},
        StartCase{"MinusOne", "0", {{kPrgCur, "-1\n"}}, 255, {{kPrgCur, "-1\n"}}},
        // No first line to read: the mode file is unreadable.
        StartCase{"EmptyModeFileFails", "1", {{kPrgCur, ""}, {kPrgOnce, ""}}, 255, {{kPrgCur, ""}, {kPrgOnce, ""}}}),
    CaseName<StartCase>);

TEST_P(DravikPrint, PrintsTheModeOfThisBoot)
{
    const PrintCase& c = GetParam();
    kordal_test::CgiResult r = RunDravik({"print"}, State(c.before));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(FilesAfter(r), State(c.before));
    EXPECT_EQ(Reboots(r), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DravikPrint,
    ::testing::Values(PrintCase{"NeverFixed", {{kPrgOn, ""}, {kPrgOnce, ""}}, "-1\n"},
                      PrintCase{"Work", {{kPrgCur, "0\n"}}, "0\n"}, PrintCase{"Prg", {{kPrgCur, "1\n"}}, "1\n"},
                      PrintCase{"TextWithoutDigits", {{kPrgCur, "abc\n"}}, "0\n"},
                      PrintCase{"LeadingBlanksAndTrailingText", {{kPrgCur, "  42 junk\n"}}, "42\n"},
                      PrintCase{"EmptyFile", {{kPrgCur, ""}}, "-1\n"},
                      PrintCase{"Directory", {{kPrgCur + "/x", "1\n"}}, "-1\n"},
                      // Read as on the 32-bit controller.
                      PrintCase{"SaturatesHigh", {{kPrgCur, "99999999999\n"}}, "2147483647\n"},
                      PrintCase{"SaturatesLow", {{kPrgCur, "-99999999999\n"}}, "-2147483648\n"},
                      // The first line is read into 15 bytes: 14 characters at most.
                      PrintCase{"FourteenCharactersRead", {{kPrgCur, "000000000000001\n"}}, "0\n"}),
    CaseName<PrintCase>);
