/*
 * Provides the shared markup for tree items. Open and Close wrap each item in a container list,
 * and PortAnchor builds a link whose query identifies the owning port. Spill writes the page
 * buffer to standard output in pieces. SpillTo registers that buffer for its own lifetime, and
 * Spill acts only on the registered buffer, so rendering into any other string, such as Render's,
 * never produces output.
 */
#include "TreeMarkup.h"

#include <iostream>

#include "CSerialChanelNode.h"
#include "CTCPChanelNode.h"
#include "CUDPChanelNode.h"
#include "KordalEscape.h"

namespace TreeMarkup {

namespace {
// Holds the registered buffer, or null when no SpillTo is alive; a SpillTo clears it on exit even
// if another one is still alive.
std::string* spillBuffer = nullptr;
}

SpillTo::SpillTo(std::string& buffer)
{
    spillBuffer = &buffer;
}

SpillTo::~SpillTo()
{
    spillBuffer = nullptr;
}

void Spill(std::string& out)
{
    // Once the registered buffer reaches SPILL_AT bytes it is written and emptied, and clearing
    // keeps its capacity, so later items append without growing it again.
    if (&out != spillBuffer || out.size() < SPILL_AT) return;
    std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
    out.clear();
}

void Open(std::string& out, const char* itemTag)
{
    // Every Open must be paired with one Close, which shuts the Content div, the item and the list
    // in that order.
    out += "<ul class=\"Container\">";
    out += itemTag;
    out += "    <div class=\"Expand\"></div>    <div class=\"Content\">";
}

void Open(std::string& out, bool isLast)
{
    Open(out, isLast ? "  <li class=\"Node IsLast ExpandOpen\">" : "  <li class=\"Node  ExpandOpen\">");
}

void Close(std::string& out)
{
    out += "\t   </div>  </li></ul>";
}

void PortAnchor(std::string& out, const CTreeNode* port, const std::string& attributes, const char* script,
                const std::string& sectionName, const std::string& linkText)
{
    // The casts are tried in order and stop at the first match; any other node, including null,
    // produces no anchor at all.
    auto serial = dynamic_cast<const CSerialChanelNode*>(port);
    auto tcp = serial ? nullptr : dynamic_cast<const CTCPChanelNode*>(port);
    auto udp = serial || tcp ? nullptr : dynamic_cast<const CUDPChanelNode*>(port);
    if (!serial && !tcp && !udp) return;
    out += "\t\t\t<a ";
    if (!attributes.empty()) {
        out += attributes;
        out += ' ';
    }
    out += "href=\"";
    out += script;
    // Serial links send the port number and the section. Network links send the section, address
    // and remote port, and add the local port only for UDP, leaving it empty for TCP.
    if (serial) {
        out += "?com=";
        out += std::to_string(serial->comNumber);
        out += "&SectionName=";
        AppendHrefLastValue(out, sectionName);
    } else {
        out += "?SectionName=";
        AppendHrefValue(out, sectionName);
        out += "&IP_addr_remote=";
        AppendHrefValue(out, tcp ? tcp->address : udp->address);
        out += "&IP_port_remote=";
        AppendHrefValue(out, tcp ? tcp->ipPort : udp->remotePort);
        out += "&IP_port_local=";
        if (udp) AppendHrefLastValue(out, udp->localPort);
    }
    out += "\" target=\"MainFrm\">";
    // linkText is written as given, so callers must pass it already escaped.
    out += linkText;
    out += "</a>";
}

const CTreeNode* Ancestor(const CTreeNode* node, int levels)
{
    // Stops at a null parent and returns null, so a node without enough ancestors produces no
    // anchor.
    for (int i = 0; i < levels && node; ++i) node = node->parent;
    return node;
}

}  // namespace TreeMarkup
