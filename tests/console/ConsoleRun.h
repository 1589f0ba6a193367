// Running the console CGIs in the sandbox, alone or as a sequence of
// requests that share one IPC namespace and one /tmp.
#pragma once

#include <string>
#include <vector>

#include "Sandbox.h"

namespace console_test {

// The response header line and the empty line.
extern const std::string kHeader;

// Whole expected outputs: success with a payload, failure, header alone.
std::string Ok(const std::string& payload = "");
std::string Failed();
std::string HeaderOnly();

// Contents of /dev/vcsa<N>: rows, columns, cursor x, cursor y, then the cells.
std::string Vcsa(int rows, int cols, int x, int y, const std::string& cells);
// rows * cols cells (character, attribute) filled from text, then blanks.
std::string TextCells(int rows, int cols, const std::string& text, unsigned char attribute = 0x07);
// Pseudo-random cells, hard to compress.
std::string RandomCells(int rows, int cols, unsigned seed);

// One step of a sequence: a request to an installed console CGI, or a shell
// command line.
struct Step {
    std::string cgi;    // file name below console/, e.g. "getBuffer.cgi"
    std::string query;  // QUERY_STRING
    bool unsetQuery = false;
    std::string shell;  // when set, run this instead of a CGI; its output is kept
};

struct Reply {
    int exitCode = -1;
    std::string out;
};

struct Sequence {
    std::vector<Reply> replies;     // one per step
    kordal_test::CgiResult result;  // the whole run (files under /tmp and /plx, stderr)
};

Step Cgi(const std::string& cgi, const std::string& query);
Step Shell(const std::string& command);

// Runs the steps in order in one sandbox run; run supplies the files, binds
// and devices (its cgi, args and query are replaced).
Sequence RunSteps(const std::vector<Step>& steps, kordal_test::CgiRun run = {});

// One console CGI alone in a fresh sandbox.
kordal_test::CgiResult RunConsole(const std::string& cgi, const std::string& query, kordal_test::CgiRun run = {});

}  // namespace console_test
