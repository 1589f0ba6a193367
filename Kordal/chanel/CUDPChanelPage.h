#pragma once
// The dialog of one UDP endpoint (remote address, remote port, local port):
// the TCP endpoint dialog with three values and UDP channels only.
#include <map>
#include <string>

#include "CTCPChanelPage.h"

class CUDPChanelPage : public CTCPChanelPage {
public:
    CUDPChanelPage(std::string docType, std::string query, std::string headExtra);
    ~CUDPChanelPage() override;

    void Build() override;

    std::string GetTitle() override;
    void GetBoundDrivers(std::map<std::string, std::string>& bound) override;
    std::string GetParamsTable() override;

protected:
    std::string portLocal;  // the request's IP_port_local
};
