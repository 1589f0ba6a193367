#pragma once
// Common base of the port nodes (serial port, TCP endpoint, UDP endpoint).
#include "CTreeNode.h"

class CChannelNode : public CTreeNode {
public:
    CChannelNode() {}
};
