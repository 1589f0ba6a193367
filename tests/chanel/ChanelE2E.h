#pragma once
// Shared pieces of the channel pages' end-to-end tests.
#include <map>
#include <string>
#include <vector>

#include "Sandbox.h"

namespace chanel_test {

// A fixture file of this directory, as UTF-8 text.
inline std::string Fixture(const std::string& name)
{
    return kordal_test::ReadFile(std::string(KORDAL_TEST_DIR) + "/fixtures/" + name);
}

// The service list, olddrv.ini and the drivers' description files.
inline std::map<std::string, std::string> DriverFiles()
{
    std::map<std::string, std::string> files;
    files["/plx/settings/services.ini"] = Fixture("services.ini");
    files["/plx/settings/olddrv.ini"] = Fixture("olddrv.ini");
    for (const char* name : {"modbus", "iec104", "nosection", "twina", "twinb"})
        files[std::string("/plx/guicfg/kordal/drivers/") + name + ".ini"] =
            Fixture(std::string("drivers/") + name + ".ini");
    return files;
}

// A request to an installed channel CGI with the given kordal.ini fixture ("" for none).
inline kordal_test::CgiRun Request(const std::string& cgi, const std::string& query, const std::string& kordalIni,
                                   const std::vector<std::string>& devices = {})
{
    kordal_test::CgiRun run;
    run.cgi = cgi;
    run.query = query;
    run.files = DriverFiles();
    if (!kordalIni.empty()) run.files["/plx/settings/kordal.ini"] = Fixture(kordalIni);
    run.devices = devices;
    return run;
}

// A page ran to its end: no signal, no time-out, exit status 0.
inline ::testing::AssertionResult RanCleanly(const kordal_test::CgiResult& r)
{
    if (r.timedOut) return ::testing::AssertionFailure() << "timed out";
    if (r.signal) return ::testing::AssertionFailure() << "killed by signal " << r.signal << "\n" << r.err;
    if (r.exitCode != 0) return ::testing::AssertionFailure() << "exit status " << r.exitCode << "\n" << r.err;
    return ::testing::AssertionSuccess();
}

}  // namespace chanel_test
