#pragma once
// removeUSO: deletes devices of one channel and numbers the rest 1, 2, 3 ...
// in the byte order of their section names, each device's settings and tag
// lists moving together; quan_USO follows. Answers the device count before
// and after each deletion, then the new names of the kept devices.
#include <string>

#include "CPelmar.h"
#include "CTolvan.h"
#include "ConfigChange.h"

class CRemoveUSOPage : public CTolvan {
public:
    CRemoveUSOPage(std::string docType, std::string query, std::string headExtra);
    ~CRemoveUSOPage() override;

    void Build() override;

protected:
    // Removes and renumbers in the loaded model, or refuses the change.
    void RemoveDevices(Pelmar::CPelmar& config, Kordal::ConfigChange& change);
};
