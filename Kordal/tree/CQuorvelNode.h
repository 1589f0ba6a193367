#pragma once
// Root item of the general options.
#include "CTreeNode.h"

class CQuorvelNode : public virtual CTreeNode {
public:
    CQuorvelNode();
    CQuorvelNode(const std::string& section, const std::string& caption);
    void RenderTo(std::string& out) override;
    ~CQuorvelNode() override;
};
