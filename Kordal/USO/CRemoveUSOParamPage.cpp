/*
 * Builds a ConfigChange on the inherited model, whose device and channel numbers the base
 * constructor cut from SectionName. While the change is ready, it runs the removal chosen by mode.
 * The change then finishes the page whether or not anything was removed. Both removals take their
 * key list from KeysToRemove.
 */
#include "CRemoveUSOParamPage.h"

#include <vector>

#include "DeviceSections.h"
#include "KordalEscape.h"
#include "ParamValue.h"
#include "StartsWith.h"

using namespace Kordal;

namespace {

// The values of the parameters whose names begin with "paramname", in name order.
std::vector<std::string> KeysToRemove(const std::map<std::string, std::string>& params)
{
    // Each value is a key to remove; the map iterates in byte order of names, so paramname10 comes
    // before paramname2.
    std::vector<std::string> keys;
    for (const auto& p : params)
        if (StartsWith(p.first, "paramname")) keys.push_back(p.second);
    return keys;
}

}  // namespace

CRemoveUSOParamPage::CRemoveUSOParamPage(std::string docType, std::string query, std::string headExtra)
    : CSaveUSOPage(docType, query, headExtra)
{
}

CRemoveUSOParamPage::~CRemoveUSOParamPage() {}

void CRemoveUSOParamPage::Build()
{
    ConfigChange change(*config);
    if (change.Ready()) {
        const std::string mode = ParamValue(request->params, "mode");
        if (mode == "del") RemoveFromDevice();
        if (mode == "delmulti") RemoveFromGroup(change);
        // Printed for every ready change, even when mode matched neither removal.
        change.Print("Save");
    }
    change.Finish(*this);
}

void CRemoveUSOParamPage::RemoveFromDevice()
{
    const std::string section = DeviceOptionsSectionName(usoNumber, chanelNumber);
    for (const std::string& key : KeysToRemove(request->params)) config->RemoveValue(section, key);
}

// The device number is the rest of the parameter's name, as written (USO03
// names device 03, not 3); its value is not used.
void CRemoveUSOParamPage::RemoveFromGroup(ConfigChange& change)
{
    const std::vector<std::string> keys = KeysToRemove(request->params);
    for (const auto& p : request->params) {
        if (!StartsWith(p.first, "USO")) continue;
        const std::string section = DeviceOptionsSectionName(p.first.substr(3), chanelNumber);
        change.Print(HtmlEscape(section));
        for (const std::string& key : keys) {
            std::string value;
            // Read before RemoveValue so the trace shows what was removed; the result of GetValue
            // is not checked.
            config->GetValue(section, key, value);
            change.Print(HtmlEscape(value));
            config->RemoveValue(section, key);
        }
    }
}
