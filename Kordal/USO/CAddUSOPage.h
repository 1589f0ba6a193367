#pragma once
// addUSO: adds count devices to a channel, numbered on from its quan_USO,
// either copying the tag lists of a template device or filled from the
// driver description ("notemplate"), and raises quan_USO by their number.
#include <string>

#include "CPelmar.h"
#include "CTolvan.h"
#include "ConfigChange.h"

class CAddUSOPage : public CTolvan {
public:
    CAddUSOPage(std::string docType, std::string query, std::string headExtra);
    ~CAddUSOPage() override;
    CAddUSOPage(const CAddUSOPage&) = delete;
    CAddUSOPage& operator=(const CAddUSOPage&) = delete;

    void Build() override;

protected:
    // Adds the devices to the loaded model, or refuses the change.
    void AddDevices(Kordal::ConfigChange& change);
    void CreateFromDescription(long long start, long count);
    void CreateFromTemplate(long long start, long count);

    Pelmar::CPelmar* config = nullptr;  // owned; kordal.ini
    std::string portID;                 // "notemplate" or the template channel's port id
    std::string count;                  // how many devices
    std::string USO;                    // the template device's number, as written
    std::string ChanelSectionNum;       // the channel that gets the devices
    std::string typeUSO;                // the channel's driver
    std::string typeProtocol;
};
