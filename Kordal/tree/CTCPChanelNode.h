#pragma once
// Tree item of one TCP endpoint (remote address and port).
#include "CChannelNode.h"

class CTCPChanelNode : public CChannelNode {
public:
    CTCPChanelNode();
    CTCPChanelNode(const std::string& port, const std::string& address, const std::string& section, bool isLast);
    ~CTCPChanelNode() override;
    void RenderTo(std::string& out) override;
    virtual void SetLast(bool last);

    std::string ipPort;
    std::string address;
    bool isLast;
};
