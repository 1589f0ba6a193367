// Every page that changes a settings file, each with a request that stores
// against the realistic configuration, against the three ways a change can
// fail: the settings lock held by another change past the wait, the file
// there but unreadable, the settings directory read-only. Each answers with an
// error status and a one-line reason, prints nothing of its page, and leaves
// every file byte for byte as it was. A change that waits behind a slow one
// is stored once the lock is free.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AttackValues.h"
#include "Configurations.h"
#include "RefusedChange.h"
#include "Sandbox.h"
#include "SweepTable.h"

using namespace robustness;
using kordal_test::AfterSetup;
using kordal_test::AnsweredRefused;
using kordal_test::CgiResult;
using kordal_test::CgiRun;
using kordal_test::RunCgi;
using kordal_test::StagedProgram;

namespace {

// The rows of the sweep table whose base request changes a file.
std::vector<const SweepRequest*> Changes()
{
    std::vector<const SweepRequest*> rows;
    for (const SweepRequest& row : SweepRequests())
        if (row.change != Change::None) rows.push_back(&row);
    return rows;
}

const char* ChangedFile(const SweepRequest& row)
{
    return row.change == Change::CsdSection ? kVkrconfIni : kKordalIni;
}

CgiRun BaseRun(const SweepRequest& row)
{
    CgiRun run;
    run.cgi = row.program->cgi;
    run.query = Query(row.base);
    run.rawFiles = Realistic().files;
    run.devices = Realistic().devices;
    return run;
}

// Every staged file but skip has its bytes.
::testing::AssertionResult FilesKept(const CgiRun& run, const CgiResult& r, const std::string& skip = "")
{
    for (const auto& file : run.rawFiles) {
        if (file.first == skip || file.first.compare(0, 5, "/dev/") == 0) continue;
        auto after = r.files.find(file.first);
        if (after == r.files.end()) return ::testing::AssertionFailure() << "removed " << file.first;
        if (after->second != file.second) return ::testing::AssertionFailure() << "changed " << file.first;
    }
    return ::testing::AssertionSuccess();
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// What the failures are set against: each request stores.
TEST(FailedChange, EveryRequestStoresWhenNothingFails)
{
    for (const SweepRequest* row : Changes()) {
        CgiRun run = BaseRun(*row);
        CgiResult r = RunCgi(run);
        EXPECT_EQ(0, r.exitCode) << row->name << "\n" << r.err;
        EXPECT_FALSE(StartsWith(r.out, "Status:")) << row->name << "\n" << r.out.substr(0, 300);
        EXPECT_NE(run.rawFiles.at(ChangedFile(*row)), r.files[ChangedFile(*row)]) << row->name;
    }
}

TEST(FailedChange, AnUnreadableFileIsLeftAlone)
{
    for (const SweepRequest* row : Changes()) {
        const std::string file = ChangedFile(*row);
        CgiRun run = AfterSetup(BaseRun(*row), "rm " + file + " && ln -s loop " + file + " && ln -s " + file + " " +
                                                   file.substr(0, file.rfind('/') + 1) + "loop");
        CgiResult r = RunCgi(run);
        EXPECT_TRUE(AnsweredRefused(r)) << row->name;
        EXPECT_EQ(0u, r.files.count(file)) << row->name;
        EXPECT_EQ("loop", r.links[file]) << row->name;
        EXPECT_TRUE(FilesKept(run, r, file)) << row->name;
    }
}

TEST(FailedChange, AReadOnlySettingsDirectoryKeepsEveryFile)
{
    for (const SweepRequest* row : Changes()) {
        CgiRun run = AfterSetup(BaseRun(*row),
                                "mount --bind /plx/settings /plx/settings && "
                                "mount -o remount,bind,ro /plx/settings");
        CgiResult r = RunCgi(run);
        EXPECT_TRUE(AnsweredRefused(r)) << row->name;
        EXPECT_TRUE(FilesKept(run, r)) << row->name;
    }
}

// The shell commands that hold the settings lock for seconds, from when
// /tmp/locked appears.
std::string HoldLock(int seconds)
{
    return "flock -x /plx/settings -c 'touch /tmp/locked; sleep " + std::to_string(seconds) +
           "' & holder=$!\n"
           "while [ ! -e /tmp/locked ]; do sleep 0.05; done\n";
}

// Every change at once while another holds the lock for longer than the
// wait: each gives up after about 20 seconds with the busy status.
TEST(FailedChange, ALockHeldPastTheWaitAnswersBusy)
{
    const std::vector<const SweepRequest*> rows = Changes();
    CgiRun run = BaseRun(*rows.front());
    std::string script = "mkdir /tmp/out /tmp/err || exit 97\n" + HoldLock(40) + "start=$(date +%s)\npids=\n";
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string n = std::to_string(i);
        run.env["Q" + n] = Query(rows[i]->base);
        script += "( QUERY_STRING=\"$Q" + n + "\" " + StagedProgram(rows[i]->program->cgi) + " > /tmp/out/" + n +
                  " 2> /tmp/err/" + n + " ) &\npids=\"$pids $!\"\n";
    }
    script += "wait $pids\necho $(( $(date +%s) - start )) > /tmp/waited\nkill $holder\nrm /tmp/locked\n";
    run.cgi = "/bin/sh";
    run.args = {"-c", script};
    run.timeoutMs = 90000;
    CgiResult r = RunCgi(run);
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_GE(std::stol(r.files["/tmp/waited"]), 19);
    for (size_t i = 0; i < rows.size(); ++i) {
        CgiResult page;
        page.exitCode = 0;
        page.out = r.files["/tmp/out/" + std::to_string(i)];
        page.err = r.files["/tmp/err/" + std::to_string(i)];
        EXPECT_TRUE(AnsweredRefused(page, kordal_test::kBusy)) << rows[i]->name;
    }
    EXPECT_TRUE(FilesKept(run, r));
}

// A change that comes while another holds the lock for longer than a page
// used to wait is stored once the lock is free, not dropped.
TEST(FailedChange, AChangeWaitsForTheLockInTurn)
{
    const SweepRequest* quorvel = nullptr;
    for (const SweepRequest* row : Changes())
        if (row->change == Change::Options) quorvel = row;
    ASSERT_NE(nullptr, quorvel);
    CgiRun run = BaseRun(*quorvel);
    run.env["Q"] = Query(quorvel->base);
    run.args = {"-c",
                HoldLock(7) + "QUERY_STRING=\"$Q\" " + StagedProgram(run.cgi) + " && wait $holder && rm /tmp/locked"};
    run.cgi = "/bin/sh";
    run.timeoutMs = 60000;
    CgiResult r = RunCgi(run);
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(StartsWith(r.out, "pragma: no-cache\n")) << r.out.substr(0, 300);
    EXPECT_NE(run.rawFiles.at(kKordalIni), r.files[kKordalIni]);
}

}  // namespace
