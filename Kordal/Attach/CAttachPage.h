#pragma once
// Attach.cgi: the operative tag list of one device, "[Attach USO<i> Channel<N>]",
// sorted by the type and number of the controller variable.
#include <string>

#include "CTagListPage.h"

class CAttachPage : public CTagListPage {
public:
    CAttachPage(std::string docType, std::string query, std::string headExtra);
    ~CAttachPage() override;
};
