#pragma once
// The table of the attack sweep: every installed CGI with every request
// parameter it reads, each attacked from a realistic request to it.
#include <string>
#include <utility>
#include <vector>

#include "IniCheck.h"

namespace robustness {

typedef std::vector<std::pair<std::string, std::string> > Params;

struct Program {
    std::string cgi;       // below the staged install
    bool html;             // answers with an HTML page
    bool post;             // reads a POST body (through Init) as well as the query string
    bool makesLinks;       // creates the per-driver links in the drivers directory
    bool console;          // a web console CGI (consoles under /dev, the selector file in /tmp)
};

struct SweepCase {
    std::string name;      // test name: program, request, parameter
    const Program* program;
    Params base;           // the realistic request the attack starts from
    std::string param;     // the parameter attacked; "" for the whole query string
    Change change;         // what the base request does to kordal.ini
    // Further whole queries (label, query): huge counts of a repeated parameter.
    std::vector<std::pair<std::string, std::string> > extra;
};

const std::vector<SweepCase>& SweepCases();

}  // namespace robustness
