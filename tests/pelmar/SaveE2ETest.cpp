// Saving kordal.ini where the disk is full or the saving process is killed.
#include "Sandbox.h"

#include <random>

using kordal_test::CgiResult;
using kordal_test::CgiRun;
using kordal_test::RunCgi;

namespace {

// Path of the settings file inside the sandbox.
const char INI[] = "/plx/settings/kordal.ini";
// The sandbox hands files back in CP866, so each check compares against ToCp866(OLD) rather than
// OLD itself.
const char OLD[] = "[General Options]\nwork_mode=1\n[Options Channel1]\nquan_USO=2 : два прибора\n";

}  // namespace

TEST(PelmarSaveE2E, FullDiskLeavesTheOldFile)
{
    CgiRun run;
    run.cgi = SAVE_PROBE;
    run.args = {"fill", "1024"};
    run.files = {{INI, OLD}};
    // A 256 KiB tmpfs cannot hold the 1024 KiB the probe adds, so the save must fail and print
    // "save -1".
    run.tmpfsSizeKb = 256;
    CgiResult result = RunCgi(run);
    EXPECT_EQ(0, result.exitCode) << result.err;
    EXPECT_EQ("save -1\n", result.out);
    EXPECT_EQ(kordal_test::ToCp866(OLD), result.files[INI]);
    // Only kordal.ini may remain: whatever the failed save wrote beside it must be gone.
    EXPECT_EQ(1u, result.files.size()) << "the new file was not removed";
}

TEST(PelmarSaveE2E, KilledSaveLeavesOldOrNewFileWhole)
{
    // A fixed seed gives the same kill moments on every run.
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> timeoutMs(100, 450);
    for (int round = 0; round < 10; ++round) {
        CgiRun run;
        run.cgi = SAVE_PROBE;
        run.args = {"loop"};
        run.files = {{INI, OLD}};
        // Each round kills the endless save loop after 100 to 450 ms, a different point each time.
        run.timeoutMs = timeoutMs(random);
        CgiResult result = RunCgi(run);
        ASSERT_TRUE(result.timedOut) << result.err;
        const std::string& now = result.files[INI];
        // The count checks matter because operator[] would add an empty entry for a reference file
        // the probe never got to write, and that could wrongly match an emptied kordal.ini.
        bool whole = now == kordal_test::ToCp866(OLD) ||
                     (result.files.count("/plx/settings/a.ref") && now == result.files["/plx/settings/a.ref"]) ||
                     (result.files.count("/plx/settings/b.ref") && now == result.files["/plx/settings/b.ref"]);
        EXPECT_TRUE(whole) << "torn file after " << run.timeoutMs << " ms: " << now.size() << " bytes";
    }
}
