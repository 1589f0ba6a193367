// csd.cgi mode save end to end: the channel's eight keys and its summary are
// stored into vkrconf.ini, every other section stays; a save that stores
// nothing answers with an error status and leaves the file as it was.
#include <gtest/gtest.h>

#include "CsdE2E.h"

using namespace csd_test;
using kordal_test::CgiResult;
using kordal_test::CgiRun;
using kordal_test::FromCp866;
using kordal_test::RunCgi;
using kordal_test::ToCp866;

namespace {

// The fixture's sections other than the one a test saves, as the save
// rewrites them (sections and keys in byte order).
const char kGprs[] = "[gprs]\napn=internet\n";
const char kTtyS1[] =
    "[ttyS1_add]\nInit_str=AT&F\ncom_baud=9600\ncom_databits=7\ncom_parity=even\ncom_stopbits=2\n"
    "string=ttyS1, tel-+79001234567,tout-30\ntel=+79001234567\ntout=30\ntty=ttyS1\n";
const char kTtyS3[] = "[ttyS3_add]\ncom_parity=odd\ntty=ttyS0\n";

std::string After(const CgiResult& r)
{
    return r.Utf8(kVkrconf);
}

TEST(CsdSave, StoresTheEightKeysAndTheSummaryAndKeepsTheOtherSections)
{
    CgiResult r =
        RunCgi(Csd("mode=save&section=ttyS2_add&tty=ttyS5&tel=*99%23&tout=90&com_baud=19200&"
                   "com_databits=8&com_stopbits=1&com_parity=odd&Init_str=ATZ",
                   Fixture("vkrconf.ini")));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ(Stored(), r.out);  // the header alone, no closing tags
    EXPECT_EQ(std::string(kGprs) + kTtyS1 +
                  "[ttyS2_add]\nInit_str=ATZ\ncom_baud=19200\ncom_databits=8\ncom_parity=odd\ncom_stopbits=1\n"
                  "string=ttyS5, tel-*99#,tout-90\ntel=*99#\ntout=90\ntty=ttyS5\n" +
                  kTtyS3,
              After(r));
}

// Values are stored as they come: an empty or missing one drops its key, and
// the summary is built from the request's values. The next load shows the
// defaults again.
TEST(CsdSave, EmptyMissingAndRepeatedValues)
{
    CgiResult r = RunCgi(Csd("mode=save&section=ttyS3_add&tty=&tout=60&com_baud=abc", Fixture("vkrconf.ini")));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ(Stored(), r.out);
    EXPECT_EQ(std::string(kGprs) + kTtyS1 + "[ttyS2_add]\ncom_baud=abc\n" +
                  "[ttyS3_add]\ncom_baud=abc\nstring=, tel-,tout-60\ntout=60\n",
              After(r));

    CgiRun load = Csd("mode=load&section=ttyS3_add", After(r));
    CgiResult shown = RunCgi(load);
    ASSERT_TRUE(RanCleanly(shown));
    EXPECT_NE(std::string::npos, shown.out.find("name=\"ttyttyS3_add\" value=\"ttyS2\""));
    EXPECT_NE(std::string::npos, shown.out.find("<option value=\"not\" selected='selected'>not</option>"));
}

// Without vkrconf.ini the save creates it with the one section. A repeated
// parameter stores its first value.
TEST(CsdSave, CreatesAMissingFileWithTheOneSection)
{
    CgiRun run = Csd("mode=save&section=ttyS9_add&tty=ttyS1&tout=5&tty=ttyS7&tout=6&section=ttyS1_add", "");
    run.files["/plx/settings/kordal.ini"] = "[General Options]\nwork_mode=1\n";
    CgiResult r = RunCgi(run);
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ(Stored(), r.out);
    EXPECT_EQ("[ttyS9_add]\nstring=ttyS1, tel-,tout-5\ntout=5\ntty=ttyS1\n", After(r));
}

// A vkrconf.ini that is there but cannot be read (a loop of links) is
// neither replaced by the one section nor changed; the answer says so.
TEST(CsdSaveMends, LeavesAnUnreadableFileAlone)
{
    CgiRun run = AfterSetup(Csd("mode=save&section=ttyS1_add&tty=ttyS1&tout=60", ""),
                            "mkdir -p /plx/settings && ln -s vkrconf.loop /plx/settings/vkrconf.ini && "
                            "ln -s vkrconf.ini /plx/settings/vkrconf.loop");
    CgiResult r = RunCgi(run);
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_TRUE(kordal_test::AnsweredRefused(r));
    EXPECT_EQ(0u, r.files.count(kVkrconf));
    EXPECT_EQ("vkrconf.loop", r.links[kVkrconf]);
}

// A save that cannot write the file answers with an error status, so that
// the dialog stays open; the file keeps its old content.
TEST(CsdSaveMends, ReportsASaveThatCannotBeWritten)
{
    // The settings directory is missing.
    CgiResult noDir = RunCgi(Csd("mode=save&section=ttyS1_add&tty=ttyS1&tout=60", ""));
    ASSERT_TRUE(RanCleanly(noDir));
    EXPECT_TRUE(kordal_test::AnsweredRefused(noDir));
    EXPECT_EQ(0u, noDir.files.count(kVkrconf));

    // The file system is full: the new file cannot be written beside the old one.
    CgiRun full = Csd("mode=save&section=ttyS1_add&tty=ttyS1&tout=60", Fixture("vkrconf.ini"));
    full.tmpfsSizeKb = 64;
    full.rawFiles["/plx/filler"] = std::string(60 * 1024, 'x');
    CgiResult r = RunCgi(full);
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_TRUE(kordal_test::AnsweredRefused(r));
    EXPECT_EQ(ToCp866(Fixture("vkrconf.ini")), r.files[kVkrconf]);
}

// A section name that would not read back as written is refused: a ":"
// (loading cuts the line there, and the keys would fall into the section
// before it, another channel's), a control character, or a name cut at a NUL.
TEST(CsdSaveMends, RefusesSectionsThatCannotBeWrittenAsNames)
{
    for (const char* section :
         {"ttyS1_add:x", "ttyS4_add%20:%20", ":", "ttyS4%09add", "ttyS4_add%0D", "ttyS4_add%1B", "ttyS4_add%7F", "",
          "ttyS1_add%C3%A9", "ttyS1_add%E2%82%AC", "ttyS1_add%FF", "ttyS4_add%00x"}) {
        CgiResult r =
            RunCgi(Csd(std::string("mode=save&tty=ttyS4&tout=60&section=") + section, Fixture("vkrconf.ini")));
        ASSERT_TRUE(RanCleanly(r)) << section;
        EXPECT_TRUE(kordal_test::AnsweredRefused(r)) << section;
        EXPECT_EQ(ToCp866(Fixture("vkrconf.ini")), r.files[kVkrconf]) << section;
    }
    // So is a request without a section, and one whose value would be cut
    // at a ":" when the file is read again.
    for (const char* query : {"mode=save&tty=ttyS4&tout=60", "mode=save&section=ttyS4_add&tty=ttyS4&tel=%2B7%3A900",
                              "mode=save&section=ttyS4_add&Init_str=AT%26F:1", "mode=save&section=ttyS4_add&tout=:"}) {
        CgiResult r = RunCgi(Csd(query, Fixture("vkrconf.ini")));
        EXPECT_TRUE(kordal_test::AnsweredRefused(r)) << query;
        EXPECT_EQ(ToCp866(Fixture("vkrconf.ini")), r.files[kVkrconf]) << query;
    }
    // Other marks pass, and the saved section reads back under its name.
    CgiRun run = Csd("mode=save&tty=ttyS4&tout=60&section=a]b[c=d", "");
    run.files["/plx/settings/kordal.ini"] = "[General Options]\nwork_mode=1\n";
    CgiResult r = RunCgi(run);
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ(Stored(), r.out);
    EXPECT_EQ("[a]b[c=d]\nstring=ttyS4, tel-,tout-60\ntout=60\ntty=ttyS4\n", After(r));
    CgiResult shown = RunCgi(Csd("mode=load&section=a]b[c=d", After(r)));
    EXPECT_NE(std::string::npos, shown.out.find("name=\"touta]b[c=d\" value=\"60\""));
}

// Twenty saves of twenty channels at once: each holds the settings lock from
// its load to its save, so that none loses another's channel.
TEST(CsdSaveMends, SavesAtOnceLoseNoChannel)
{
    const int kSaves = 20;
    CgiRun run = Csd("", "[gprs]\napn=internet\n");
    std::string script = "mkdir /tmp/out || exit 97\npids=\n";
    const std::string program = kordal_test::StagedProgram(kCsd);
    for (int i = 1; i <= kSaves; ++i) {
        const std::string n = std::to_string(i);
        run.env["Q" + n] = "mode=save&section=ttyS" + n + "_add&tty=ttyS" + n + "&tout=" + n;
        script += "( QUERY_STRING=\"$Q" + n + "\" " + program + " > /tmp/out/" + n + " ) &\npids=\"$pids $!\"\n";
    }
    script += "wait $pids\n";
    run.cgi = "/bin/sh";
    run.args = {"-c", script};
    run.timeoutMs = 60000;
    CgiResult r = RunCgi(run);
    ASSERT_TRUE(RanCleanly(r)) << r.err;
    const std::string after = After(r);
    for (int i = 1; i <= kSaves; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(Stored(), r.files["/tmp/out/" + n]) << n;
        EXPECT_NE(std::string::npos,
                  after.find("[ttyS" + n + "_add]\nstring=ttyS" + n + ", tel-,tout-" + n + "\ntout=" + n + "\n"))
            << n << "\n"
            << after;
    }
    EXPECT_EQ(0u, after.find("[gprs]\napn=internet\n"));
}

}  // namespace
