#include "CQuorvelSavePage.h"

#include "ConfigChange.h"
#include "ParamValue.h"

CQuorvelSavePage::CQuorvelSavePage(std::string docType, std::string query, std::string headExtra)
    : CQuorvelPage(docType, query, headExtra, LoadLater())
{
}

CQuorvelSavePage::~CQuorvelSavePage() {}

// The answer is the frame alone. The three values are stored as they come;
// an empty or missing one drops its key, so that the form shows its default.
// Nothing is stored without the settings lock, or when an existing kordal.ini
// cannot be read (its other sections would be lost).
void CQuorvelSavePage::Build()
{
    Kordal::ConfigChange change(*kordalIni);
    if (change.Ready()) StoreOptions(change);
    change.Finish(*this);
}

void CQuorvelSavePage::StoreOptions(Kordal::ConfigChange& change)
{
    const char* const keys[] = {"var_primary", "work_mode", "roll_trend_conv"};
    for (const char* key : keys)
        if (!change.AcceptValue(*request, key)) return;
    for (const char* key : keys) kordalIni->SetValue("[General Options]", key, ParamValue(request->params, key));
}
