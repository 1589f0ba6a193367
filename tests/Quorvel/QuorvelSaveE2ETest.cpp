// Quorvel.cgi with a non-empty mode end to end: the three general options are
// stored into kordal.ini, everything else stays; the answer is the frame alone.
#include <gtest/gtest.h>

#include "QuorvelE2E.h"

using namespace quorvel_test;
using kordal_test::CgiResult;
using kordal_test::CgiRun;
using kordal_test::RunCgi;
using kordal_test::ToCp866;

namespace {

// A configuration as a save writes it (sorted, no comments), options in the middle.
std::string Configuration(const std::string& options)
{
    return "[Channel1 serial]\ncom_number=1\n[General Options]\n" + options +
           "[Options Channel1]\nquan_USO=0\ntype_USO=A\ntype_protocol=B\n";
}

TEST(QuorvelSave, StoresTheThreeOptionsAndKeepsEverythingElse)
{
    const std::string before = Configuration("quan_channels=1\nroll_trend_conv=2\nvar_primary=ВД1\nwork_mode=1\n");
    // ВД2 as the browser sends it; work_mode given twice.
    CgiResult r = RunCgi(Quorvel("mode=save&var_primary=%D0%92%D0%942&work_mode=2&roll_trend_conv=1&work_mode=3",
                                 "; a comment\n" + before));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ(Frame(), r.out);  // the frame alone: no body
    EXPECT_EQ(Configuration("quan_channels=1\nroll_trend_conv=1\nvar_primary=ВД2\nwork_mode=2\n"), r.Utf8(kKordalIni));
    EXPECT_TRUE(r.links.empty());  // the save builds no overview

    // Values are not checked against the choices nor shortened.
    CgiResult odd = RunCgi(Quorvel("mode=1&var_primary=0123456789&work_mode=7&roll_trend_conv=x", before));
    ASSERT_TRUE(RanCleanly(odd));
    EXPECT_EQ(Configuration("quan_channels=1\nroll_trend_conv=x\nvar_primary=0123456789\nwork_mode=7\n"),
              odd.Utf8(kKordalIni));
}

// Missing or empty values remove their keys; the form then shows the defaults.
TEST(QuorvelSave, MissingValuesRemoveTheirKeys)
{
    CgiResult r = RunCgi(Quorvel("mode=x&var_primary=",
                                 Configuration("quan_channels=1\nroll_trend_conv=2\nvar_primary=ВД1\nwork_mode=3\n")));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ(Frame(), r.out);
    EXPECT_EQ(Configuration("quan_channels=1\n"), r.Utf8(kKordalIni));

    CgiResult form = RunCgi(Quorvel("", r.Utf8(kKordalIni)));
    ASSERT_TRUE(RanCleanly(form));
    EXPECT_TRUE(Has(form.out, "<option value=\"1\" selected='selected'>Режим опроса</option>"));
    EXPECT_TRUE(Has(form.out, "<option value=\"1\" selected='selected'>Да</option>"));
    EXPECT_TRUE(Has(form.out, "name=\"var_primary\" value=\"ВД1\""));
}

// Without kordal.ini the save creates it with the general options alone.
TEST(QuorvelSave, CreatesAMissingFile)
{
    CgiRun run = Quorvel("mode=save&work_mode=2", "");
    run.files["/plx/settings/services.ini"] = "[drivers]\n";
    CgiResult r = RunCgi(run);
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ(Frame(), r.out);
    EXPECT_EQ("[General Options]\nwork_mode=2\n", r.Utf8(kKordalIni));
}

// A kordal.ini that is there but cannot be read is not replaced by the
// general options alone.
TEST(QuorvelSaveMends, LeavesAnUnreadableKordalIniAlone)
{
    CgiRun run = AfterSetup(Quorvel("mode=save&work_mode=2&roll_trend_conv=1&var_primary=X", ""),
                            "mkdir -p /plx/settings && ln -s kordal.loop /plx/settings/kordal.ini && "
                            "ln -s kordal.ini /plx/settings/kordal.loop");
    CgiResult r = RunCgi(run);
    EXPECT_TRUE(kordal_test::AnsweredRefused(r));
    EXPECT_EQ(0u, r.files.count(kKordalIni));
    EXPECT_EQ("kordal.loop", r.links[kKordalIni]);
}

// A value that would be cut at its ":" when the file is read again is
// refused: nothing is stored, and the answer says so.
TEST(QuorvelSaveMends, RefusesAValueThatWouldNotReadBack)
{
    const std::string ini = "[General Options]\nquan_channels=0\nwork_mode=1\n";
    for (const char* query : {"mode=save&work_mode=2&var_primary=a:b", "mode=save&roll_trend_conv=:&work_mode=2"}) {
        CgiResult r = RunCgi(Quorvel(query, ini));
        EXPECT_TRUE(kordal_test::AnsweredRefused(r)) << query;
        EXPECT_EQ(ToCp866(ini), r.files[kKordalIni]) << query;
    }
}

// Ten channel additions (eth.cgi) and ten option saves at once: each save
// holds the settings lock from its load to its save, so none loses a channel
// that another added meanwhile.
TEST(QuorvelSaveMends, SavesAtOnceLoseNoChannel)
{
    const int kEach = 10;
    CgiRun run = Quorvel("", Configuration("quan_channels=1\nwork_mode=1\n"));
    const std::string launcher = kordal_test::ShellLauncher() + "'" + KORDAL_STAGE_DIR + "/";
    std::string script = "pids=\n";
    for (int i = 1; i <= kEach; ++i) {
        const std::string n = std::to_string(i);
        run.env["E" + n] = "mode=save&count=1&chanelType=tcp&TypeUSO=T" + n + "&TypeProtocol=P";
        run.env["Q" + n] = "mode=save&work_mode=2&roll_trend_conv=1&var_primary=V" + n;
        script += "( QUERY_STRING=\"$E" + n + "\" " + launcher +
                  "Kordal/chanel/eth.cgi' > /dev/null ) &\n"
                  "pids=\"$pids $!\"\n"
                  "( QUERY_STRING=\"$Q" +
                  n + "\" " + launcher + kQuorvel +
                  "' > /dev/null ) &\n"
                  "pids=\"$pids $!\"\n";
    }
    script += "wait $pids\n";
    run.cgi = "/bin/sh";
    run.args = {"-c", script};
    run.timeoutMs = 60000;
    CgiResult r = RunCgi(run);
    ASSERT_TRUE(RanCleanly(r)) << r.err;
    const std::string after = r.Utf8(kKordalIni);
    for (int i = 1; i <= kEach; ++i)
        EXPECT_TRUE(Has(after, "type_USO=T" + std::to_string(i) + "\n")) << i << "\n" << after;
    EXPECT_TRUE(Has(after, "roll_trend_conv=1\n")) << after;
    EXPECT_TRUE(Has(after, "work_mode=2\n")) << after;
}

}  // namespace
