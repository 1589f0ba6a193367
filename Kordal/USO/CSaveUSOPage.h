#pragma once
// USO.cgi modes save and savemulti: stores the device dialog's pairs
// paramname<k>/value<k> into one device, or, as value rules, into every
// device of a group. Answers with the page frame alone once the file is
// stored. Base of the parameter removal page.
#include <string>

#include "CPelmar.h"
#include "CTolvan.h"
#include "ConfigChange.h"

class CSaveUSOPage : public CTolvan {
public:
    CSaveUSOPage(std::string docType, std::string query, std::string headExtra);
    ~CSaveUSOPage() override;
    CSaveUSOPage(const CSaveUSOPage&) = delete;
    CSaveUSOPage& operator=(const CSaveUSOPage&) = delete;

    void Build() override;

protected:
    // Store into the loaded model, or refuse the change.
    void StoreDevice(Kordal::ConfigChange& change);
    void StoreGroup(Kordal::ConfigChange& change);
    // Refuses the change unless every pair the mode stores reads back as it came.
    bool AcceptPairs(Kordal::ConfigChange& change, bool group);
    static bool PairNumber(const std::string& name, bool group, std::string& k);

    Pelmar::CPelmar* config = nullptr;  // owned; kordal.ini
    std::string sectionName;            // the request's SectionName
    std::string usoNumber;              // device i cut from it; empty for a driver's name
    std::string chanelNumber;           // channel N cut from it; empty when it matches nothing
};
