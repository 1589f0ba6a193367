#pragma once
// The answer of a request that was not served: an error status, a one-line
// reason as plain text that no cache keeps, and the same line on standard
// error for the server's log.
#include <errno.h>

#include <cstdio>
#include <string>

// status is the status line, such as "503 Service Unavailable".
inline void AnswerPlain(const std::string& status, const std::string& reason)
{
    std::printf("Status: %s\nCache-Control: no-store\nContent-type: text/plain; charset=UTF-8\n\n%s\n", status.c_str(),
                reason.c_str());
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, reason.c_str());
}
