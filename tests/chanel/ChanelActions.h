#pragma once
// Shared pieces of the end-to-end tests of the pages that change kordal.ini
// (eth.cgi's save and remove pages, the bind CGI).
#include <cstdlib>
#include <string>

#include "CTolvan.h"
#include "ChanelE2E.h"
#include "RefusedChange.h"
#include "Sandbox.h"

namespace chanel_test {

const char kKordalIni[] = "/plx/settings/kordal.ini";

// The page frame of a page without extra head text.
inline std::string Frame(const std::string& headExtra = "")
{
    CTolvan frame(KORDAL_DOCTYPE, "", headExtra);
    return frame.output.str();
}

// kordal.ini after the run, decoded.
inline std::string KordalAfter(const kordal_test::CgiResult& r)
{
    return r.Utf8(kKordalIni);
}

// A request with kordal.ini given as text ("" for none) and the driver files.
inline kordal_test::CgiRun Action(const std::string& cgi, const std::string& query, const std::string& kordalIni)
{
    kordal_test::CgiRun run;
    run.cgi = cgi;
    run.query = query;
    run.files = DriverFiles();
    if (!kordalIni.empty()) run.files[kKordalIni] = kordalIni;
    return run;
}

using kordal_test::AfterSetup;

// The staged program cgi as a shell command.
inline std::string Program(const std::string& cgi)
{
    return kordal_test::StagedProgram(cgi);
}

// kordal.ini as a link that cannot be followed (a loop of two links): the
// file is there but cannot be read.
inline kordal_test::CgiRun WithUnreadableKordalIni(kordal_test::CgiRun run)
{
    run.files.erase(kKordalIni);
    return AfterSetup(run,
                      "mkdir -p /plx/settings && ln -s kordal.loop /plx/settings/kordal.ini && "
                      "ln -s kordal.ini /plx/settings/kordal.loop");
}

// kordal.ini is still the link loop of WithUnreadableKordalIni: nothing was saved.
inline ::testing::AssertionResult KordalIniUntouched(const kordal_test::CgiResult& r)
{
    if (r.files.count(kKordalIni)) return ::testing::AssertionFailure() << "saved:\n" << KordalAfter(r);
    auto link = r.links.find(kKordalIni);
    if (link == r.links.end() || link->second != "kordal.loop")
        return ::testing::AssertionFailure() << "the link kordal.ini is gone";
    return ::testing::AssertionSuccess();
}

}  // namespace chanel_test
