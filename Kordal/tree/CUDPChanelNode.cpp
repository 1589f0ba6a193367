/*
 * Renders one UDP endpoint item, identified by remote address, remote port and local port. It
 * links to chanel.cgi with all three values and holds its driver nodes below.
 */
#include "CUDPChanelNode.h"

#include "KordalEscape.h"
#include "PortNodeChildren.h"
#include "TreeMarkup.h"

CUDPChanelNode::CUDPChanelNode() : CUDPChanelNode("", "", "", "", false) {}

CUDPChanelNode::CUDPChanelNode(const std::string& remote, const std::string& local, const std::string& addr,
                               const std::string& sectionName, bool last)
    : remotePort(remote), localPort(local), address(addr), isLast(last)
{
    section = sectionName;
    // Address a, remote port r and local port l give the caption "Порт (a;r;l)".
    caption = "Порт (" + address + ";" + remotePort + ";" + localPort + ")";
}

CUDPChanelNode::~CUDPChanelNode() {}

// The network root sets this on its final child before rendering.
void CUDPChanelNode::SetLast(bool last)
{
    isLast = last;
}

void CUDPChanelNode::RenderTo(std::string& out)
{
    TreeMarkup::Open(out, isLast);
    // Unlike TCP, the local port is filled in and written as the last query value.
    out += "\t\t\t<a  href=\"./chanel/chanel.cgi?IP_addr_remote=" + HrefValue(address) +
           "&IP_port_remote=" + HrefValue(remotePort) + "&IP_port_local=" + HrefLastValue(localPort) +
           "\" target=\"MainFrm\">" + HtmlEscape(caption) + "</a>";
    RenderDriverChildren(children, out);
    TreeMarkup::Close(out);
}
