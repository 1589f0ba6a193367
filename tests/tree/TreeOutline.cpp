/*
 * Helpers for the builder tests: Model turns small INI text into Pelmar::SECTIONS, and Outline
 * walks a built CTree back into plain indented text. Outline expects three roots, skips the first,
 * prints serial ports under the second, then "--" and the network ports under the third. Port
 * prints each port and its drivers, and Device prints each device. Wrong node types, broken parent
 * links or bad leaves are written into the text as markers rather than asserted, so a mismatch
 * shows up in the string comparison.
 */
#include "TreeOutline.h"

#include <sstream>

#include "CAttachNode.h"
#include "CDriverNode.h"
#include "CSerialChanelNode.h"
#include "CTCPChanelNode.h"
#include "CTree.h"
#include "CTrendNode.h"
#include "CUDPChanelNode.h"
#include "CUSONode.h"

namespace tree_test {

// The header line is kept whole, brackets included, as the section key; key=value lines before any
// header go under the empty key. Nothing is trimmed, so "quan_USO= 3" keeps its blank, and a
// repeated key appends one more value.
Pelmar::SECTIONS Model(const std::string& ini)
{
    Pelmar::SECTIONS sections;
    std::istringstream in(ini);
    std::string line, section;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[') {
            section = line;
            continue;
        }
        size_t eq = line.find('=');
        // Lines without "=" or starting with it are skipped.
        if (eq == std::string::npos || eq == 0) continue;
        sections[section][line.substr(0, eq)].push_back(line.substr(eq + 1));
    }
    return sections;
}

namespace {

void Device(CTreeNode* node, std::ostringstream& out)
{
    auto device = dynamic_cast<CUSONode*>(node);
    if (!device) {
        out << "    NOT A DEVICE\n";
        return;
    }
    out << "    " << device->section << (device->isLast ? " last" : "");
    // A good device has exactly two children, Attach<section> then Trend<section>, each pointing
    // back to it as parent.
    bool good = device->children.size() == 2 && device->parent &&
                dynamic_cast<CAttachNode*>(device->children.front()) &&
                device->children.front()->section == "Attach" + device->section &&
                dynamic_cast<CTrendNode*>(device->children.back()) &&
                device->children.back()->section == "Trend" + device->section &&
                device->children.front()->parent == device && device->children.back()->parent == device;
    out << (good ? "" : " BAD LEAVES") << "\n";
}

void Port(CTreeNode* node, std::ostringstream& out)
{
    if (auto s = dynamic_cast<CSerialChanelNode*>(node))
        out << "serial com=" << s->comNumber << " " << s->section << (s->isLast ? " last" : "")
            << (s->isAbsent ? " absent" : "") << "\n";
    else if (auto t = dynamic_cast<CTCPChanelNode*>(node))
        out << "tcp " << t->address << ";" << t->ipPort << "\n";
    else if (auto u = dynamic_cast<CUDPChanelNode*>(node))
        out << "udp " << u->address << ";" << u->remotePort << ";" << u->localPort << "\n";
    else
        out << "NOT A PORT\n";
    for (CTreeNode* child : node->children) {
        auto driver = dynamic_cast<CDriverNode*>(child);
        if (!driver || driver->parent != node) {
            out << "  NOT A DRIVER\n";
            continue;
        }
        out << "  " << driver->caption << " " << driver->section << " '" << driver->description << "'\n";
        for (CTreeNode* device : driver->children) Device(device, out);
    }
}

}  // namespace

std::string Outline(CTree& tree)
{
    std::ostringstream out;
    // Any other root count makes the whole outline this marker, so the comparison fails.
    if (tree.children.size() != 3) return "NOT THREE ROOTS";
    auto it = tree.children.begin();
    // The first root is skipped.
    ++it;
    for (CTreeNode* port : (*it)->children) Port(port, out);
    ++it;
    // The "--" separator appears only when there is at least one network port.
    if (!(*it)->children.empty()) out << "--\n";
    for (CTreeNode* port : (*it)->children) Port(port, out);
    return out.str();
}

}  // namespace tree_test
