#pragma once
// The page of the navigation tree.
#include <string>

#include "CTolvan.h"

class CPage : public CTolvan {
public:
    CPage(std::string docType, std::string query, std::string headExtra);
    void Build() override;

private:
    void BuildTree();
};
