/*
 * Recognises channel sections in kordal.ini by their names, builds those names, lists a model's
 * channel sections and reads a channel's driver from its options section. The regular expressions
 * are built on first use and kept in function statics; the channel pattern is kept once for each
 * set of kinds. Parse and Search first make a cheap text check, so only names that could match
 * reach the regex. Every lookup goes through FindSection, so the model is only read.
 */
#include "ChanelSections.h"

#include <cerrno>
#include <memory>
#include <sys/stat.h>

#include "KordalNumbers.h"
#include "Regexp.h"
#include "StartsWith.h"

namespace Kordal {

namespace {

// The channel section pattern for one set of kinds, built once per set:
// "\[Channel(\d{1,5}) (serial|tcp|udp)\]" with the kinds of the set.
const CRegexpT<char>& ChanelPattern(unsigned mask)
{
    // One slot for each mask value 0 to 7; masking with ANY_KIND keeps the index inside the array.
    // For mask NETWORK (6) the kinds become "tcp|udp", giving "\[Channel(\d{1,5}) (tcp|udp)\]".
    // The public callers reach this only with at least one kind set, so the empty set never gets a
    // pattern.
    static std::unique_ptr<CRegexpT<char>> patterns[ANY_KIND + 1];
    mask &= ANY_KIND;
    if (!patterns[mask]) {
        std::string kinds;
        for (Kind k : {Kind::Serial, Kind::Tcp, Kind::Udp}) {
            if (!InMask(k, mask)) continue;
            if (!kinds.empty()) kinds += "|";
            kinds += KindText(k);
        }
        std::string pattern = "\\[Channel(\\d{1,5}) (" + kinds + ")\\]";
        patterns[mask].reset(new CRegexpT<char>(pattern.c_str()));
    }
    return *patterns[mask];
}

const CRegexpT<char>& OptionsPattern()
{
    static const CRegexpT<char> pattern("\\[Options Channel(\\d{1,5})\\]");
    return pattern;
}

const CRegexpT<char>& OwnedPattern()
{
    // Two capturing groups: group 1 holds N in the "[Channel<N> <kind>]" branch, and group 2 holds
    // N in the options, attach and trend forms. Only one of them is filled by a match.
    static const CRegexpT<char> pattern(
        "\\[(?:Channel(\\d{1,5}) (?:serial|tcp|udp)|(?:Options|(?:Options|Attach|Trend) USO\\d{1,5}) "
        "Channel(\\d{1,5}))\\]");
    return pattern;
}

// Group 1 holds the digits as written and group 2 holds the kind word. The kind word can only be
// one the pattern allowed, so it never maps to None here.
bool TakeMatch(const MatchResultT& m, const std::string& name, std::string& number, Kind& kind)
{
    if (!m.IsMatched()) return false;
    number = m.Group(name, 1);
    kind = KindFromText(m.Group(name, 2));
    return true;
}

}  // namespace

Kind KindFromText(const std::string& text)
{
    if (text == "serial") return Kind::Serial;
    if (text == "tcp") return Kind::Tcp;
    if (text == "udp") return Kind::Udp;
    return Kind::None;
}

std::string KindText(Kind kind)
{
    switch (kind) {
    case Kind::Serial: return "serial";
    case Kind::Tcp: return "tcp";
    case Kind::Udp: return "udp";
    default: return std::string();
    }
}

bool InMask(Kind kind, unsigned mask)
{
    switch (kind) {
    case Kind::Serial: return (mask & SERIAL) != 0;
    case Kind::Tcp: return (mask & TCP) != 0;
    case Kind::Udp: return (mask & UDP) != 0;
    default: return false;
    }
}

unsigned MaskOf(Kind kind)
{
    switch (kind) {
    case Kind::Serial: return SERIAL;
    case Kind::Tcp: return TCP;
    case Kind::Udp: return UDP;
    default: return 0;
    }
}

std::string ChanelSectionName(const std::string& number, Kind kind)
{
    return "[Channel" + number + " " + KindText(kind) + "]";
}

std::string OptionsSectionName(const std::string& number)
{
    return "[Options Channel" + number + "]";
}

// Most sections of a large configuration are device and tag list sections:
// a look for the text every match starts with spares them the regex.
bool ParseChanelSection(const std::string& name, unsigned mask, std::string& number, Kind& kind)
{
    // An empty mask returns false before any pattern is built. Names without the "[Channel" prefix
    // also return false, and they are most of the sections.
    if (!(mask & ANY_KIND) || !StartsWith(name, "[Channel")) return false;
    return TakeMatch(ChanelPattern(mask).MatchExact(name), name, number, kind);
}

bool SearchChanelSection(const std::string& name, unsigned mask, std::string& number, Kind& kind)
{
    // The substring test mirrors the search: the regex runs only when the prefix text occurs
    // somewhere in the name.
    if (!(mask & ANY_KIND) || name.find("[Channel") == std::string::npos) return false;
    return TakeMatch(ChanelPattern(mask).Match(name), name, number, kind);
}

bool ParseOptionsSection(const std::string& name, std::string& number)
{
    if (!StartsWith(name, "[Options Channel")) return false;
    MatchResultT m = OptionsPattern().MatchExact(name);
    if (!m.IsMatched()) return false;
    number = m.Group(name, 1);
    return true;
}

bool IsChanelOwnedSection(const std::string& name)
{
    return OwnedPattern().MatchExact(name).IsMatched();
}

bool ParseChanelOwnedSection(const std::string& name, std::string& number)
{
    MatchResultT m = OwnedPattern().MatchExact(name);
    if (!m.IsMatched()) return false;
    number = m.Group(name, 1);
    // An empty group 1 means the other branch matched. For "[Trend USO3 Channel12]", for example,
    // N comes from group 2 as "12".
    if (number.empty()) number = m.Group(name, 2);
    return true;
}

std::vector<ChanelSection> ChanelSections(const SECTIONS& sections, unsigned mask)
{
    std::vector<ChanelSection> result;
    for (SECTIONS::const_iterator it = sections.begin(); it != sections.end(); ++it) {
        ChanelSection s;
        // Names that fail the whole-name match are skipped, so section order is the order of the
        // model's map. The pointers address the model's own entries.
        if (!ParseChanelSection(it->first, mask, s.number, s.kind)) continue;
        s.name = &it->first;
        s.keys = &it->second;
        result.push_back(s);
    }
    return result;
}

std::string DriverKey(const std::string& typeUSO, const std::string& typeProtocol)
{
    return typeUSO + ";" + typeProtocol;
}

bool ChanelDriverKey(const SECTIONS& sections, const std::string& number, std::string& key)
{
    // The options section is found by the number as written, so "007" and "7" name different
    // sections.
    const KEYS* options = FindSection(sections, OptionsSectionName(number));
    if (!HasValue(options, "type_USO") || !HasValue(options, "type_protocol")) return false;
    key = DriverKey(FirstValue(options, "type_USO"), FirstValue(options, "type_protocol"));
    return true;
}

bool ChanelDriverKeyLoose(const SECTIONS& sections, const std::string& number, std::string& key)
{
    const KEYS* options = FindSection(sections, OptionsSectionName(number));
    if (!options) return false;
    key = DriverKey(FirstValue(options, "type_USO"), FirstValue(options, "type_protocol"));
    return true;
}

}  // namespace Kordal
