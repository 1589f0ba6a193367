#include "CTrendNode.h"

#include "TreeMarkup.h"

CTrendNode::CTrendNode() : CTrendNode(nullptr) {}

CTrendNode::CTrendNode(CTreeNode* up)
{
    parent = up;
    caption = "Архивные параметры";
}

CTrendNode::~CTrendNode() {}

// A leaf, and always the last item of its device.
void CTrendNode::RenderTo(std::string& out)
{
    TreeMarkup::Open(out, "  <li class=\"Node ExpandLeaf IsLast\">");
    TreeMarkup::PortAnchor(out, TreeMarkup::Ancestor(this, 3), "", "./Trend/Trend.cgi", section, caption);
    TreeMarkup::Close(out);
}
