/*
 * Renders one device item below a driver, captioned with the device number. It links USO.cgi with
 * the port's query and holds its attach and trend leaves.
 */
#include "CUSONode.h"

#include "KordalEscape.h"
#include "TreeMarkup.h"

CUSONode::CUSONode() : CUSONode(nullptr, "", 0, false) {}

CUSONode::CUSONode(CTreeNode* up, const std::string& sectionName, long number, bool last) : isLast(last)
{
    parent = up;
    section = sectionName;
    caption = "УСО" + std::to_string(number);
}

CUSONode::~CUSONode() {}

void CUSONode::RenderTo(std::string& out)
{
    TreeMarkup::Open(out, isLast);
    // Two parents up are the driver and then the port.
    TreeMarkup::PortAnchor(out, TreeMarkup::Ancestor(this, 2), "", "./USO/USO.cgi", section, caption);
    for (CTreeNode* child : children) child->RenderTo(out);
    TreeMarkup::Close(out);
}
