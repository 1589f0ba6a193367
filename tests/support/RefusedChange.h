#pragma once
// The answer of a page that changed nothing: an error status line, a plain
// text with the reason, nothing of the page; the reason also on standard
// error for the server's log.
#include <gtest/gtest.h>

#include <string>

#include "Sandbox.h"

namespace kordal_test {

inline const char kBusy[] = "503 Service Unavailable";
inline const char kFailed[] = "500 Internal Server Error";

// The header lines of that answer with status.
inline std::string RefusedHead(const std::string& status)
{
    return "Status: " + status + "\nCache-Control: no-store\nContent-type: text/plain; charset=UTF-8\n\n";
}

inline ::testing::AssertionResult AnsweredRefused(const CgiResult& r, const std::string& status = kFailed)
{
    const std::string head = RefusedHead(status);
    if (r.timedOut || r.signal || r.exitCode != 0)
        return ::testing::AssertionFailure()
               << "did not end cleanly (exit " << r.exitCode << ", signal " << r.signal << ")\n"
               << r.err;
    if (r.out.compare(0, head.size(), head) != 0) return ::testing::AssertionFailure() << "answered:\n" << r.out;
    const std::string reason = r.out.substr(head.size());
    if (reason.size() < 2 || reason.back() != '\n' || reason.find('<') != std::string::npos ||
        reason.find('\n') != reason.size() - 1)
        return ::testing::AssertionFailure() << "no one-line reason:\n" << r.out;
    if (r.err.find(reason) == std::string::npos)
        return ::testing::AssertionFailure() << "the reason is not on standard error:\n" << r.err;
    return ::testing::AssertionSuccess();
}

}  // namespace kordal_test
