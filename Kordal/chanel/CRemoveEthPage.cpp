#include "CRemoveEthPage.h"

#include "CEthListPage.h"
#include "CPelmar.h"
#include "ConfigChange.h"
#include "KordalPaths.h"
#include "LeaveToExit.h"
#include "ChanelSections.h"
#include "Ports.h"
#include "KordalEscape.h"
#include "RebuildChannels.h"

using namespace Kordal;

CRemoveEthPage::CRemoveEthPage(std::string docType, std::string query, std::string headExtra)
    : CTolvan(docType, query, headExtra)
{
    IP_addr_remote = request->params["IP_addr_remote"];
    IP_port_remote = request->params["IP_port_remote"];
    IP_port_local = request->params["IP_port_local"];
}

CRemoveEthPage::~CRemoveEthPage() {}

// For every channel section a line with the two identity texts compared, and
// after it the section's name when the channel stays; a TCP channel goes when
// its address and port are the request's and the request has no local port, a
// UDP channel when all three values are the request's. Serial channels stay.
void CRemoveEthPage::Build()
{
    Pelmar::CPelmar& kordalIni = LeaveToExit(new Pelmar::CPelmar(Paths::KORDAL_INI));
    ConfigChange change(kordalIni);
    if (change.Ready()) RemoveEndpoint(kordalIni, change);
    change.Finish(*this);
}

void CRemoveEthPage::RemoveEndpoint(Pelmar::CPelmar& kordalIni, ConfigChange& change)
{
    const std::string requestId = IP_addr_remote + IP_port_remote + IP_port_local;
    KeepChanel keep = [&](const std::string&, const std::string&, Kind kind, const KEYS& keys) {
        const Port port = PortOfSection(kind, &keys);
        const std::string id = kind == Kind::Serial ? std::string() : PortRunTogether(port);
        change.Print("tmp_chID=" + HtmlEscape(id) + "====" + "chIDToDelete=" + HtmlEscape(requestId) + "\n");
        if (kind == Kind::Tcp)
            return !(IP_port_local.empty() && SamePort(port, TcpPort(IP_addr_remote, IP_port_remote)));
        if (kind == Kind::Udp) return !SamePort(port, UdpPort(IP_addr_remote, IP_port_remote, IP_port_local));
        return true;
    };
    AfterCopy named = [&change](const std::string& oldName, long) { change.Print(oldName + "\n"); };
    if (!RebuildChannels(kordalIni, keep, named)) change.Refuse("more channels would stay than can be numbered");
}
