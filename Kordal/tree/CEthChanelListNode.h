#pragma once
// Root item of the network endpoints; its children are TCP and UDP port nodes.
#include "CTreeNode.h"

class CEthChanelListNode : public CTreeNode {
public:
    CEthChanelListNode();
    void RenderTo(std::string& out) override;
};
