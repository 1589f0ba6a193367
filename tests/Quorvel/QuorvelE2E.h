#pragma once
// Shared pieces of the general options pages' end-to-end tests.
#include <string>

#include "CTolvan.h"
#include "RefusedChange.h"
#include "Sandbox.h"

namespace quorvel_test {

const char kQuorvel[] = "Kordal/Quorvel/Quorvel.cgi";
const char kKordalIni[] = "/plx/settings/kordal.ini";
const char kDriversDir[] = "/plx/guicfg/kordal/drivers/";

inline std::string Fixture(const std::string& name)
{
    return kordal_test::ReadFile(std::string(KORDAL_TEST_DIR) + "/fixtures/" + name);
}

// The frame of both pages: header and head with the page's script.
inline std::string Frame()
{
    CTolvan frame(KORDAL_DOCTYPE, "", "<script type='text/javascript' src='./Quorvel.js'></script>\n");
    return frame.output.str();
}

// A request with kordal.ini given as UTF-8 text ("" for none) and the
// driver description files.
inline kordal_test::CgiRun Quorvel(const std::string& query, const std::string& kordalIni)
{
    kordal_test::CgiRun run;
    run.cgi = kQuorvel;
    run.query = query;
    for (const char* name : {"modbus", "iec", "oldx", "oldy", "esc"})
        run.files[std::string(kDriversDir) + name + ".ini"] = Fixture(std::string("drivers/") + name + ".ini");
    if (!kordalIni.empty()) run.files[kKordalIni] = kordalIni;
    return run;
}

inline ::testing::AssertionResult RanCleanly(const kordal_test::CgiResult& r)
{
    if (r.timedOut) return ::testing::AssertionFailure() << "timed out";
    if (r.signal) return ::testing::AssertionFailure() << "killed by signal " << r.signal << "\n" << r.err;
    if (r.exitCode != 0) return ::testing::AssertionFailure() << "exit status " << r.exitCode << "\n" << r.err;
    return ::testing::AssertionSuccess();
}

using kordal_test::AfterSetup;

inline bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

}  // namespace quorvel_test
