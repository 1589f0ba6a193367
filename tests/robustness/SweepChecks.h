#pragma once
// What the sweep checks of one run of a CGI.
#include <string>
#include <vector>

#include "IniCheck.h"
#include "Sandbox.h"
#include "SweepTable.h"

namespace robustness {

struct Request {
    std::string label;  // which value
    std::string value;  // the value as sent (decoded)
    kordal_test::CgiRun run;
    Change change;        // what the request may do to kordal.ini
    bool silent = false;  // answered with nothing at all (csd.cgi's unknown modes)
};

// Every fault of one run, one line each: it did not end in time, ended by a
// signal or with a failure status; an HTML page lacks its header or shows
// injected markup; the response or kordal.ini shows text of a file outside
// the configuration; a staged file changed or went, a file or a link
// appeared that the program does not make; kordal.ini shows more than the
// request's change (ConfigurationKept). A change answered with an error
// status and a plain text must leave every file as it was; a csd.cgi save
// answered without it must have stored one channel (CsdSectionKept).
std::vector<std::string> Faults(const Program& program, const Request& request, const kordal_test::CgiResult& r);

// A value fit for a message: control bytes shown, long texts shortened.
std::string Shown(const std::string& value);

}  // namespace robustness
