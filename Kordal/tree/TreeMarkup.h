#pragma once
// Pieces of markup that every tree item shares, and the links below the port
// level, whose query depends on the kind of port at the top of the branch.
// Each function appends to out.
#include <string>

class CTreeNode;

namespace TreeMarkup {

// "<ul>", the item tag given, and the opening of the item's content.
void Open(std::string& out, const char* itemTag);
// The same with the item tag of a port, driver or device node.
void Open(std::string& out, bool isLast);
// Closes what Open opened.
void Close(std::string& out);

// While a page renders into buffer, the list nodes hand it to Spill after
// each port: once it holds SPILL_AT bytes it goes to standard output and is
// emptied, so that a large tree is not held whole. Other buffers (a node's
// Render) are left alone.
const size_t SPILL_AT = 256 << 10;
class SpillTo {
public:
    explicit SpillTo(std::string& buffer);
    ~SpillTo();
    SpillTo(const SpillTo&) = delete;
    SpillTo& operator=(const SpillTo&) = delete;
};
void Spill(std::string& out);

// The anchor of a driver, device or tag-list node whose port is the given
// node: three tabs, "<a ", attributes (with a blank after them when not
// empty), the href of script with the port's query and sectionName, the
// target and the link text. Query values are encoded here; linkText is
// inserted as given. Nothing when port is null or of no port class.
void PortAnchor(std::string& out, const CTreeNode* port, const std::string& attributes, const char* script,
                const std::string& sectionName, const std::string& linkText);

// The ancestor of a node the given number of levels up, or null.
const CTreeNode* Ancestor(const CTreeNode* node, int levels);

}  // namespace TreeMarkup
