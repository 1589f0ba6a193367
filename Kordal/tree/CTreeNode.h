#pragma once
// Base of the navigation-tree nodes. A node owns its children and renders
// itself and its subtree as one HTML fragment.
#include <list>
#include <string>

class CTreeNode {
public:
    CTreeNode();
    virtual ~CTreeNode();
    // The fragment of this node and its subtree.
    virtual std::string Render();
    // Appends that fragment to out; node classes override this, so a whole
    // tree renders into one buffer.
    virtual void RenderTo(std::string& out);

    CTreeNode* parent;  // not owned; set only below the port level
    std::string section;
    std::string caption;
    std::list<CTreeNode*> children;  // owned, rendered in this order

private:
    CTreeNode(const CTreeNode&) = delete;
    CTreeNode& operator=(const CTreeNode&) = delete;
};
