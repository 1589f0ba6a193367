#pragma once
// USO.cgi modes del and delmulti: removes the keys that the paramname<k>
// values name from one device, or from every device named by a parameter
// "USO<n>". Answers with the frame, for delmulti a trace of each device's
// section name and the values removed, and "Save" once the file is saved.
#include <string>

#include "CSaveUSOPage.h"

class CRemoveUSOParamPage : public CSaveUSOPage {
public:
    CRemoveUSOParamPage(std::string docType, std::string query, std::string headExtra);
    ~CRemoveUSOParamPage() override;

    void Build() override;

protected:
    void RemoveFromDevice();
    void RemoveFromGroup(Kordal::ConfigChange& change);
};
