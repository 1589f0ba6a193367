#pragma once
// Shared pieces of the tag pages' end-to-end tests: the driver description
// DRV(P) as its per-driver file, olddrv.ini and kordal.ini of this directory.
#include <gtest/gtest.h>

#include <string>

#include "Sandbox.h"

namespace tags_test {

const char kTrend[] = "Kordal/Trend/Trend.cgi";
const char kAttach[] = "Kordal/Attach/Attach.cgi";
const char kEditTags[] = "Kordal/Trend/editTags.cgi";
const char kAddTag[] = "Kordal/Trend/addTag.cgi";

inline std::string Fixture(const std::string& name)
{
    return kordal_test::ReadFile(std::string(KORDAL_TEST_DIR) + "/fixtures/" + name);
}

// A GET request with every fixture in place; the description of DRV(P) is the
// per-driver file "DRVP" (CP866, as the link the tree keeps reads).
inline kordal_test::CgiRun Request(const std::string& cgi, const std::string& query)
{
    kordal_test::CgiRun run;
    run.cgi = cgi;
    run.query = query;
    run.files["/plx/settings/kordal.ini"] = Fixture("kordal.ini");
    run.files["/plx/settings/olddrv.ini"] = Fixture("olddrv.ini");
    run.rawFiles["/plx/guicfg/kordal/drivers/DRVP"] = kordal_test::ToCp866(Fixture("drv.ini"));
    return run;
}

using kordal_test::AfterSetup;

inline ::testing::AssertionResult RanCleanly(const kordal_test::CgiResult& r)
{
    if (r.timedOut) return ::testing::AssertionFailure() << "timed out";
    if (r.signal) return ::testing::AssertionFailure() << "killed by signal " << r.signal << "\n" << r.err;
    if (r.exitCode != 0) return ::testing::AssertionFailure() << "exit status " << r.exitCode << "\n" << r.err;
    return ::testing::AssertionSuccess();
}

// The response after the frame (the HTTP header and the HTML head).
inline std::string Body(const kordal_test::CgiResult& r)
{
    const std::string end = "</head>\n";
    const size_t at = r.out.find(end);
    return at == std::string::npos ? std::string() : r.out.substr(at + end.size());
}

// The text between the first from and the next to after it ("" when missing).
inline std::string Between(const std::string& text, const std::string& from, const std::string& to)
{
    const size_t start = text.find(from);
    if (start == std::string::npos) return std::string();
    const size_t end = text.find(to, start + from.size());
    if (end == std::string::npos) return std::string();
    return text.substr(start + from.size(), end - start - from.size());
}

inline size_t Count(const std::string& text, const std::string& piece)
{
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++n;
    return n;
}

}  // namespace tags_test
