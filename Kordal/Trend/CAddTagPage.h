#pragma once
// addTag: the add-tag dialog. Lists every parameter that the driver's
// description declares for the operative list, each with a check box and a
// count box; AddParams() in the browser takes the choice. Reads only the
// driver description.
#include <string>

#include "CTolvan.h"

class CAddTagPage : public CTolvan {
public:
    CAddTagPage(std::string docType, std::string query, std::string headExtra);
    ~CAddTagPage() override;

    void Build() override;

    std::string GetFilterRow();
    std::string GetColumnsHeader();
    std::string GetRows();
    std::string GetButtons();

    std::string typeUSO;
    std::string typeProtocol;
};
