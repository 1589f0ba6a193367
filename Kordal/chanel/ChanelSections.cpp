/*
 * Recognises and reads the channel sections of a loaded configuration model, builds section names,
 * reads port values and compares ports. Lookups use find only, and the regex patterns are compiled
 * on first use and then kept in function-local statics. A section's first values are read into a
 * Port, whose kind decides which fields SamePort, PortId and PortRunTogether look at. Only
 * LoadForChange, which loads the model, and SetChanelCount, which sets quan_channels, change a
 * model.
 */
#include "ChanelSections.h"

#include <cerrno>
#include <memory>
#include <sys/stat.h>

#include "KordalNumbers.h"
#include "Regexp.h"

namespace Chanel {

namespace {

// The channel section pattern for one set of kinds, built once per set:
// "\[Channel(\d{1,5}) (serial|tcp|udp)\]" with the kinds of the set.
const CRegexpT<char>& ChanelPattern(unsigned mask)
{
    // There is one slot per mask value 0 to 7, and the mask is cut to the three kind bits, so any
    // unsigned value indexes in range. For example, mask 6 (TCP|UDP) builds "\[Channel(\d{1,5})
    // (tcp|udp)\]" once.
    static std::unique_ptr<CRegexpT<char> > patterns[ANY_KIND + 1];
    mask &= ANY_KIND;
    if (!patterns[mask]) {
        std::string kinds;
        for (Kind k : {Kind::Serial, Kind::Tcp, Kind::Udp}) {
            if (!InMask(k, mask)) continue;
            // The kinds always appear in the order serial, tcp, udp, with "|" before every kind
            // but the first.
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
    static const CRegexpT<char> pattern(
        "\\[(?:Channel\\d{1,5} (?:serial|tcp|udp)|Options Channel\\d{1,5}|"
        "(?:Options|Attach|Trend) USO\\d{1,5} Channel\\d{1,5})\\]");
    return pattern;
}

bool TakeMatch(const MatchResultT& m, const std::string& name, std::string& number, Kind& kind)
{
    if (!m.IsMatched()) return false;
    number = m.Group(name, 1);
    // Group 2 of a channel pattern is always one of the three kind words, so a successful match
    // never yields None.
    kind = KindFromText(m.Group(name, 2));
    return true;
}

}  // namespace

Kind KindFromText(const std::string& text)
{
    // The match is exact and case-sensitive: "TCP" or "tcp " give None.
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
    // None belongs to no set, not even ANY_KIND.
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

const KEYS* FindSection(const SECTIONS& sections, const std::string& name)
{
    SECTIONS::const_iterator it = sections.find(name);
    // find is used rather than operator[], so a failed lookup never inserts an empty section.
    return it == sections.end() ? nullptr : &it->second;
}

bool HasValue(const KEYS* keys, const std::string& key)
{
    if (!keys) return false;
    KEYS::const_iterator it = keys->find(key);
    // A key with an empty value list counts as missing, while a value that is empty text counts as
    // present.
    return it != keys->end() && !it->second.empty();
}

std::string FirstValue(const KEYS* keys, const std::string& key)
{
    if (!keys) return std::string();
    KEYS::const_iterator it = keys->find(key);
    // Only the first value is read; later values of a repeated key are ignored.
    if (it == keys->end() || it->second.empty()) return std::string();
    return it->second.front();
}

std::string FirstValue(const SECTIONS& sections, const std::string& section, const std::string& key)
{
    return FirstValue(FindSection(sections, section), key);
}

std::string ChanelSectionName(const std::string& number, Kind kind)
{
    // For example, "07" with Tcp gives "[Channel07 tcp]". With None it gives "[Channel07 ]", which
    // no channel pattern matches.
    return "[Channel" + number + " " + KindText(kind) + "]";
}

std::string OptionsSectionName(const std::string& number)
{
    return "[Options Channel" + number + "]";
}

bool ParseChanelSection(const std::string& name, unsigned mask, std::string& number, Kind& kind)
{
    // A mask with no kind bit selects nothing and never reaches ChanelPattern.
    if (!(mask & ANY_KIND)) return false;
    return TakeMatch(ChanelPattern(mask).MatchExact(name), name, number, kind);
}

bool SearchChanelSection(const std::string& name, unsigned mask, std::string& number, Kind& kind)
{
    if (!(mask & ANY_KIND)) return false;
    // A search rather than a whole-name match: "[Channel3 tcp] old" yields number "3" and Tcp.
    return TakeMatch(ChanelPattern(mask).Match(name), name, number, kind);
}

bool ParseOptionsSection(const std::string& name, std::string& number)
{
    MatchResultT m = OptionsPattern().MatchExact(name);
    if (!m.IsMatched()) return false;
    number = m.Group(name, 1);
    return true;
}

bool IsChanelOwnedSection(const std::string& name)
{
    return OwnedPattern().MatchExact(name).IsMatched();
}

std::vector<ChanelSection> ChanelSections(const SECTIONS& sections, unsigned mask)
{
    std::vector<ChanelSection> result;
    for (SECTIONS::const_iterator it = sections.begin(); it != sections.end(); ++it) {
        ChanelSection s;
        // s is fresh on each pass, and the pointers refer into the map, so they stay valid only
        // while the model is unchanged.
        if (!ParseChanelSection(it->first, mask, s.number, s.kind)) continue;
        s.name = &it->first;
        s.keys = &it->second;
        result.push_back(s);
    }
    return result;
}

Port SerialPort(const std::string& com)
{
    Port p;
    p.kind = Kind::Serial;
    p.com = com;
    return p;
}

Port TcpPort(const std::string& addrRemote, const std::string& portRemote)
{
    Port p;
    p.kind = Kind::Tcp;
    p.addrRemote = addrRemote;
    p.portRemote = portRemote;
    return p;
}

Port UdpPort(const std::string& addrRemote, const std::string& portRemote, const std::string& portLocal)
{
    Port p;
    p.kind = Kind::Udp;
    p.addrRemote = addrRemote;
    p.portRemote = portRemote;
    p.portLocal = portLocal;
    return p;
}

Port MakePort(Kind kind, const std::string& com, const std::string& addrRemote, const std::string& portRemote,
              const std::string& portLocal)
{
    switch (kind) {
    case Kind::Serial: return SerialPort(com);
    case Kind::Tcp: return TcpPort(addrRemote, portRemote);
    case Kind::Udp: return UdpPort(addrRemote, portRemote, portLocal);
    // A None port equals nothing in SamePort, not even another None port.
    default: return Port();
    }
}

Port PortOfSection(Kind kind, const KEYS* keys)
{
    switch (kind) {
    case Kind::Serial: return SerialPort(FirstValue(keys, "com_number"));
    // A TCP section's remote port is under IP_port, while a UDP section's is under IP_port_remote.
    case Kind::Tcp: return TcpPort(FirstValue(keys, "IP_addr_remote"), FirstValue(keys, "IP_port"));
    case Kind::Udp:
        return UdpPort(FirstValue(keys, "IP_addr_remote"), FirstValue(keys, "IP_port_remote"),
                       FirstValue(keys, "IP_port_local"));
    default: return Port();
    }
}

bool HasPortKeys(Kind kind, const KEYS* keys)
{
    switch (kind) {
    case Kind::Serial: return HasValue(keys, "com_number");
    case Kind::Tcp: return HasValue(keys, "IP_addr_remote") && HasValue(keys, "IP_port");
    case Kind::Udp:
        return HasValue(keys, "IP_addr_remote") && HasValue(keys, "IP_port_remote") &&
               HasValue(keys, "IP_port_local");
    default: return false;
    }
}

bool SamePort(const Port& a, const Port& b)
{
    // Ports of different kinds never match, and the default branch makes two None ports unequal
    // too.
    if (a.kind != b.kind) return false;
    switch (a.kind) {
    case Kind::Serial: return a.com == b.com;
    case Kind::Tcp: return a.addrRemote == b.addrRemote && a.portRemote == b.portRemote;
    case Kind::Udp:
        return a.addrRemote == b.addrRemote && a.portRemote == b.portRemote && a.portLocal == b.portLocal;
    default: return false;
    }
}

std::string PortId(const Port& port)
{
    switch (port.kind) {
    case Kind::Serial: return port.com;
    case Kind::Tcp: return port.addrRemote + ";" + port.portRemote;
    case Kind::Udp: return port.addrRemote + ";" + port.portRemote + ";" + port.portLocal;
    default: return std::string();
    }
}

std::string PortRunTogether(const Port& port)
{
    switch (port.kind) {
    case Kind::Serial: return port.com;
    case Kind::Tcp: return port.addrRemote + port.portRemote;
    case Kind::Udp: return port.addrRemote + port.portRemote + port.portLocal;
    default: return std::string();
    }
}

long ComNumber(const KEYS* keys)
{
    // A missing section, key or value reads as empty text and so gives 0.
    return ReadLong(FirstValue(keys, "com_number"));
}

std::string DriverKey(const std::string& typeUSO, const std::string& typeProtocol)
{
    // For example, "A" and "B" give "A;B". A ';' inside the values is not escaped, so ("A;B","C")
    // and ("A","B;C") give the same key.
    return typeUSO + ";" + typeProtocol;
}

bool ChanelDriverKey(const SECTIONS& sections, const std::string& number, std::string& key)
{
    const KEYS* options = FindSection(sections, OptionsSectionName(number));
    // Both values must be present; on false, key keeps whatever it held.
    if (!HasValue(options, "type_USO") || !HasValue(options, "type_protocol")) return false;
    key = DriverKey(FirstValue(options, "type_USO"), FirstValue(options, "type_protocol"));
    return true;
}

bool ChanelDriverKeyLoose(const SECTIONS& sections, const std::string& number, std::string& key)
{
    const KEYS* options = FindSection(sections, OptionsSectionName(number));
    if (!options) return false;
    // With both keys missing the key is just ";".
    key = DriverKey(FirstValue(options, "type_USO"), FirstValue(options, "type_protocol"));
    return true;
}

bool LoadForChange(Pelmar::CPelmar& model, const std::string& path)
{
    if (model.Load() == 0) return true;
    struct stat st;
    // lstat does not follow links, so a dangling link counts as something standing at the path.
    // Only ENOENT lets the page start from an empty model; any other failure, or an existing file
    // that would not load, gives false.
    return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
}

void SetChanelCount(Pelmar::CPelmar& model)
{
    // Only whole-name channel sections are counted. For example, "[Channel1 serial]", "[Channel2
    // tcp]" and "[Options Channel1]" give 2.
    const long count = static_cast<long>(ChanelSections(model.sections).size());
    model.SetValue("[General Options]", "quan_channels", LongToText(count));
}

}  // namespace Chanel
