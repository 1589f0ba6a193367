/*
 * Renders a device's operative-parameters leaf as one list item linking to Attach.cgi.
 */
#include "CAttachNode.h"

#include "TreeMarkup.h"

CAttachNode::CAttachNode() : CAttachNode(nullptr) {}

CAttachNode::CAttachNode(CTreeNode* up)
{
    parent = up;
    caption = "Оперативные параметры";
}

CAttachNode::~CAttachNode() {}

// A leaf: children are never rendered.
void CAttachNode::RenderTo(std::string& out)
{
    TreeMarkup::Open(out, "  <li class=\"Node ExpandLeaf\">");
    // Three parents up from this leaf are the device, the driver and then the port; PortAnchor
    // writes nothing unless that node is a port.
    TreeMarkup::PortAnchor(out, TreeMarkup::Ancestor(this, 3), "", "./Attach/Attach.cgi", section, caption);
    TreeMarkup::Close(out);
}
