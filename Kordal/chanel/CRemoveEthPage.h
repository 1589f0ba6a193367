#pragma once
// eth.cgi mode remove: drops every channel of one network endpoint with its
// devices and tag lists and renumbers the channels that stay.
#include <string>

#include "CPelmar.h"
#include "CTolvan.h"
#include "ConfigChange.h"

class CRemoveEthPage : public CTolvan {
public:
    CRemoveEthPage(std::string docType, std::string query, std::string headExtra);
    ~CRemoveEthPage() override;

    void Build() override;

protected:
    // Drops the endpoint's channels from the loaded model, or refuses the change.
    void RemoveEndpoint(Pelmar::CPelmar& kordalIni, Kordal::ConfigChange& change);

    std::string IP_addr_remote;  // the endpoint to remove
    std::string IP_port_remote;
    std::string IP_port_local;  // empty for a TCP endpoint
};
