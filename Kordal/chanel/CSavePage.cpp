#include "CSavePage.h"

#include "ChanelSections.h"
#include "Ports.h"
#include "KordalEscape.h"
#include "RebuildChannels.h"

using namespace Kordal;

namespace {

// "a;b;c" and a line feed, each value escaped for the page.
std::string Triple(const std::string& a, const std::string& b, const std::string& c)
{
    return HtmlEscape(a) + ";" + HtmlEscape(b) + ";" + HtmlEscape(c) + "\n";
}

}  // namespace

CSavePage::CSavePage(std::string prolog, std::string query, std::string headExtra)
    : CChangePortPage(prolog, query, headExtra)
{
}

CSavePage::~CSavePage() {}

// Prints the kind, then for a UDP endpoint the values compared for every UDP
// channel: its own, the old endpoint's and the new one's.
void CSavePage::Build()
{
    change.Print(HtmlEscape(chanelType) + "\n");
    const Kind kind = ChangeKind();
    if (kind != Kind::None) SavePort(kind);
    change.Finish(*this);
}

void CSavePage::SavePort(Kind kind)
{
    if (!AcceptPort(kind, "_new")) return;
    Pelmar::CPelmar& ini = *kordalIni;
    const Port oldPort = RequestPort(kind);
    for (SECTIONS::iterator it = ini.sections.begin(); it != ini.sections.end(); ++it) {
        std::string number;
        Kind sectionKind;
        if (!SearchChanelSection(it->first, MaskOf(kind), number, sectionKind)) continue;
        const Port own = PortOfSection(kind, &it->second);
        if (kind == Kind::Udp)
            change.Print(Triple(own.portRemote, own.addrRemote, own.portLocal) +
                         Triple(portRemote, addrRemote, portLocal) +
                         Triple(portRemoteNew, addrRemoteNew, portLocalNew));
        if (!SamePort(own, oldPort)) continue;
        WritePortKeys(ini, it->first, MakePort(kind, comNumberNew, addrRemoteNew, portRemoteNew, portLocalNew));
    }
}
