#pragma once
// The dialog of one serial port: the drivers bound to it, those that can still
// be bound, and for each bound driver the ports its channel can move to.
// Base of the network endpoint dialogs.
#include <map>
#include <string>

#include "CPelmar.h"
#include "CTolvan.h"
#include "PageOutput.h"

class CSerialChanelPage : public CTolvan {
public:
    CSerialChanelPage(std::string docType, std::string query, std::string headExtra);
    virtual ~CSerialChanelPage();

    virtual void Build();

    std::string GetTitle();
    void GetBoundDrivers(std::map<std::string, std::string>& bound);
    void GetAvailableDrivers(std::map<std::string, std::string>& available);
    void GetFreePorts(std::string driverKey, std::map<int, int>& freePorts);
    void LoadDriversList(std::map<std::string, std::string>& catalogue);

protected:
    std::string comNumber;                                // the request's com, as text
    std::map<std::string, std::string> driverCatalogue;   // driver key -> display name
    Pelmar::CPelmar* kordalIni = nullptr;                 // owned
};


