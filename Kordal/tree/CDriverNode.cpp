/*
 * Builds and renders the driver item below a port. Its caption joins type_USO and type_protocol,
 * and its tooltip and link text come from the index description. Its device children render inside
 * its own list item.
 */
#include "CDriverNode.h"

#include "KordalEscape.h"
#include "TreeMarkup.h"

CDriverNode::CDriverNode() : CDriverNode(nullptr, "", "", "", "", false) {}

CDriverNode::CDriverNode(CTreeNode* up, const std::string& uso, const std::string& protocol,
                         const std::string& sectionName, bool last)
    : CDriverNode(up, uso, protocol, sectionName, "", last)
{
}

CDriverNode::CDriverNode(CTreeNode* up, const std::string& uso, const std::string& protocol,
                         const std::string& sectionName, const std::string& text, bool last)
    : isLast(last), typeUSO(uso), typeProtocol(protocol), description(text)
{
    parent = up;
    section = sectionName;
    // For uso "A" and protocol "B" the caption is "A(B)"; when both are equal it is just "A".
    caption = typeUSO == typeProtocol ? typeUSO : typeUSO + "(" + typeProtocol + ")";
}

CDriverNode::~CDriverNode() {}

std::string CDriverNode::ShownDescription(const std::string& text)
{
    std::string shown = text;
    // For "x(y)z" the result is "xyz", and text with no "(" comes back unchanged.
    size_t open = shown.find('(');
    if (open == std::string::npos) return shown;
    shown.erase(open, 1);
    // The search starts where the "(" was erased, so a ")" standing before the "(" is kept.
    size_t close = shown.find(')', open);
    if (close != std::string::npos) shown.erase(close, 1);
    return shown;
}

void CDriverNode::RenderTo(std::string& out)
{
    std::string shown = HtmlEscapeText(ShownDescription(description));
    // An empty description falls back to the caption, which is escaped here because it is built
    // from raw ini values.
    const std::string& linkText = shown.empty() ? HtmlEscape(caption) : shown;
    TreeMarkup::Open(out, isLast);
    // The query section always carries the typeUSO(typeProtocol) prefix, even when the caption
    // drops it. The parent must be a port node for any anchor to be written, but the children
    // render either way.
    TreeMarkup::PortAnchor(out, parent, "title='" + shown + "'", "./driver/Driver.cgi",
                           typeUSO + "(" + typeProtocol + ")" + section, linkText);
    // Device nodes carry their own last-flag.
    for (CTreeNode* child : children) child->RenderTo(out);
    TreeMarkup::Close(out);
}
