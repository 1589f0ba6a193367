/*
 * Renders the network-interfaces root item, linked to eth.cgi, with its TCP and UDP endpoint
 * children, and may write the buffer out after each child.
 */
#include "CEthChanelListNode.h"

#include <iterator>

#include "CTCPChanelNode.h"
#include "CUDPChanelNode.h"
#include "TreeMarkup.h"

CEthChanelListNode::CEthChanelListNode()
{
    caption = "Сетевые интерфейсы";
}

void CEthChanelListNode::RenderTo(std::string& out)
{
    TreeMarkup::Open(out, "  <li class=\"Node IsRoot IsLast ExpandOpen\">");
    out += "\t\t\t<a href=\"./chanel/eth.cgi\" target=\"MainFrm\">" + caption + "</a>";
    for (auto it = children.begin(); it != children.end(); ++it) {
        // Only the final child is flagged last; the builder creates every endpoint with the flag
        // false.
        if (std::next(it) == children.end()) {
            if (auto tcp = dynamic_cast<CTCPChanelNode*>(*it))
                tcp->SetLast(true);
            else if (auto udp = dynamic_cast<CUDPChanelNode*>(*it))
                udp->SetLast(true);
        }
        (*it)->RenderTo(out);
        // Output goes out one endpoint at a time once the page buffer passes SPILL_AT.
        TreeMarkup::Spill(out);
    }
    TreeMarkup::Close(out);
}
