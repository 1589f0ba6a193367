#pragma once
// The dialog of one TCP endpoint (remote address and port): the endpoint's
// values with an apply button, the drivers that can still be bound, and the
// bound drivers with the endpoints their channels can move to.
#include <map>
#include <string>

#include "CSerialChanelPage.h"
#include "ChanelSections.h"

class CTCPChanelPage : public CSerialChanelPage {
public:
    CTCPChanelPage(std::string docType, std::string query, std::string headExtra);
    virtual ~CTCPChanelPage();

    virtual void Build();

    virtual std::string GetTitle();
    virtual void GetAvailableDrivers(std::map<std::string, std::string>& available);
    virtual void GetFreeChannels(std::string driverKey, std::map<std::string, std::string>& endpoints);
    virtual void GetBoundDrivers(std::map<std::string, std::string>& bound);
    virtual std::string GetParamsTable();

protected:
    // The bound drivers: catalogue drivers of the channels of the given kinds
    // that lie on this page's endpoint, compared key by key.
    void CollectBoundDrivers(unsigned kinds, std::map<std::string, std::string>& bound);

    std::string addrRemote;   // the request's IP_addr_remote
    std::string portRemote;   // the request's IP_port_remote (IP_port of TCP channels)
    Chanel::Port endpoint;    // this page's endpoint: its kind and values
    std::string chanelType;   // "tcp"; the UDP page sets "udp"
};
