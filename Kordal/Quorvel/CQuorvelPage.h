#pragma once
// The general options page: the form of the three keys of "[General Options]"
// and the overview of every channel with its driver and devices.
#include <string>

#include "CPelmar.h"
#include "CTolvan.h"

class CQuorvelPage : public CTolvan {
public:
    CQuorvelPage(std::string docType, std::string query, std::string headExtra);
    ~CQuorvelPage() override;
    CQuorvelPage(const CQuorvelPage&) = delete;
    CQuorvelPage& operator=(const CQuorvelPage&) = delete;

    void Build() override;

    // The title block.
    std::string GetTitle();

protected:
    // For the save page: the model is created empty and loaded by the page
    // itself, under the settings lock.
    struct LoadLater {};
    CQuorvelPage(std::string docType, std::string query, std::string headExtra, LoadLater);

    Pelmar::CPelmar* kordalIni = nullptr;

private:
    std::string Form();
    // The first value of a "[General Options]" key, or fallback when the key has none.
    std::string ShownValue(const std::string& key, const std::string& fallback);
};
