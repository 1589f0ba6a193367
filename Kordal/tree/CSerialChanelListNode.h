#pragma once
// Root item of the serial ports; its children are the serial port nodes.
#include "CTreeNode.h"

class CSerialChanelListNode : public CTreeNode {
public:
    CSerialChanelListNode();
    void RenderTo(std::string& out) override;
};
