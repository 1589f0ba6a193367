#pragma once
// Shared pieces of the device pages' end-to-end tests.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "CTolvan.h"
#include "RefusedChange.h"
#include "Sandbox.h"

namespace uso_test {

const char kKordalIni[] = "/plx/settings/kordal.ini";
const char kUSO[] = "Kordal/USO/USO.cgi";
const char kAddUSO[] = "Kordal/USO/addUSO.cgi";
const char kListUSO[] = "Kordal/USO/listUSO.cgi";
const char kRemoveUSO[] = "Kordal/USO/removeUSO.cgi";
const char kDialogHead[] =
    "<link rel=\"stylesheet\" href=\"USO.css\" type=\"text/css\">\n"
    "<script type='text/javascript' src='./USO_script.js'></script>\n";
const char kCurrentValue[] = "<тек. зн.>";

// A fixture file of this directory, as UTF-8 text.
inline std::string Fixture(const std::string& name)
{
    return kordal_test::ReadFile(std::string(KORDAL_TEST_DIR) + "/fixtures/" + name);
}

// The page frame with the document-type line (or the given prolog) and head text.
inline std::string Frame(const std::string& headExtra = "", const char* prolog = KORDAL_DOCTYPE)
{
    CTolvan frame(prolog, "", headExtra);
    return frame.output.str();
}

// A request with kordal.ini given as UTF-8 text ("" for none), olddrv.ini and
// the description files of the Modbus RTU and NoUSO IEC drivers.
inline kordal_test::CgiRun Request(const std::string& cgi, const std::string& query, const std::string& kordalIni)
{
    kordal_test::CgiRun run;
    run.cgi = cgi;
    run.query = query;
    run.files["/plx/settings/olddrv.ini"] = Fixture("olddrv.ini");
    run.rawFiles["/plx/guicfg/kordal/drivers/ModbusRTU"] = kordal_test::ToCp866(Fixture("ModbusRTU"));
    run.rawFiles["/plx/guicfg/kordal/drivers/NoUSOIEC"] = kordal_test::ToCp866(Fixture("NoUSOIEC"));
    if (!kordalIni.empty()) run.files[kKordalIni] = kordalIni;
    return run;
}

// The same request sent as a POST body.
inline kordal_test::CgiRun Post(const std::string& cgi, const std::string& body, const std::string& kordalIni)
{
    kordal_test::CgiRun run = Request(cgi, "", kordalIni);
    run.method = "POST";
    run.body = body;
    return run;
}

// kordal.ini after the run, decoded.
inline std::string KordalAfter(const kordal_test::CgiResult& r)
{
    return r.Utf8(kKordalIni);
}

// A page ran to its end: no signal, no time-out, exit status 0.
inline ::testing::AssertionResult RanCleanly(const kordal_test::CgiResult& r)
{
    if (r.timedOut) return ::testing::AssertionFailure() << "timed out";
    if (r.signal) return ::testing::AssertionFailure() << "killed by signal " << r.signal << "\n" << r.err;
    if (r.exitCode != 0) return ::testing::AssertionFailure() << "exit status " << r.exitCode << "\n" << r.err;
    return ::testing::AssertionSuccess();
}

// kordal.ini as a loop of two links: the file is there but cannot be read.
inline kordal_test::CgiRun WithUnreadableKordalIni(kordal_test::CgiRun run)
{
    run.files.erase(kKordalIni);
    return kordal_test::AfterSetup(run,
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

}  // namespace uso_test
