#pragma once
// eth.cgi's list page: one row per network endpoint that some channel uses,
// each with a link to the endpoint's dialog and a remove button, then the form
// that adds network channels with one driver. Writes nothing.
#include <map>
#include <string>

#include "CTolvan.h"

class CEthListPage : public CTolvan {
public:
    CEthListPage(std::string docType, std::string query, std::string headExtra);
    ~CEthListPage() override;

    void Build() override;

    void LoadDriversList(std::map<std::string, std::string>& catalogue);
};

// Where eth.cgi's pages find kordal.ini.
