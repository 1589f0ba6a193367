/*
 * Wraps all root items in one div whose click handler toggles them, and renders the items in
 * order.
 */
#include "CTree.h"

CTree::CTree() {}

void CTree::RenderTo(std::string& out)
{
    out += "<div onclick=\"tree_toggle(arguments[0])\">";
    for (CTreeNode* child : children) child->RenderTo(out);
    out += "</div>";
}
