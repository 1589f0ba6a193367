#pragma once
// Trend.cgi: the archive tag list of one device, "[Trend USO<i> Channel<N>]",
// sorted by recorder and pen.
#include <string>

#include "CTagListPage.h"

class CTrendsPage : public CTagListPage {
public:
    CTrendsPage(std::string docType, std::string query, std::string headExtra);
    ~CTrendsPage() override;
};
