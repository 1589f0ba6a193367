#pragma once
// mode unbind: drops the channels that bind the listed drivers to the
// dialog's port and renumbers the channels that stay.
#include <string>
#include <utility>
#include <vector>

#include "CBindPage.h"

class CUnbindPage : public CBindPage {
public:
    CUnbindPage(std::string prolog, std::string query, std::string headExtra);
    ~CUnbindPage() override;

    void Build() override;

protected:
    // The drivers to unbind (type_USO, type_protocol), from the numbered
    // request pairs type_USO<k> and type_protocol<k>, in parameter order.
    std::vector<std::pair<std::string, std::string>> drivers;
};
