// The attack sweep: every installed CGI, every request parameter it reads,
// hostile values (markup, traversal, huge numbers, NUL and line feeds, the
// longest query string), against a realistic and a hostile stored
// configuration, whose channels the requests also name one by one. Each run
// must end in time without a signal, answer in its page's frame, show no
// injected markup, read no file outside the configuration, write nothing but
// what its page documents, and leave kordal.ini and vkrconf.ini whole
// (SweepChecks.h). A program that is not installed yet is skipped with a note.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

#include "AttackValues.h"
#include "Configurations.h"
#include "IniCheck.h"
#include "Sandbox.h"
#include "SweepChecks.h"
#include "SweepTable.h"

using namespace robustness;
using kordal_test::CgiResult;
using kordal_test::CgiRun;

namespace {

bool Installed(const Program& program)
{
    return std::filesystem::exists(std::string(KORDAL_STAGE_DIR) + "/" + program.cgi);
}

// The request with parameter param set to value (added when the request
// lacks it); with param "" the value is the whole query string.
std::string QueryWith(const Params& base, const std::string& param, const std::string& value)
{
    if (param.empty()) return Encode(value);
    Params params = base;
    bool found = false;
    for (auto& kv : params) {
        if (kv.first == param) {
            kv.second = value;
            found = true;
        }
    }
    if (!found) params.emplace_back(param, value);
    return Query(params);
}

// Whether the request with param attacked is answered with nothing at all: an
// unknown mode of a program in its own frame (csd.cgi).
bool Silent(const SweepRequest& row, const std::string& param)
{
    return row.program->ownFrame && param == "mode";
}

// The largest value of repeated markup whose request stays within limit bytes.
std::string LargeValue(const Params& base, const std::string& param, size_t limit)
{
    const std::string unit = LargeValueUnit();
    size_t used = QueryWith(base, param, "").size();
    std::string value;
    for (size_t i = 0;; ++i) {
        const char ch = unit[i % unit.size()];
        const size_t size = Encode(std::string(1, ch)).size();
        if (used + size > limit) return value;
        value += ch;
        used += size;
    }
}

// Every request of the sweep for one row of the table and one configuration:
// the base request; the base turned to each channel stored in the
// configuration; each parameter with the attack values that apply to it
// (AppliesTo) and the longest query string, against the realistic
// configuration, or with the few values marked stored against the hostile
// one; the row's further queries.
std::vector<Request> Requests(const SweepRequest& row, const Configuration& config)
{
    CgiRun base;
    base.cgi = row.program->cgi;
    base.rawFiles = config.files;
    base.devices = config.devices;
    if (row.program->console) AddConsoles(base.rawFiles, base.devices);
    // Only guards a hang: far above the slowest request of the slowest build
    // on a busy machine (a few seconds).
    base.timeoutMs = 30000;
    const bool realistic = &config == &Realistic();

    std::vector<Request> requests;
    // A GET request, and with alsoPost the same as a POST body where the page
    // reads one. The body goes through the same request decoder as the query
    // string, so that only the base requests, the values marked stored and
    // the large body are sent both ways.
    auto add = [&](const std::string& param, const std::string& label, const std::string& value,
                   const std::string& query, Change change, bool alsoPost = true) {
        Request r{(param.empty() ? "query string" : param) + " = " + label, value, base, change, Silent(row, param)};
        r.run.query = query;
        requests.push_back(r);
        if (!row.program->post || !alsoPost) return;
        r.label += " (POST)";
        r.run.method = "POST";
        r.run.query.clear();
        r.run.body = query;
        requests.push_back(r);
    };

    add("", "the base request", "", Query(row.base), row.change);
    Pelmar::SECTIONS stored;
    EXPECT_TRUE(LoadIni(config.files.at(kKordalIni), stored));
    for (const auto& chanel : StoredChanelRequests(row, stored))
        add("", chanel.first, "", Query(chanel.second), row.change);

    for (const std::string& param : row.params) {
        // An attacked mode is no mode: the page shows its list or bare frame,
        // or answers nothing; where every non-empty mode saves, it still saves.
        const Change change = param == "mode" && !row.program->anyModeSaves ? Change::None : row.change;
        for (const AttackValue& v : AttackValues())
            if ((realistic || v.stored) && AppliesTo(v, param))
                add(param, v.label, v.value, QueryWith(row.base, param, v.value), change, v.stored);
        if (!realistic) continue;
        // The longest query string execve takes; a page that reads POST also
        // gets a 1 MB body.
        Request large{(param.empty() ? "query string" : param) + " = the longest query string",
                      LargeValue(row.base, param, kMaxQueryString), base, change, Silent(row, param)};
        large.run.query = QueryWith(row.base, param, large.value);
        requests.push_back(large);
        if (row.program->post) {
            large.label = (param.empty() ? "query string" : param) + " = 1 MB (POST)";
            large.value = LargeValue(row.base, param, kLargeBody);
            large.run.method = "POST";
            large.run.query.clear();
            large.run.body = QueryWith(row.base, param, large.value);
            requests.push_back(large);
        }
    }
    if (realistic)
        for (const auto& extra : row.extra) add("", extra.first, extra.second, extra.second, row.change);
    return requests;
}

// Runs the requests, two at a time: the sandbox's set-up work does not
// spread over more processors. An ARM build runs them one by one, since
// user-mode emulation (qemu-arm) can deadlock when a threaded program starts
// processes.
std::vector<CgiResult> RunAll(const std::vector<Request>& requests)
{
#if defined(__arm__) || defined(__aarch64__)
    const size_t parallel = 1;
#else
    const size_t parallel = 2;
#endif
    std::vector<CgiResult> results(requests.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t k; (k = next++) < requests.size();) results[k] = kordal_test::RunCgi(requests[k].run);
    };
    std::vector<std::thread> pool;
    for (size_t t = 1; t < std::min(parallel, requests.size()); ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    return results;
}

struct SweepParam {
    const SweepRequest* row;
    const Configuration* config;
};

void PrintTo(const SweepParam& p, std::ostream* os)
{
    *os << p.row->name << " against the " << p.config->name << " configuration";
}

class AttackSweep : public ::testing::TestWithParam<SweepParam> {};

TEST_P(AttackSweep, EndsCleanlyEscapesAndKeepsFiles)
{
    const SweepRequest& row = *GetParam().row;
    const Configuration& config = *GetParam().config;
    if (!Installed(*row.program)) GTEST_SKIP() << row.program->cgi << " is not installed; its requests are skipped";

    const std::vector<Request> requests = Requests(row, config);
    const std::vector<CgiResult> results = RunAll(requests);
    for (size_t i = 0; i < requests.size(); ++i) {
        const std::vector<std::string> faults = Faults(*row.program, requests[i], results[i]);
        if (faults.empty()) continue;
        std::string message = row.program->cgi + " " + requests[i].label + " [" + Shown(requests[i].value) +
                              "] against the " + config.name + " configuration\n  query: " +
                              Shown(requests[i].run.query.empty() ? requests[i].run.body : requests[i].run.query);
        for (const std::string& fault : faults) message += "\n  - " + fault;
        ADD_FAILURE() << message;
    }
    RecordProperty("requests", static_cast<int>(requests.size()));
}

std::vector<SweepParam> SweepParams()
{
    std::vector<SweepParam> params;
    for (const SweepRequest& row : SweepRequests()) {
        params.push_back({&row, &Realistic()});
        params.push_back({&row, row.program->listsDevices ? &HostileFewDevices() : &Hostile()});
    }
    return params;
}

INSTANTIATE_TEST_SUITE_P(Sweep, AttackSweep, ::testing::ValuesIn(SweepParams()),
                         [](const ::testing::TestParamInfo<SweepParam>& info) {
                             return info.param.row->name + "_" + info.param.config->name;
                         });

}  // namespace
