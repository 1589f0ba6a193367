// A POST body whose first line runs past what a request may carry (16 MiB)
// is answered with 413 and a one-line reason by every page that reads POST
// bodies: the page does not run, prints nothing of its own and changes no
// file. A line feed before the bound leaves the rest unread, as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AttackValues.h"
#include "Configurations.h"
#include "RefusedChange.h"
#include "Sandbox.h"
#include "SweepTable.h"

using namespace robustness;
using kordal_test::AnsweredRefused;
using kordal_test::CgiResult;
using kordal_test::CgiRun;
using kordal_test::RunCgi;

namespace {

const char kTooLarge[] = "413 Payload Too Large";
const std::string kPastTheBound((17u << 20), '0');

// The request the sweep sends under that name.
const SweepRequest* Row(const std::string& name)
{
    for (const SweepRequest& row : SweepRequests())
        if (row.name == name) return &row;
    ADD_FAILURE() << "no request " << name << " in the sweep table";
    return nullptr;
}

CgiRun Post(const SweepRequest& row, const std::string& body)
{
    CgiRun run;
    run.cgi = row.program->cgi;
    run.method = "POST";
    run.body = body;
    run.rawFiles = Realistic().files;
    run.devices = Realistic().devices;
    return run;
}

// The pages that read POST bodies, in their dialog, save and removal modes,
// the last value padded past the bound.
TEST(TooLargeBody, IsAnsweredAndChangesNothing)
{
    for (const char* name : {"USO_save", "USO_dialog", "removeUSO", "editTags", "editTags_multi"}) {
        const SweepRequest* row = Row(name);
        if (!row) continue;
        const CgiRun run = Post(*row, Query(row->base) + "&pad=" + kPastTheBound);
        CgiResult r = RunCgi(run);
        EXPECT_TRUE(AnsweredRefused(r, kTooLarge)) << name;
        EXPECT_NE(std::string::npos, r.out.find("\nthe request body is too large to be read; nothing was done.\n"))
            << name << "\n"
            << r.out.substr(0, 300);
        for (const auto& file : run.rawFiles) {
            if (file.first.compare(0, 5, "/dev/") == 0) continue;
            EXPECT_EQ(file.second, r.files[file.first]) << name << ": " << file.first;
        }
    }
}

// The bound counts the first line only: a save whose line feed comes first
// stores as it did, the rest unread.
TEST(TooLargeBody, ALineFeedBeforeTheBoundStores)
{
    const SweepRequest* row = Row("USO_save");
    ASSERT_NE(nullptr, row);
    const CgiRun run = Post(*row, Query(row->base) + "&\n" + kPastTheBound);
    CgiResult r = RunCgi(run);
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ(0u, r.out.find("pragma: no-cache\n")) << r.out.substr(0, 300);
    EXPECT_NE(run.rawFiles.at(kKordalIni), r.files[kKordalIni]);
}

}  // namespace
