#pragma once
// The save page of the general options: stores var_primary, work_mode and
// roll_trend_conv of the request into "[General Options]" and answers with the
// page frame alone.
#include <string>

#include "CQuorvelPage.h"
#include "ConfigChange.h"

class CQuorvelSavePage : public CQuorvelPage {
public:
    CQuorvelSavePage(std::string docType, std::string query, std::string headExtra);
    ~CQuorvelSavePage() override;

    void Build() override;

private:
    // Stores the three options into the loaded model, or refuses the change.
    void StoreOptions(Kordal::ConfigChange& change);
};
