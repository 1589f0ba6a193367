#pragma once
// eth.cgi mode save: adds count new network channels of one kind (tcp or
// udp), all bound to one driver, each with the next free channel number, its
// own new port number and the address 0.0.0.0.
#include <string>

#include "CPelmar.h"
#include "CTolvan.h"
#include "ConfigChange.h"

class CSaveEthPage : public CTolvan {
public:
    CSaveEthPage(std::string docType, std::string query, std::string headExtra);
    ~CSaveEthPage() override;

    void Build() override;

protected:
    // Adds the channels to the loaded model, or refuses the change.
    void AddChanels(Pelmar::CPelmar& kordalIni, Kordal::ConfigChange& change);

    std::string count;       // how many channels
    std::string chanelType;  // "tcp" or "udp"
    std::string TypeUSO;     // the driver
    std::string TypeProtocol;
};
