// The INI model: the input is a CP866 file. It is loaded, the model checked
// against the file grammar's promises, saved to a second file and loaded
// again: the reloaded model is the first one without empty values (and the
// keys and sections they leave empty). The whole input is also stored,
// read as UTF-8, as one value: it comes back with line breaks as blanks,
// characters CP866 lacks (and bytes that are not UTF-8) as "?", and cut at
// its first ":" like any comment.
#include <iconv.h>

#include <cstdio>
#include <set>
#include <string>

#include "CPelmar.h"
#define KORDAL_FUZZ_NO_FSYNC
#include "FuzzSupport.h"

using Pelmar::CPelmar;
using Pelmar::SECTIONS;

namespace {

const char kSection[] = "[fuzz value]";
const char kKey[] = "value";

void CheckLoaded(const SECTIONS& sections)
{
    for (const auto& s : sections) {
        const std::string& name = s.first;
        FUZZ_CHECK(name.empty() || (name.size() >= 2 && name.front() == '[' && name.back() == ']'),
                   "a section name that is no section line");
        FUZZ_CHECK(!s.second.empty(), "a loaded section without keys");
        for (const auto& k : s.second) {
            FUZZ_CHECK(!k.first.empty() && k.first.find('=') == std::string::npos, "a key empty or with \"=\"");
            FUZZ_CHECK(!k.second.empty(), "a loaded key without values");
            std::set<std::string> seen;
            for (const std::string& v : k.second) {
                FUZZ_CHECK(seen.insert(v).second, "a key holds one value twice");
                for (const std::string* t : {&name, &k.first, &v})
                    FUZZ_CHECK(t->find_first_of(":\r\n") == std::string::npos, "a text holds \":\", CR or LF");
            }
        }
    }
}

// The model as a save and a load give it back: empty values are not written.
SECTIONS WithoutEmptyValues(const SECTIONS& sections)
{
    SECTIONS result;
    for (const auto& s : sections) {
        for (const auto& k : s.second) {
            for (const std::string& v : k.second)
                if (!v.empty()) result[s.first][k.first].push_back(v);
        }
    }
    return result;
}

// One UTF-8 character written in CP866 and read back; "?" when CP866 lacks it.
std::string ThroughCp866(const char* p, size_t n)
{
    static iconv_t to = iconv_open("CP866", "UTF-8");
    static iconv_t from = iconv_open("UTF-8", "CP866");
    FUZZ_CHECK(to != reinterpret_cast<iconv_t>(-1) && from != reinterpret_cast<iconv_t>(-1), "no CP866 in iconv");
    char byte = 0, utf8[8];
    char* in = const_cast<char*>(p);
    char* out = &byte;
    size_t inLeft = n, outLeft = 1;
    iconv(to, nullptr, nullptr, nullptr, nullptr);
    if (iconv(to, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1) || outLeft != 0) return "?";
    in = &byte;
    out = utf8;
    inLeft = 1;
    outLeft = sizeof utf8;
    iconv(from, nullptr, nullptr, nullptr, nullptr);
    if (iconv(from, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) return "?";
    return std::string(utf8, sizeof utf8 - outLeft);
}

// Length of the well-formed UTF-8 character at p, 0 when there is none.
size_t Utf8Length(const unsigned char* p, size_t left)
{
    unsigned c = p[0];
    size_t n = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (n == 0 || left < n) return 0;
    for (size_t i = 1; i < n; ++i)
        if ((p[i] & 0xC0) != 0x80) return 0;
    if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] > 0x9F) || (c == 0xF0 && p[1] < 0x90) ||
        (c == 0xF4 && p[1] > 0x8F))
        return 0;
    return n;
}

// A value as it comes back from a save and a load: written up to its first
// NUL byte.
std::string AsReloaded(const std::string& whole)
{
    const std::string value = whole.substr(0, whole.find('\0'));
    std::string text;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(value.data());
    for (size_t i = 0; i < value.size();) {
        if (value[i] == '\n' || value[i] == '\r') {
            text += ' ';
            ++i;
            continue;
        }
        size_t n = Utf8Length(p + i, value.size() - i);
        if (n == 0) {
            text += '?';
            ++i;
            continue;
        }
        text += n == 1 ? value.substr(i, 1) : ThroughCp866(value.data() + i, n);
        i += n;
    }
    size_t colon = text.find(':');
    if (colon != std::string::npos) {
        while (colon > 0 && (text[colon - 1] == ' ' || text[colon - 1] == '\t')) --colon;
        text.resize(colon);
    }
    return text;
}

// On a failed round trip: what differs, with bytes shown as escapes.
void PrintDifference(const SECTIONS& got, const SECTIONS& want)
{
    auto show = [](const std::string& text) {
        std::string out;
        for (unsigned char c : text) {
            char buf[8] = {static_cast<char>(c), 0};
            if (c < 0x20 || c >= 0x7f || c == '\\') std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
        return out;
    };
    auto print = [&](const char* label, const SECTIONS& model, const SECTIONS& other) {
        for (const auto& s : model) {
            auto o = other.find(s.first);
            if (o != other.end() && o->second == s.second) continue;
            std::fprintf(stderr, "%s section \"%s\"\n", label, show(s.first).c_str());
            for (const auto& k : s.second)
                for (const std::string& v : k.second)
                    std::fprintf(stderr, "    \"%s\" = \"%s\"\n", show(k.first).c_str(), show(v).c_str());
        }
    };
    print("reloaded", got, want);
    print("expected", want, got);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string dir = fuzz::WorkDir();
    const std::string input = dir + "/input.ini", saved = dir + "/saved.ini";
    fuzz::WriteFile(input, data, size);

    CPelmar first(input);
    FUZZ_CHECK(first.Load() == 0, "Load of a readable file failed");
    CheckLoaded(first.sections);
    SECTIONS expected = WithoutEmptyValues(first.sections);

    const std::string value(reinterpret_cast<const char*>(data), size);
    first.SetValue(kSection, kKey, value);
    const std::string back = AsReloaded(value);
    expected[kSection].erase(kKey);
    if (expected[kSection].empty()) expected.erase(kSection);
    if (!value.empty()) expected[kSection][kKey].push_back(back);  // written, though it may read back empty

    CPelmar writer(saved);
    writer.sections = first.sections;
    FUZZ_CHECK(writer.Save() == 0, "Save failed");

    CPelmar second(saved);
    FUZZ_CHECK(second.Load() == 0, "Load of the saved file failed");
    if (second.sections != expected) PrintDifference(second.sections, expected);
    FUZZ_CHECK(second.sections == expected, "the saved model does not load back the same");

    return 0;
}
