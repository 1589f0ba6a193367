#pragma once
// The list of the controller's serial ports: every port present in /dev and
// every port a serial channel names although its device is missing; each row
// links the port's dialog.
#include <string>

#include "CTolvan.h"

class CSerialsListPage : public CTolvan {
public:
    CSerialsListPage(std::string docType, std::string query, std::string headExtra);
    ~CSerialsListPage() override;

    void Build() override;

    std::string GetTitle();
};
