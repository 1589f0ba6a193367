#pragma once
// listUSO: the device numbers of the template channel on a port, as the
// select "USO" that the driver page shows as its template choice.
#include <string>

#include "CPelmar.h"
#include "CTolvan.h"

class CUSOListPage : public CTolvan {
public:
    CUSOListPage(std::string docType, std::string query, std::string headExtra);
    ~CUSOListPage() override;
    CUSOListPage(const CUSOListPage&) = delete;
    CUSOListPage& operator=(const CUSOListPage&) = delete;

    void Build() override;

protected:
    Pelmar::CPelmar* config = nullptr;  // owned; kordal.ini, only read
    std::string portID;                 // the template channel's port id
    std::string ChanelSectionNum;       // the channel that gets the devices
};
