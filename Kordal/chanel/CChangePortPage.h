#pragma once
// mode changeport: moves the channel of one driver from the dialog's port to
// another port (a network channel may change its kind on the way).
#include <string>

#include "CBindPage.h"

class CChangePortPage : public CBindPage {
public:
    CChangePortPage(std::string prolog, std::string query, std::string headExtra);
    ~CChangePortPage() override;

    void Build() override;

protected:
    // Moves the channel in the loaded model.
    void MoveChanel(Kordal::Kind kind);

    std::string comNumberNew;   // com_new
    std::string portRemoteNew;  // IP_port_remote_new (the new IP_port of a TCP channel)
    std::string addrRemoteNew;  // IP_addr_remote_new
    std::string portLocalNew;   // IP_port_local_new
    std::string chanelTypeNew;  // ChanelType_new: "tcp" or "udp"
};
