/*
 * Renders the general-options root leaf, linked to Quorvel.cgi; by default its section is [General
 * Options].
 */
#include "CQuorvelNode.h"

#include "TreeMarkup.h"

CQuorvelNode::CQuorvelNode() : CQuorvelNode("[General Options]", "Общие настройки") {}

CQuorvelNode::CQuorvelNode(const std::string& sectionName, const std::string& text)
{
    section = sectionName;
    caption = text;
}

CQuorvelNode::~CQuorvelNode() {}

// A leaf: children are never rendered.
void CQuorvelNode::RenderTo(std::string& out)
{
    TreeMarkup::Open(out, "  <li class=\"Node IsRoot ExpandLeaf\">");
    // The caption is inserted unescaped, so it must already be valid markup.
    out += "\t\t\t<a href=\"./Quorvel/Quorvel.cgi\" target=\"MainFrm\">" + caption + "</a>";
    TreeMarkup::Close(out);
}
