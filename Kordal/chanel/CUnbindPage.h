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
    // Drops the channels from the loaded model; kept gets the old names of
    // the kept channel sections in the order they were renumbered.
    void Unbind(std::vector<std::string>& kept);
    static void WriteListing(const Kordal::SECTIONS& saved, const std::vector<std::string>& kept);

    // The drivers to unbind (type_USO, type_protocol), from the numbered
    // request pairs type_USO<k> and type_protocol<k>, in parameter order.
    std::vector<std::pair<std::string, std::string>> drivers;
};
