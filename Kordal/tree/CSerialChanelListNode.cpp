/*
 * Renders the serial-interfaces root item, linked to serials.cgi, with one child per serial port.
 */
#include "CSerialChanelListNode.h"

#include "TreeMarkup.h"

CSerialChanelListNode::CSerialChanelListNode()
{
    caption = "Последовательные интерфейсы";
}

void CSerialChanelListNode::RenderTo(std::string& out)
{
    TreeMarkup::Open(out, "  <li class=\"Node IsRoot ExpandOpen\">");
    out += "\t\t\t<a href=\"./chanel/serials.cgi\" target=\"MainFrm\">" + caption + "</a>";
    // Each port node carries the last-flag it was built with.
    for (CTreeNode* child : children) {
        child->RenderTo(out);
        // Writes the page buffer out after a port once it has grown past SPILL_AT.
        TreeMarkup::Spill(out);
    }
    TreeMarkup::Close(out);
}
