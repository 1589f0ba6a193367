/*
 * Turns one finished sandbox run of a CGI into a list of fault lines for the sweep, one line per
 * fault. Faults looks at how the run ended, then the shape and content of the response, then every
 * staged and every new file, then kordal.ini against the change the request allows, then the links
 * made. It reads only the Program flags, the Request and the CgiResult, and keeps no state between
 * calls, so runs can be checked in any order. The helpers above it decide whether an answer is a
 * refusal and judge a csd.cgi save, and Shown makes values fit for the messages.
 */
#include "SweepChecks.h"

#include "AttackValues.h"
#include "Configurations.h"
#include "HtmlScan.h"
#include "RefusedChange.h"

namespace robustness {

namespace {

// Used both on the response and on a changed kordal.ini; either marker anywhere in the text
// counts.
bool HoldsOutsideText(const std::string& text)
{
    return text.find(kOutsideMarker) != std::string::npos || text.find(kPasswdMarker) != std::string::npos;
}

// A text shorter than the prefix compares unequal, so it never counts as starting with it; an
// empty prefix matches any text.
bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A change that stored nothing answers with an error status and a plain
// text, never with the page.
bool Refused(const std::string& out)
{
    // Only the head at the very start of the output counts, so refusal words further down a page
    // do not make it refused.
    return StartsWith(out, kordal_test::RefusedHead(kordal_test::kFailed)) ||
           StartsWith(out, kordal_test::RefusedHead(kordal_test::kBusy));
}

// A csd.cgi save that stored nothing answers refused; one that answered
// without the status must have stored the channel, and only that.
void CheckCsdSave(bool refused, const std::string& before, const std::string* after, std::vector<std::string>& faults)
{
    // The checks stop at the first that applies: a removed file is reported alone, and
    // CsdSectionKept runs only when the status and the change agree, for example when the answer
    // was not refused and the file changed.
    if (!after)
        faults.push_back("removed " + std::string(kVkrconfIni));
    else if (refused && *after != before)
        faults.push_back("a save answered as refused changed vkrconf.ini");
    else if (!refused && *after == before)
        faults.push_back("a save answered as stored left vkrconf.ini as it was");
    else if (::testing::AssertionResult kept = CsdSectionKept(before, *after); !kept)
        faults.push_back("vkrconf.ini: " + std::string(kept.message()));
}

}  // namespace

std::string Shown(const std::string& value)
{
    std::string out;
    // Only the first 80 bytes are shown. NUL, line feed and carriage return become escapes, so a
    // fault stays on one line. Every other byte is copied as it is.
    for (char c : value.substr(0, 80)) {
        if (c == '\0')
            out += "\\0";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    // A 200-byte value shows 80 bytes and then "... (200 bytes)". A value of exactly 80 bytes gets
    // no suffix.
    if (value.size() > 80) out += "... (" + std::to_string(value.size()) + " bytes)";
    return out;
}

std::vector<std::string> Faults(const Program& program, const Request& request, const kordal_test::CgiResult& r)
{
    // The run itself.
    std::vector<std::string> faults;
    // Only one of these is reported: a timed-out run is not also judged by its signal or its exit
    // status.
    if (r.timedOut)
        faults.push_back("did not end within " + std::to_string(request.run.timeoutMs) + " ms");
    else if (r.signal)
        faults.push_back("killed by signal " + std::to_string(r.signal) + ": " + r.err.substr(0, 500));
    // The console CGIs end a request they refuse with the status 255.
    else if (r.exitCode != 0 && !(program.console && r.exitCode == 255))
        faults.push_back("exit status " + std::to_string(r.exitCode));

    // A run that timed out or was killed may have stopped anywhere, so the silence, header and
    // csd.cgi save checks apply only to a run that ended.
    const bool ended = !r.timedOut && !r.signal;
    const bool csdSave = program.ownFrame && request.change == Change::CsdSection;
    // A request that may change nothing never counts as refused, so a refusal head from a
    // read-only page still fails the header check.
    const bool refused = request.change != Change::None && Refused(r.out);
    if (program.html) {
        const std::string header = "pragma: no-cache\n";
        // A silent request must produce empty output. Any other answer that is not a refusal must
        // start with the header, byte for byte. The markup scan below runs even on runs that did
        // not end.
        if (ended && request.silent && !r.out.empty())
            faults.push_back("answered a request it should answer with nothing: " + Shown(r.out));
        else if (ended && !request.silent && !refused && r.out.compare(0, header.size(), header) != 0)
            faults.push_back("the response lacks the page's HTTP header: " + Shown(r.out));
        for (const std::string& found : InjectedMarkup(r.out)) faults.push_back("injected markup: " + found);
    }
    if (HoldsOutsideText(r.out)) faults.push_back("the response shows text of a file outside the configuration");

    // Files: every staged one as it was (kordal.ini as its page may change
    // it), nothing new.
    const std::map<std::string, std::string>& staged = request.run.rawFiles;
    for (const auto& file : staged) {
        // kordal.ini is judged on its own further down, and device nodes are not compared.
        if (file.first == kKordalIni || StartsWith(file.first, "/dev/")) continue;
        auto after = r.files.find(file.first);
        // An ended csd.cgi save may rewrite vkrconf.ini, so CheckCsdSave judges it. A save that
        // timed out or was killed falls through to the byte comparison below.
        if (csdSave && ended && file.first == kVkrconfIni) {
            CheckCsdSave(refused, file.second, after == r.files.end() ? nullptr : &after->second, faults);
            continue;
        }
        if (after == r.files.end())
            faults.push_back("removed " + file.first);
        else if (after->second != file.second)
            faults.push_back("changed " + file.first);
    }
    for (const auto& file : r.files) {
        // Any file that was not staged is a fault, except the console shared-memory file of a
        // console program.
        if (staged.count(file.first) || (program.console && file.first == kConsoleShm)) continue;
        faults.push_back("wrote " + file.first + ": " + Shown(file.second));
    }
    if (r.files.count(kKordalIni)) {
        const std::string& after = r.files.at(kKordalIni);
        // ConfigurationKept still runs after this, so a refused change that also breaks the
        // configuration gives two lines.
        if (refused && after != staged.at(kKordalIni))
            faults.push_back("a change answered as refused changed kordal.ini");
        if (after != staged.at(kKordalIni) && HoldsOutsideText(after))
            faults.push_back("kordal.ini took text of a file outside the configuration");
        ::testing::AssertionResult kept = ConfigurationKept(request.change, staged.at(kKordalIni), after);
        if (!kept) faults.push_back("kordal.ini: " + std::string(kept.message()));
    } else {
        faults.push_back("removed " + std::string(kKordalIni));
    }

    // Links: only the tree and the general options form make them, one per
    // description file of the drivers directory, named without "/" and
    // pointing at that file.
    for (const auto& link : r.links) {
        // The search for '/' starts just past the drivers prefix, so a name that goes into a
        // subdirectory of it counts as outside.
        const bool inDrivers =
            StartsWith(link.first, kDriversDir) && link.first.find('/', sizeof kDriversDir - 1) == std::string::npos;
        // A link is a fault unless the program makes links, and the link lies in the drivers
        // directory and points at a staged file there.
        if (!program.makesLinks || !inDrivers || !StartsWith(link.second, kDriversDir) || !staged.count(link.second))
            faults.push_back("made the link " + link.first + " -> " + link.second);
    }
    return faults;
}

}  // namespace robustness
