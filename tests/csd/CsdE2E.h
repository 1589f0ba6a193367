#pragma once
// Shared pieces of the CSD dialog's end-to-end tests.
#include <string>

#include "CsdTexts.h"
#include "RefusedChange.h"
#include "Sandbox.h"

namespace csd_test {

const char kCsd[] = "plugins/csd.cgi";
const char kVkrconf[] = "/plx/settings/vkrconf.ini";

inline std::string Fixture(const std::string& name)
{
    return kordal_test::ReadFile(std::string(KORDAL_TEST_DIR) + "/fixtures/" + name);
}

// A request with vkrconf.ini given as UTF-8 text ("" for none).
inline kordal_test::CgiRun Csd(const std::string& query, const std::string& vkrconf)
{
    kordal_test::CgiRun run;
    run.cgi = kCsd;
    run.query = query;
    if (!vkrconf.empty()) run.files[kVkrconf] = vkrconf;
    return run;
}

inline ::testing::AssertionResult RanCleanly(const kordal_test::CgiResult& r)
{
    if (r.timedOut) return ::testing::AssertionFailure() << "timed out";
    if (r.signal) return ::testing::AssertionFailure() << "killed by signal " << r.signal << "\n" << r.err;
    if (r.exitCode != 0) return ::testing::AssertionFailure() << "exit status " << r.exitCode << "\n" << r.err;
    return ::testing::AssertionSuccess();
}

// The answer of a save that stored the channel.
inline std::string Stored()
{
    return PAGE_HEADER + "\n";
}

using kordal_test::AfterSetup;

}  // namespace csd_test
