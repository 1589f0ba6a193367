#include "CQuorvelSavePage.h"

#include "ConfigChange.h"
#include "KordalPaths.h"
#include "SettingsLock.h"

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
    CTolvan::Build();
    SettingsLock lock;
    if (!lock.Held()) return;
    if (!Kordal::LoadForChange(*kordalIni, Paths::KORDAL_INI)) return;
    kordalIni->SetValue("[General Options]", "var_primary", request->params["var_primary"]);
    kordalIni->SetValue("[General Options]", "work_mode", request->params["work_mode"]);
    kordalIni->SetValue("[General Options]", "roll_trend_conv", request->params["roll_trend_conv"]);
    kordalIni->Save();
}
