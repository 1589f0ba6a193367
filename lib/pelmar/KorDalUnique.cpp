// Next free channel, network port and device numbers of kordal.ini.
#include "KorDalUnique.h"
#include "KordalPaths.h"

#include "KordalNumbers.h"
#include "Regexp.h"
#include "StartsWith.h"

namespace {

using Paths::KORDAL_INI;

// One more than the largest number seen; "1" when none was seen. Counted in
// 64 bits: a saturated 32-bit read plus one is still written correctly.
class Largest {
public:
    void Add(long n)
    {
        if (!seen_ || n > max_) max_ = n;
        seen_ = true;
    }
    std::string Next() const { return seen_ ? std::to_string(static_cast<long long>(max_) + 1) : "1"; }

private:
    bool seen_ = false;
    long max_ = 0;
};

}  // namespace

namespace Pelmar {

std::string NextChannelNumber(const CPelmar& model)
{
    static const CRegexpT<char> channel("\\[Channel(\\d{1,5}) (serial|tcp|udp)\\]");
    Largest largest;
    for (const auto& s : model.sections) {
        if (!StartsWith(s.first, "[Channel")) continue;  // spares most sections the regex
        MatchResultT m = channel.MatchExact(s.first);
        if (m.IsMatched()) largest.Add(ReadLong(m.Group(s.first, 1)));
    }
    return largest.Next();
}

namespace {

// The first value of key, read as a number; a missing key or value is 0.
long PortValue(const KEYS& keys, const char* key)
{
    KEYS::const_iterator k = keys.find(key);
    return ReadLong(k != keys.end() && !k->second.empty() ? k->second.front() : std::string());
}

// One more than the largest remote port of the network channels (TCP
// IP_port, UDP IP_port_remote) and, when asked, UDP IP_port_local.
std::string NextPort(const CPelmar& model, bool localPorts)
{
    static const CRegexpT<char> channel("\\[Channel(\\d{1,5}) (tcp|udp)\\]");
    Largest largest;
    for (const auto& s : model.sections) {
        if (!StartsWith(s.first, "[Channel")) continue;
        MatchResultT m = channel.MatchExact(s.first);
        if (!m.IsMatched()) continue;
        const bool tcp = m.Group(s.first, 2) == "tcp";
        largest.Add(PortValue(s.second, tcp ? "IP_port" : "IP_port_remote"));
        if (localPorts && !tcp) largest.Add(PortValue(s.second, "IP_port_local"));
    }
    return largest.Next();
}

}  // namespace

// A network channel without a value for its port key counts as port 0.
std::string NextPortNumber(const CPelmar& model)
{
    return NextPort(model, false);
}

std::string NextFreePortNumber(const CPelmar& model)
{
    return NextPort(model, true);
}

std::string NextUSONumber(CPelmar& model, const std::string& section)
{
    std::string count;
    model.GetValue(section, "quan_USO", count);
    return std::to_string(static_cast<long long>(ReadLong(count)) + 1);
}

}  // namespace Pelmar

std::string GetUniqueSectionNumberKorDal()
{
    Pelmar::CPelmar model(KORDAL_INI);
    model.Load();
    return Pelmar::NextChannelNumber(model);
}

std::string GetUniquePortNumberKorDal()
{
    Pelmar::CPelmar model(KORDAL_INI);
    model.Load();
    return Pelmar::NextPortNumber(model);
}

std::string GetUniqueUSONumberKorDal(std::string section)
{
    Pelmar::CPelmar model(KORDAL_INI);
    model.Load();
    return Pelmar::NextUSONumber(model, section);
}
