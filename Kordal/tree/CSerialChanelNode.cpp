/*
 * Renders one serial port item. It links to chanel.cgi with the 1-based port number and a section,
 * is marked when its device file is missing, and holds the port's driver nodes.
 */
#include "CSerialChanelNode.h"

#include "KordalEscape.h"
#include "PortNodeChildren.h"
#include "TreeMarkup.h"

CSerialChanelNode::CSerialChanelNode() : CSerialChanelNode(0, "", false, false) {}

CSerialChanelNode::CSerialChanelNode(long long n, const std::string& sectionName)
    : CSerialChanelNode(n, sectionName, false, false)
{
}

CSerialChanelNode::CSerialChanelNode(long long n, const std::string& sectionName, bool last, bool absent)
    : comNumber(n + 1), isLast(last), isAbsent(absent)
{
    section = sectionName;
    caption = "Порт&nbsp" + std::to_string(comNumber);
}

CSerialChanelNode::~CSerialChanelNode() {}

// Lets the flag be changed after construction; RenderTo reads it only while rendering.
void CSerialChanelNode::SetLast(bool last)
{
    isLast = last;
}

void CSerialChanelNode::RenderTo(std::string& out)
{
    // The caption is a fixed text and a number: it is markup already.
    TreeMarkup::Open(out, isLast);
    // A present port gets an empty class attribute.
    out += std::string("\t\t\t<a class=\"") + (isAbsent ? "IsAbsent" : "") + "\" href=\"./chanel/chanel.cgi?com=";
    // The section is the one the builder set last: Channel<N> of the last channel on this port, or
    // Channel<n+1> when the port has none.
    out += std::to_string(comNumber) + "&SectionName=" + HrefLastValue(section) + "\" target=\"MainFrm\">";
    out += caption + (isAbsent ? "(Отсутствует)" : "") + "</a>";
    RenderDriverChildren(children, out);
    TreeMarkup::Close(out);
}
