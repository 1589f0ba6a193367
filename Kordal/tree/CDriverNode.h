#pragma once
// Tree item of the driver of a channel, below its port.
#include "CTreeNode.h"

class CDriverNode : public CTreeNode {
public:
    CDriverNode();
    CDriverNode(CTreeNode* parent, const std::string& typeUSO, const std::string& typeProtocol,
                const std::string& section, bool isLast);
    CDriverNode(CTreeNode* parent, const std::string& typeUSO, const std::string& typeProtocol,
                const std::string& section, const std::string& description, bool isLast);
    ~CDriverNode() override;
    void RenderTo(std::string& out) override;

    // The description as shown: its first "(" and the first ")" after it removed.
    static std::string ShownDescription(const std::string& description);

    bool isLast;
    std::string typeUSO;
    std::string typeProtocol;
    std::string description;
};
