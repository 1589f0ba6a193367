// Every page that changes a settings file, each with a request that stores
// against the realistic configuration, against the ways a change can fail:
// the settings lock held by another change past the wait (also with the
// signal mask or a timer a server may hand the page), the file there but
// unreadable, the settings directory read-only or not to be opened. Each
// answers with an error status and a one-line reason, prints nothing of its
// page, and leaves every file byte for byte as it was. A change that waits
// behind a slow one is stored once the lock is free.
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <string>
#include <utility>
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

// A settings directory that is there but cannot be opened is no busy lock:
// every change answers the failure at once, and the files, moved aside
// before, keep their bytes.
TEST(FailedChange, ASettingsDirectoryThatCannotBeOpenedAnswersFailed)
{
    const std::vector<std::pair<std::string, std::string>> setups = {
        {"a file in its place", "printf x > /plx/settings"},
        {"a link loop", "ln -s /plx/loop /plx/settings && ln -s /plx/settings /plx/loop"},
    };
    const std::string dir = "/plx/settings/";
    for (const SweepRequest* row : Changes()) {
        for (const auto& setup : setups) {
            const std::string what = row->name + ", " + setup.first;
            CgiRun run = AfterSetup(BaseRun(*row), "mv /plx/settings /plx/kept && " + setup.second);
            CgiResult r = RunCgi(run);
            EXPECT_TRUE(AnsweredRefused(r)) << what;
            EXPECT_NE(std::string::npos, r.out.find("\nthe settings directory cannot be opened; nothing was stored.\n"))
                << what << "\n"
                << r.out;
            for (const auto& file : run.rawFiles) {
                if (file.first.compare(0, 5, "/dev/") == 0) continue;
                std::string now = file.first;
                if (StartsWith(now, dir)) now = "/plx/kept/" + now.substr(dir.size());
                EXPECT_EQ(file.second, r.files[now]) << what << ": " << now;
            }
            if (setup.first == "a file in its place") {
                EXPECT_EQ("x", r.files["/plx/settings"]) << what;
            }
        }
    }
}

// The shell commands that take the settings lock and hold it while the shell
// commands holding run; they go on once /tmp/locked shows it is held.
std::string HoldLock(const std::string& holding)
{
    return "flock -x /plx/settings -c 'touch /tmp/locked; " + holding +
           "' & holder=$!\n"
           "while [ ! -e /tmp/locked ]; do sleep 0.05; done\n";
}

// How a program of this build is started by the signal launcher (a server's
// signal mask or timer handed over, see signal_launcher.cpp).
std::string Launched(const std::string& how, const std::string& cgi)
{
    return kordal_test::ShellLauncher() + "'" + ROBUSTNESS_SIGNAL_LAUNCHER + "' " + how + " -- " + StagedProgram(cgi);
}

// Every change at once while another holds the lock until they have all
// ended: each gives up after its 20 seconds with the busy status, and so does
// each when the server starts it with SIGALRM and the real-time signals
// blocked. A page that waited for the holder would never end, and the run's
// limit ends the test. A change whose caller runs a timer of its own, due
// within the wait, is ended by that timer (SIGALRM's default action) before
// the others give up: it starts 7 s after them, its timer due in 5 s, so on
// time it ends some 8 s before their deadline, while held back to the end of
// its own wait it would end 7 s or more after it.
TEST(FailedChange, ALockHeldPastTheWaitAnswersBusy)
{
    const std::vector<const SweepRequest*> rows = Changes();
    CgiRun run = BaseRun(*rows.front());
    std::string script = "mkdir /tmp/out /tmp/err /tmp/blocked /tmp/blockederr /tmp/early || exit 97\n" +
                         HoldLock("while [ ! -e /tmp/done ]; do sleep 0.1; done") + "start=$(date +%s%3N)\npids=\n";
    // A page that ends before the alarmed one leaves a mark in /tmp/early.
    const auto inBackground = [](const std::string& page, const std::string& out, const std::string& err,
                                 const std::string& mark) {
        return "( " + page + " > " + out + " 2> " + err + "; [ -e /tmp/alarmed ] || touch /tmp/early/" + mark +
               " ) &\npids=\"$pids $!\"\n";
    };
    script += "( sleep 7; s=$(date +%s%3N); QUERY_STRING=\"$Q0\" " +
              Launched("alarm 5000", rows.front()->program->cgi) +
              " > /dev/null 2>&1; echo $? $(( $(date +%s%3N) - s )) > /tmp/alarmed ) &\npids=\"$pids $!\"\n";
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string n = std::to_string(i);
        const std::string query = "QUERY_STRING=\"$Q" + n + "\" ";
        run.env["Q" + n] = Query(rows[i]->base);
        script +=
            inBackground(query + StagedProgram(rows[i]->program->cgi), "/tmp/out/" + n, "/tmp/err/" + n, "out" + n);
        script += inBackground(query + Launched("block", rows[i]->program->cgi), "/tmp/blocked/" + n,
                               "/tmp/blockederr/" + n, "blocked" + n);
    }
    script += "wait $pids\necho $(( $(date +%s%3N) - start )) > /tmp/waited\ntouch /tmp/done\nwait $holder\n";
    run.cgi = "/bin/sh";
    run.args = {"-c", script};
    run.timeoutMs = 200000;  // a healthy run takes some 25 s: only a page that hangs meets it
    CgiResult r = RunCgi(run);
    ASSERT_FALSE(r.timedOut) << "a page waited for the holder";
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_GE(std::stol(r.files["/tmp/waited"]), 19000);  // each page waited its 20 s
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string n = std::to_string(i);
        for (const std::string started : {"out", "blocked"}) {
            CgiResult page;
            page.exitCode = 0;
            page.out = r.files["/tmp/" + started + "/" + n];
            page.err = r.files["/tmp/" + (started == "out" ? std::string("err") : "blockederr") + "/" + n];
            EXPECT_TRUE(AnsweredRefused(page, kordal_test::kBusy)) << rows[i]->name << " (" << started << ")";
            EXPECT_EQ(0u, r.files.count("/tmp/early/" + started + n))
                << rows[i]->name << " (" << started << ") ended before the alarmed page";
        }
    }
    // Ended by SIGALRM (status 128 + 14), not before the 5 s it was due in.
    std::istringstream alarmed(r.files["/tmp/alarmed"]);
    int status = -1;
    long tookMs = -1;
    alarmed >> status >> tookMs;
    EXPECT_EQ(128 + SIGALRM, status) << r.files["/tmp/alarmed"];
    EXPECT_GE(tookMs, 4900);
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
    run.args = {"-c", HoldLock("sleep 7") + "QUERY_STRING=\"$Q\" " + StagedProgram(run.cgi) +
                          " && wait $holder && rm /tmp/locked"};
    run.cgi = "/bin/sh";
    run.timeoutMs = 80000;  // a healthy run takes some 10 s: only a page that hangs meets it
    CgiResult r = RunCgi(run);
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(StartsWith(r.out, "pragma: no-cache\n")) << r.out.substr(0, 300);
    EXPECT_NE(run.rawFiles.at(kKordalIni), r.files[kKordalIni]);
}

}  // namespace
