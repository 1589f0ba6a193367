#pragma once
// Tree item of one I/O device (USO) of a channel, below its driver.
#include "CTreeNode.h"

class CUSONode : public CTreeNode {
public:
    CUSONode();
    CUSONode(CTreeNode* parent, const std::string& section, long number, bool isLast);
    ~CUSONode() override;
    void RenderTo(std::string& out) override;

    bool isLast;
};
