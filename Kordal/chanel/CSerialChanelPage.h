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
    ~CSerialChanelPage() override;
    CSerialChanelPage(const CSerialChanelPage&) = delete;
    CSerialChanelPage& operator=(const CSerialChanelPage&) = delete;

    void Build() override;

    virtual std::string GetTitle();
    virtual void GetBoundDrivers(std::map<std::string, std::string>& bound);
    virtual void GetAvailableDrivers(std::map<std::string, std::string>& available);
    void GetFreePorts(std::string driverKey, std::map<int, int>& freePorts);
    void LoadDriversList(std::map<std::string, std::string>& catalogue);

protected:
    std::string comNumber;                               // the request's com, as text
    std::map<std::string, std::string> driverCatalogue;  // driver key -> display name
    Pelmar::CPelmar* kordalIni = nullptr;                // owned
};
