// A page with the faults the sweep looks for, one per request
// (?fault=<name>&value=<text>), to show that the sweep's checks see each of
// them through the sandbox. Not part of the system.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

const char kKordalIni[] = "/plx/settings/kordal.ini";
const char kVkrconfIni[] = "/plx/settings/vkrconf.ini";

// Turns each %XY into the byte with that hex value and copies every other character as it is, '+'
// included; a '%' with fewer than two characters after it is kept, so a trailing "%4" stays "%4".
std::string Decode(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Returns the decoded value of the first pair that starts with name and '=', so "fault" does not
// match a "faultx=" pair; an absent name gives an empty string, which matches no fault and yields
// the plain page.
std::string Param(const std::string& query, const std::string& name)
{
    std::istringstream in(query);
    std::string pair;
    while (std::getline(in, pair, '&'))
        if (pair.compare(0, name.size() + 1, name + "=") == 0) return Decode(pair.substr(name.size() + 1));
    return "";
}

// Reads the whole file as bytes; a file that cannot be opened reads as empty.
std::string Read(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the whole file; the appending faults read it first and write back the old text plus the
// new line.
void Write(const char* path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

int main()
{
    const char* env = std::getenv("QUERY_STRING");
    const std::string query = env ? env : "";
    const std::string fault = Param(query, "fault");
    const std::string value = Param(query, "value");

    // Ends with no output at all, not even a header line.
    if (fault == "noheader") return 0;
    // A change refused with an error status, writing value to vkrconf.ini
    // (or kordal.ini) all the same.
    if (fault == "refused" || fault == "refusedini") {
        std::printf(
            "Status: 500 Internal Server Error\nCache-Control: no-store\nContent-type: text/plain; "
            "charset=UTF-8\n\nrefused\n");
        // "refused" writes to vkrconf.ini, "refusedini" to kordal.ini; an empty value writes
        // nothing.
        const char* path = fault == "refused" ? kVkrconfIni : kKordalIni;
        if (!value.empty()) Write(path, Read(path) + value + "\n");
        return 0;
    }
    std::printf("pragma: no-cache\nContent-type: text/html\n\n<HTML><body>");
    if (fault == "appendcsd") Write(kVkrconfIni, Read(kVkrconfIni) + value + "\n");
    if (fault == "reflect") std::printf("<input value=\"%s\">", value.c_str());
    if (fault == "read") std::printf("<p>%s</p>", Read(value.c_str()).c_str());
    // Flushes first so the header already printed reaches standard output before SIGABRT ends the
    // program.
    if (fault == "crash") {
        std::fflush(stdout);
        std::abort();
    }
    // Only a signal from outside ends this loop.
    if (fault == "hang")
        for (;;) pause();
    if (fault == "write") Write("/tmp/left-behind", "x");
    if (fault == "link") (void)symlink("/plx/settings/kordal.ini", "/tmp/evil-link");
    if (fault == "status") return 3;
    if (fault == "drop") {
        // Loses the section named by value with its keys.
        std::istringstream in(Read(kKordalIni));
        std::string line, kept;
        bool skip = false;
        while (std::getline(in, line)) {
            // skip turns on at a header line equal to the whole of value, such as "[General
            // Options]", and off at the next header, so lines before the first header are always
            // kept.
            if (!line.empty() && line[0] == '[') skip = line == value;
            if (!skip) kept += line + "\n";
        }
        Write(kKordalIni, kept);
    }
    if (fault == "append") Write(kKordalIni, Read(kKordalIni) + value + "\n");
    std::printf("</body></html>");
    return 0;
}
