#include "CSaveUSOPage.h"

#include <set>

#include "ConfigChange.h"
#include "DeviceSections.h"
#include "DriverSectionName.h"
#include "KordalLimits.h"
#include "KordalNumbers.h"
#include "KordalPaths.h"
#include "ParamValue.h"
#include "ValueRule.h"
#include "StartsWith.h"

using namespace Kordal;

namespace {

// A key that reloads as itself: not empty, without "=" (the line would split
// there), ":" (a comment would start there), a carriage return or a line feed
// (the line would end there), and not starting with "[" (the line could read
// as a section).
bool IsStorableKey(const std::string& key)
{
    return !key.empty() && key.find_first_of("=:\r\n") == std::string::npos && key[0] != '[';
}

}  // namespace

// SectionName is a device's "USO<i><type>(<protocol>)Channel<N>" or a
// driver's "<type>(<protocol>)Channel<N>".
CSaveUSOPage::CSaveUSOPage(std::string docType, std::string query, std::string headExtra)
    : CTolvan(docType, query, headExtra)
{
    config = new Pelmar::CPelmar(Paths::KORDAL_INI);
    sectionName = request->params["SectionName"];
    std::string typeUSO, typeProtocol;
    if (!ParseDeviceSectionName(sectionName, usoNumber, typeUSO, typeProtocol, chanelNumber))
        ParseDriverSectionName(sectionName, typeUSO, typeProtocol, chanelNumber);
}

CSaveUSOPage::~CSaveUSOPage()
{
    delete config;
}

// Any mode but save and savemulti stores nothing and rewrites the file as it
// was.
void CSaveUSOPage::Build()
{
    ConfigChange change(*config);
    if (change.Ready()) {
        const std::string mode = ParamValue(request->params, "mode");
        if (mode == "save") StoreDevice(change);
        if (mode == "savemulti") StoreGroup(change);
    }
    change.Finish(*this);
}

// Every pair into "[Options USO<i> Channel<N>]" as it comes, in the byte
// order of the parameter names: of two pairs naming one key the later wins.
void CSaveUSOPage::StoreDevice(ConfigChange& change)
{
    if (usoNumber.empty() || chanelNumber.empty()) return change.Refuse("SectionName names no device");
    const std::string section = DeviceOptionsSectionName(usoNumber, chanelNumber);
    const std::map<std::string, std::string>& params = request->params;
    for (const auto& p : params) {
        if (!StartsWith(p.first, "paramname") || !IsStorableKey(p.second)) continue;
        const std::string& value = ParamValue(params, "value" + p.first.substr(9));
        if (!change.AcceptValue(value)) return;
        config->SetValue(section, p.second, value);
    }
}

// The rules into every device named by the value of a parameter beginning
// with "USO", in ascending order, each device once; a value that reads as no
// device number (1 .. 99999) names no device.
void CSaveUSOPage::StoreGroup(ConfigChange& change)
{
    if (chanelNumber.empty()) return change.Refuse("SectionName names no channel");
    ValueRules rules;
    ParseValueRules(request->params, rules);
    for (const auto& rule : rules)
        if (IsStorableKey(rule.first) && !change.AcceptValue(rule.second.start)) return;
    std::set<long> devices;
    for (const auto& p : request->params) {
        if (!StartsWith(p.first, "USO")) continue;
        const long n = ReadLong(p.second);
        if (n >= 1 && n <= Limits::MAX_SECTION_NUMBER) devices.insert(n);
    }
    for (long n : devices) {
        const std::string section = DeviceOptionsSectionName(std::to_string(n), chanelNumber);
        for (auto& rule : rules)
            if (IsStorableKey(rule.first)) config->SetValue(section, rule.first, NextRuleValue(rule.second));
    }
}
