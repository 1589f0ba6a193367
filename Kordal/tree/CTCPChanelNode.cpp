/*
 * Renders one TCP endpoint item, identified by remote address and port. It links to chanel.cgi and
 * holds the driver nodes of every channel on that endpoint.
 */
#include "CTCPChanelNode.h"

#include "KordalEscape.h"
#include "PortNodeChildren.h"
#include "TreeMarkup.h"

CTCPChanelNode::CTCPChanelNode() : CTCPChanelNode("", "", "", false) {}

CTCPChanelNode::CTCPChanelNode(const std::string& port, const std::string& addr, const std::string& sectionName,
                               bool last)
    : ipPort(port), address(addr), isLast(last)
{
    section = sectionName;
    // Address a and port p give the caption "Порт (a;p)".
    caption = "Порт (" + address + ";" + ipPort + ")";
}

CTCPChanelNode::~CTCPChanelNode() {}

// Lets the network root flag its final child just before rendering.
void CTCPChanelNode::SetLast(bool last)
{
    isLast = last;
}

void CTCPChanelNode::RenderTo(std::string& out)
{
    TreeMarkup::Open(out, isLast);
    // IP_port_local is sent empty for TCP, as in PortAnchor's TCP links. The caption is escaped
    // here because it holds raw ini values.
    out += "\t\t\t<a  href=\"./chanel/chanel.cgi?IP_addr_remote=" + HrefValue(address) +
           "&IP_port_remote=" + HrefValue(ipPort) + "&IP_port_local=" + "\" target=\"MainFrm\">" + HtmlEscape(caption) +
           "</a>";
    RenderDriverChildren(children, out);
    TreeMarkup::Close(out);
}
