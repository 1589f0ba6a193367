#pragma once
// The bind CGI's pages. CBindPage (mode bind) binds a driver to the dialog's
// port by creating a new channel; it also holds what every mode reads: the
// port of the dialog, its kind, the driver, kordal.ini and the driver's
// description.
#include <string>

#include "CDriverDescriptionParser.h"
#include "CPelmar.h"
#include "CTolvan.h"
#include "ChanelSections.h"
#include "Ports.h"
#include "ConfigChange.h"

class CBindPage : public CTolvan {
public:
    CBindPage(std::string prolog, std::string query, std::string headExtra);
    ~CBindPage() override;
    CBindPage(const CBindPage&) = delete;
    CBindPage& operator=(const CBindPage&) = delete;

    void Build() override;

protected:
    // Creates the new channel in the loaded model, or refuses the change.
    void Bind(Kordal::Kind kind);
    // The request's kind (ChanelType); None when the change cannot go on. A
    // kind that is none of the three refuses the change.
    Kordal::Kind ChangeKind();
    // The request's port of that kind (com, IP_addr_remote, IP_port_remote, IP_port_local).
    Kordal::Port RequestPort(Kordal::Kind kind) const;
    // True when the request parameters that carry a port of the kind, their
    // names followed by suffix ("" or "_new"), read back from kordal.ini as
    // they came; otherwise refuses the change.
    bool AcceptPort(Kordal::Kind kind, const std::string& suffix);

    Pelmar::CPelmar* kordalIni = nullptr;  // owned
    Kordal::ConfigChange change;           // of kordalIni: locked and loaded before anything is printed
    std::string comNumber;                 // com: the serial port
    std::string portRemote;                // IP_port_remote: remote port (IP_port of a TCP channel)
    std::string addrRemote;                // IP_addr_remote
    std::string portLocal;                 // IP_port_local: local port of a UDP channel
    std::string chanelType;                // ChanelType: "serial", "tcp" or "udp"
    std::string typeUSO;                   // type_USO
    std::string typeProtocol;              // type_protocol
    Pelmar::CDriverDescriptionParser* driverDescription = nullptr;  // owned; null without a description file
};
