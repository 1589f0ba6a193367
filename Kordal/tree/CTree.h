#pragma once
// The whole navigation tree: the outer element that toggle_tree.js listens on.
#include "CTreeNode.h"

class CTree : public CTreeNode {
public:
    CTree();
    void RenderTo(std::string& out) override;
};
