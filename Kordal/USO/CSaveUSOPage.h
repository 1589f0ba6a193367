#pragma once
// USO.cgi modes save and savemulti: stores the device dialog's pairs
// paramname<k>/value<k> into one device, or, as value rules, into every
// device of a group. Answers with the page frame alone. Base of the
// parameter removal page.
#include <string>

#include "CPelmar.h"
#include "CTolvan.h"

class CSaveUSOPage : public CTolvan {
public:
    CSaveUSOPage(std::string docType, std::string query, std::string headExtra);
    ~CSaveUSOPage() override;
    CSaveUSOPage(const CSaveUSOPage&) = delete;
    CSaveUSOPage& operator=(const CSaveUSOPage&) = delete;

    void Build() override;

protected:
    // Loads kordal.ini for a change; false when an existing file cannot be
    // read. The caller holds the settings lock.
    bool LoadConfig();
    bool StoreDevice();
    bool StoreGroup();

    Pelmar::CPelmar* config = nullptr;  // owned; kordal.ini
    std::string sectionName;            // the request's SectionName
    std::string usoNumber;              // device i cut from it; empty for a driver's name
    std::string chanelNumber;           // channel N cut from it; empty when it matches nothing
};
