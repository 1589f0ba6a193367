/*
 * Builds the expected CGI outputs and fake /dev/vcsa contents for the console tests, and runs the
 * console CGIs in the sandbox through kordal_test::RunCgi. RunSteps turns a list of steps into one
 * /bin/sh script. Each step's stdout and exit status go to files under /tmp/steps, which are read
 * back from the run's files into one Reply per step. RunConsole runs a single CGI with its query
 * directly.
 */
#include "ConsoleRun.h"

#include <cstdlib>
#include <random>

namespace console_test {

const std::string kHeader = "Content-Type: multipart\n\n";

std::string Ok(const std::string& payload)
{
    // A zero byte after the header marks success; Failed puts byte 1 there instead. For example,
    // Ok("ab") is kHeader followed by the three bytes 0, 'a', 'b'.
    return kHeader + std::string(1, '\0') + payload;
}

std::string Failed()
{
    return kHeader + "\x01";
}

std::string HeaderOnly()
{
    return kHeader;
}

std::string Vcsa(int rows, int cols, int x, int y, const std::string& cells)
{
    std::string data;
    // Each of the four values becomes one char, so Vcsa(1, 4, 3, 0, cells) starts with the bytes
    // 1, 4, 3, 0.
    for (int b : {rows, cols, x, y}) data += static_cast<char>(b);
    return data + cells;
}

std::string TextCells(int rows, int cols, const std::string& text, unsigned char attribute)
{
    std::string cells;
    for (int i = 0; i < rows * cols; ++i) {
        // Each cell is two bytes, character then attribute. Text beyond rows * cols is dropped,
        // and missing text becomes blanks: TextCells(1, 3, "ab") gives 'a',7,'b',7,' ',7.
        cells += i < static_cast<int>(text.size()) ? text[i] : ' ';
        cells += static_cast<char>(attribute);
    }
    return cells;
}

std::string RandomCells(int rows, int cols, unsigned seed)
{
    std::mt19937 gen(seed);
    // The product is taken in size_t, two bytes per cell.
    std::string cells(static_cast<size_t>(rows) * cols * 2, '\0');
    // Only the low 8 bits of each draw are kept, so the same seed always gives the same cells.
    for (char& c : cells) c = static_cast<char>(gen());
    return cells;
}

Step Cgi(const std::string& cgi, const std::string& query)
{
    Step step;
    step.cgi = cgi;
    step.query = query;
    return step;
}

Step Shell(const std::string& command)
{
    Step step;
    step.shell = command;
    return step;
}

namespace {

const char kStepDir[] = "/tmp/steps";

}  // namespace

Sequence RunSteps(const std::vector<Step>& steps, kordal_test::CgiRun run)
{
    // Queries travel in variables Q<i>, so that no quoting can change them.
    std::string script = std::string("mkdir ") + kStepDir + " || exit 97\n";
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        const std::string n = std::to_string(i);
        const std::string out = std::string(kStepDir) + "/out" + n;
        const std::string rc = std::string(kStepDir) + "/rc" + n;
        std::string command;
        // A non-empty shell command takes precedence over cgi and query.
        if (!step.shell.empty()) {
            command = "( " + step.shell + " )";
        } else {
            const std::string program =
                kordal_test::ShellLauncher() + "'" + KORDAL_STAGE_DIR + "/console/" + step.cgi + "'";
            if (step.unsetQuery) {
                // The unset happens in a subshell, so only this step's CGI runs without
                // QUERY_STRING.
                command = "( unset QUERY_STRING; exec " + program + " )";
            } else {
                // run is a copy, so the Q<i> variables reach only this sandbox run.
                run.env["Q" + n] = step.query;
                command = "QUERY_STRING=\"$Q" + n + "\" " + program;
            }
        }
        // The ';' lets every later step run even when this one fails.
        script += command + " > " + out + "; echo $? > " + rc + "\n";
    }
    run.cgi = "/bin/sh";
    run.args = {"-c", script};
    run.query.clear();

    Sequence sequence;
    sequence.result = kordal_test::RunCgi(run);
    EXPECT_EQ(0, sequence.result.exitCode) << sequence.result.err;
    for (size_t i = 0; i < steps.size(); ++i) {
        const std::string n = std::to_string(i);
        Reply reply;
        auto rc = sequence.result.files.find(std::string(kStepDir) + "/rc" + n);
        // Without an rc file the reply keeps exitCode -1.
        if (rc != sequence.result.files.end()) reply.exitCode = std::atoi(rc->second.c_str());
        // operator[] yields an empty out when the step produced no file.
        reply.out = sequence.result.files[std::string(kStepDir) + "/out" + n];
        sequence.replies.push_back(reply);
    }
    return sequence;
}

kordal_test::CgiResult RunConsole(const std::string& cgi, const std::string& query, kordal_test::CgiRun run)
{
    run.cgi = "console/" + cgi;
    run.query = query;
    return kordal_test::RunCgi(run);
}

}  // namespace console_test
