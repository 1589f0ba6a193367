#pragma once
// The dialog of one UDP endpoint (remote address, remote port, local port):
// the TCP endpoint dialog with three values and UDP channels only.
#include <map>
#include <string>

#include "CTCPChanelPage.h"

class CUDPChanelPage : public CTCPChanelPage {
public:
    CUDPChanelPage(std::string docType, std::string query, std::string headExtra);
    virtual ~CUDPChanelPage();

    virtual void Build();

    virtual std::string GetTitle();
    virtual void GetBoundDrivers(std::map<std::string, std::string>& bound);
    virtual std::string GetParamsTable();

protected:
    std::string portLocal;  // the request's IP_port_local
};
