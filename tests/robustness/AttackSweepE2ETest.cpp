// The attack sweep: every installed CGI, every request parameter it reads,
// hostile values (markup, traversal, huge numbers, NUL and line feeds, the
// longest query string), against a realistic and a hostile stored
// configuration. Each run must end in time without a signal, show no
// injected markup, read no file outside the configuration, write nothing
// but what its page documents, and leave kordal.ini whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "AttackValues.h"
#include "Configurations.h"
#include "HtmlScan.h"
#include "IniCheck.h"
#include "Sandbox.h"
#include "SweepChecks.h"
#include "SweepTable.h"

using namespace robustness;
using kordal_test::CgiResult;
using kordal_test::CgiRun;

namespace {

bool Emulated()
{
    const char* emulator = std::getenv("KORDAL_SANDBOX_EMULATOR");
    return emulator != nullptr && *emulator != '\0';
}

bool Installed(const Program& program)
{
    return std::filesystem::exists(std::string(KORDAL_STAGE_DIR) + "/" + program.cgi);
}

std::string BaseValue(const SweepCase& c)
{
    for (const auto& kv : c.base)
        if (kv.first == c.param) return kv.second;
    return "";
}

// The request of the case with the attacked parameter set to value (added
// when the base request lacks it).
std::string QueryWith(const SweepCase& c, const std::string& value)
{
    if (c.param.empty()) return Encode(value);
    Params params = c.base;
    bool found = false;
    for (auto& kv : params) {
        if (kv.first == c.param) {
            kv.second = value;
            found = true;
        }
    }
    if (!found) params.emplace_back(c.param, value);
    return Query(params);
}

// The largest value of repeated markup whose request stays within limit bytes.
std::string LargeValue(const SweepCase& c, size_t limit)
{
    const std::string unit = LargeValueUnit();
    size_t used = QueryWith(c, "").size();
    std::string value;
    for (size_t i = 0;; ++i) {
        const char ch = unit[i % unit.size()];
        const size_t size = Encode(std::string(1, ch)).size();
        if (used + size > limit) return value;
        value += ch;
        used += size;
    }
}

std::vector<Request> Requests(const SweepCase& c, const Configuration& config)
{
    CgiRun base;
    base.cgi = c.program->cgi;
    base.rawFiles = config.files;
    base.devices = config.devices;
    if (c.program->console) AddConsoles(base.rawFiles, base.devices);
    base.timeoutMs = Emulated() ? 60000 : 15000;

    const bool realistic = &config == &Realistic();
    const std::string benign = BaseValue(c);
    const std::string mode = c.param == "mode" ? benign : "";
    std::vector<std::pair<std::string, std::string> > values = {{"benign value", benign}};
    for (const AttackValue& v : AttackValues())
        if (realistic || v.stored) values.emplace_back(v.label, v.value);

    std::vector<Request> requests;
    for (const auto& v : values) {
        Request r{v.first, v.second, base, c.param == "mode" && v.second != mode ? Change::None : c.change};
        r.run.query = QueryWith(c, v.second);
        requests.push_back(r);
        if (c.program->post) {
            r.label += " (POST)";
            r.run.method = "POST";
            r.run.query.clear();
            r.run.body = QueryWith(c, v.second);
            requests.push_back(r);
        }
    }
    if (!realistic) return requests;

    // The longest query string execve takes; a page that reads POST also gets
    // a 1 MB body.
    Request large{"largest query string", LargeValue(c, kMaxQueryString), base,
                  c.param == "mode" ? Change::None : c.change};
    large.run.query = QueryWith(c, large.value);
    requests.push_back(large);
    if (c.program->post) {
        large.label = "1 MB body (POST)";
        large.value = LargeValue(c, kLargeBody);
        large.run.method = "POST";
        large.run.query.clear();
        large.run.body = QueryWith(c, large.value);
        requests.push_back(large);
    }
    for (const auto& extra : c.extra) {
        Request r{extra.first, extra.second, base, c.change};
        r.run.query = extra.second;
        requests.push_back(r);
    }
    return requests;
}

std::vector<CgiResult> RunAll(const std::vector<Request>& requests)
{
    std::vector<CgiResult> results(requests.size());
    std::atomic<size_t> next{0};
    const size_t threads = std::min<size_t>(requests.size(), std::max(2u, std::min(8u, std::thread::hardware_concurrency())));
    std::vector<std::thread> pool;
    for (size_t t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            for (size_t k; (k = next++) < requests.size();) results[k] = kordal_test::RunCgi(requests[k].run);
        });
    }
    for (std::thread& t : pool) t.join();
    return results;
}

struct SweepParam {
    const SweepCase* sweepCase;
    const Configuration* config;
};

void PrintTo(const SweepParam& p, std::ostream* os)
{
    *os << p.sweepCase->name << " against the " << p.config->name << " configuration";
}

class AttackSweep : public ::testing::TestWithParam<SweepParam> {};

TEST_P(AttackSweep, EndsCleanlyEscapesAndKeepsFiles)
{
    const SweepCase& c = *GetParam().sweepCase;
    const Configuration& config = *GetParam().config;
    if (!Installed(*c.program)) GTEST_SKIP() << c.program->cgi << " is not installed; its cases are skipped";

    const std::vector<Request> requests = Requests(c, config);
    const std::vector<CgiResult> results = RunAll(requests);
    for (size_t i = 0; i < requests.size(); ++i) {
        const std::vector<std::string> faults = Faults(*c.program, requests[i], results[i]);
        if (faults.empty()) continue;
        std::string message = c.program->cgi + " " + (c.param.empty() ? "query string" : c.param) + " = " +
                              requests[i].label + " [" + Shown(requests[i].value) + "] against the " + config.name +
                              " configuration:";
        for (const std::string& fault : faults) message += "\n  - " + fault;
        ADD_FAILURE() << message;
    }
    RecordProperty("requests", static_cast<int>(requests.size()));
}

std::vector<SweepParam> Params()
{
    std::vector<SweepParam> params;
    for (const SweepCase& c : SweepCases()) {
        params.push_back({&c, &Realistic()});
        params.push_back({&c, &Hostile()});
    }
    return params;
}

INSTANTIATE_TEST_SUITE_P(Sweep, AttackSweep, ::testing::ValuesIn(Params()),
                         [](const ::testing::TestParamInfo<SweepParam>& info) {
                             return info.param.sweepCase->name + "_" + info.param.config->name;
                         });

}  // namespace
