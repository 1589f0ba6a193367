#pragma once
// Leaf of a device's archive parameter list; always the last item of a device.
#include "CTreeNode.h"

class CTrendNode : public CTreeNode {
public:
    CTrendNode();
    explicit CTrendNode(CTreeNode* parent);
    ~CTrendNode() override;
    void RenderTo(std::string& out) override;
};
