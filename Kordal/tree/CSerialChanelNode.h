#pragma once
// Tree item of one serial port /dev/ttyS<n>, shown as port n+1.
#include "CChannelNode.h"

class CSerialChanelNode : public CChannelNode {
public:
    CSerialChanelNode();
    CSerialChanelNode(long long n, const std::string& section);
    CSerialChanelNode(long long n, const std::string& section, bool isLast, bool isAbsent);
    ~CSerialChanelNode() override;
    void RenderTo(std::string& out) override;
    virtual void SetLast(bool last);

    // Port numbers are kept wide enough that n+1 never overflows, whatever
    // number a device name or com_number gives.
    long long comNumber;
    bool isLast;
    bool isAbsent;  // the device file is missing
};
