// kordal.ini values addressed by the text they begin with, argument lists of
// parameter signatures, and the activators of tag entries.
#include "CPelmar.h"

#include "Regexp.h"
#include "StartsWith.h"

namespace Pelmar {

namespace {

// Returns the first value in list order that begins with prefix, or end() when none does.
std::list<std::string>::iterator FindPrefixed(std::list<std::string>& values, const std::string& prefix)
{
    for (std::list<std::string>::iterator v = values.begin(); v != values.end(); ++v)
        if (StartsWith(*v, prefix)) return v;
    return values.end();
}

const size_t ARGUMENT_MAX = 255;  // longest argument piece

}  // namespace

// operator[] creates a missing section and key; the first value beginning with prefix is
// overwritten, otherwise value is appended. Always returns 0.
int CPelmar::SetValueKorDalIni(std::string section, std::string key, std::string prefix, std::string value)
{
    std::list<std::string>& values = sections[section][key];
    std::list<std::string>::iterator v = FindPrefixed(values, prefix);
    if (v != values.end())
        *v = std::move(value);
    else
        values.push_back(std::move(value));
    return 0;
}

// Returns 255 when the section or key is missing, creating neither; otherwise returns 0, and value
// is left untouched when no value begins with prefix.
int CPelmar::GetValueKorDalIni(std::string section, std::string key, std::string prefix, std::string& value)
{
    SECTIONS::iterator s = sections.find(section);
    if (s == sections.end()) return 255;
    KEYS::iterator k = s->second.find(key);
    if (k == s->second.end()) return 255;
    std::list<std::string>::iterator v = FindPrefixed(k->second, prefix);
    if (v != k->second.end()) value = *v;
    return 0;
}

// Always returns 0. A key whose list ends up empty is erased, then a section left with no keys,
// even when no value matched prefix.
int CPelmar::RemoveValueKorDalIni(std::string section, std::string key, std::string prefix)
{
    SECTIONS::iterator s = sections.find(section);
    if (s == sections.end()) return 0;
    KEYS::iterator k = s->second.find(key);
    if (k == s->second.end()) return 0;
    std::list<std::string>::iterator v = FindPrefixed(k->second, prefix);
    if (v != k->second.end()) k->second.erase(v);
    if (k->second.empty()) s->second.erase(k);
    if (s->second.empty()) sections.erase(s);
    return 0;
}

// The pieces between the first "(" and the first ")" after it, split at ","
// as they stand. A piece longer than 255 bytes ends the splitting: its
// first 255 bytes are the last piece.
int CPelmar::GetArgumentValuesKorDalIni(const std::string& text, std::vector<std::string>& values)
{
    std::string::size_type open = text.find('(');
    if (open == std::string::npos) return -1;
    std::string::size_type close = text.find(')', open + 1);
    if (close == std::string::npos) return -1;
    // Pieces are appended to values, which is not cleared first. For "f(a,b)": open is 1 and close
    // is 5, giving pieces "a" and "b"; "f()" gives one empty piece.
    std::string::size_type pos = open + 1;
    for (;;) {
        std::string::size_type comma = text.find(',', pos);
        std::string::size_type end = comma < close ? comma : close;
        if (end - pos > ARGUMENT_MAX) {
            values.push_back(text.substr(pos, ARGUMENT_MAX));
            break;
        }
        values.push_back(text.substr(pos, end - pos));
        if (end == close) break;
        pos = end + 1;
    }
    return 0;
}

int CPelmar::GetActivatorsKorDalIni(const std::string& text, std::string& sch, std::string& per, std::string& dep,
                                    std::string& var)
{
    // Each match adds its value and ";" to the field its name picks, so "sch=<a>,sch=b,dep=c"
    // gives sch "a;b" and dep "c"; the final loop drops the last ";". A value stops at a
    // backslash, "+", "," or ">".
    static const CRegexpT<char> activator("(var|per|sch|dep)=<{0,1}([^\\\\+,>]+)");
    sch.clear();
    per.clear();
    dep.clear();
    var.clear();
    int start = 0;
    for (;;) {
        MatchResultT m = activator.Match(text, start);
        // A match that ends at start would be found again on every pass, so it ends the loop.
        if (!m.IsMatched() || m.GetEnd() <= start) break;
        std::string name = m.Group(text, 1);
        std::string& out = name == "sch" ? sch : name == "per" ? per : name == "dep" ? dep : var;
        out += m.Group(text, 2);
        out += ';';
        start = m.GetEnd();
    }
    for (std::string* out : {&sch, &per, &dep, &var})
        if (!out->empty()) out->pop_back();
    return 0;
}

void CPelmar::ClearModules()
{
    // Erases each section whose name contains "MODULE", case-sensitively; erase returns the next
    // iterator, so s stays valid.
    for (SECTIONS::iterator s = sections.begin(); s != sections.end();) {
        if (s->first.find("MODULE") != std::string::npos)
            s = sections.erase(s);
        else
            ++s;
    }
}

}  // namespace Pelmar
