#pragma once
// Leaf of a device's operative parameter list.
#include "CTreeNode.h"

class CAttachNode : public CTreeNode {
public:
    CAttachNode();
    explicit CAttachNode(CTreeNode* parent);
    ~CAttachNode() override;
    void RenderTo(std::string& out) override;
};
