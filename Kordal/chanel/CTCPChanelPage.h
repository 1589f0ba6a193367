#pragma once
// The dialog of one TCP endpoint (remote address and port): the endpoint's
// values with an apply button, the drivers that can still be bound, and the
// bound drivers with the endpoints their channels can move to.
#include <map>
#include <string>

#include "CSerialChanelPage.h"
#include "ChanelSections.h"
#include "Ports.h"

class CTCPChanelPage : public CSerialChanelPage {
public:
    CTCPChanelPage(std::string docType, std::string query, std::string headExtra);
    ~CTCPChanelPage() override;

    void Build() override;

    std::string GetTitle() override;
    void GetAvailableDrivers(std::map<std::string, std::string>& available) override;
    virtual void GetFreeChannels(std::string driverKey, std::map<std::string, std::string>& endpoints);
    void GetBoundDrivers(std::map<std::string, std::string>& bound) override;
    virtual std::string GetParamsTable();

protected:
    std::string addrRemote;  // the request's IP_addr_remote
    std::string portRemote;  // the request's IP_port_remote (IP_port of TCP channels)
    Kordal::Port endpoint;   // this page's endpoint: its kind and values
    std::string chanelType;  // "tcp"; the UDP page sets "udp"
};
