#pragma once
// Tree item of one UDP endpoint (remote address, remote and local port).
#include "CChannelNode.h"

class CUDPChanelNode : public CChannelNode {
public:
    CUDPChanelNode();
    CUDPChanelNode(const std::string& remotePort, const std::string& localPort, const std::string& address,
                   const std::string& section, bool isLast);
    ~CUDPChanelNode() override;
    void RenderTo(std::string& out) override;
    virtual void SetLast(bool last);

    std::string remotePort;
    std::string localPort;
    std::string address;
    bool isLast;
};
