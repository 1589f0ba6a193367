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

// How a reason names the texts of the pairs, whose parameter names are the
// request's own.
const char kNameField[] = "a parameter name";
const char kValueField[] = "a parameter value";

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

// The k of a request parameter that names a key to store: paramname<k> with
// any k for one device, with one to five digits for a group.
bool CSaveUSOPage::PairNumber(const std::string& name, bool group, std::string& k)
{
    if (group) return ParamNameNumber(name, k);
    if (!StartsWith(name, "paramname")) return false;
    k = name.substr(sizeof "paramname" - 1);
    return true;
}

// Every name the mode stores as a key, and the value beside a name that is
// not empty, read back as they came, or the change is refused; so is a pair
// whose name did not arrive whole (it may be missing from params). An empty
// name is skipped: the dialog's unused rows send one. Each line a name is
// stored with is checked where it is stored.
bool CSaveUSOPage::AcceptPairs(ConfigChange& change, bool group)
{
    std::string k;
    for (const std::string& name : request->cutNames)
        if (PairNumber(name, group, k) && !change.AcceptKey(*request, name, kNameField)) return false;
    for (const auto& p : request->params) {
        if (!PairNumber(p.first, group, k) || p.second.empty()) continue;
        if (!change.AcceptKey(*request, p.first, kNameField) || !change.AcceptValue(*request, "value" + k, kValueField))
            return false;
    }
    return true;
}

// Every pair into "[Options USO<i> Channel<N>]" as it comes, in the byte
// order of the parameter names: of two pairs naming one key the later wins.
void CSaveUSOPage::StoreDevice(ConfigChange& change)
{
    if (usoNumber.empty() || chanelNumber.empty()) return change.Refuse("SectionName names no device");
    if (!AcceptPairs(change, false)) return;
    const std::string section = DeviceOptionsSectionName(usoNumber, chanelNumber);
    const std::map<std::string, std::string>& params = request->params;
    std::string k;
    for (const auto& p : params) {
        if (!PairNumber(p.first, false, k) || p.second.empty()) continue;
        const std::string& value = ParamValue(params, "value" + k);
        if (!change.AcceptLine(p.second, value, kNameField)) return;
        config->SetValue(section, p.second, value);
    }
}

// The rules into every device named by the value of a parameter beginning
// with "USO", in ascending order, each device once; a value that reads as no
// device number (1 .. 99999) names no device.
void CSaveUSOPage::StoreGroup(ConfigChange& change)
{
    if (chanelNumber.empty()) return change.Refuse("SectionName names no channel");
    if (!AcceptPairs(change, true)) return;
    ValueRules rules;
    ParseValueRules(request->params, rules);
    std::set<long> devices;
    for (const auto& p : request->params) {
        if (!StartsWith(p.first, "USO")) continue;
        const long n = ReadLong(p.second);
        if (n >= 1 && n <= Limits::MAX_SECTION_NUMBER) devices.insert(n);
    }
    for (long n : devices) {
        const std::string section = DeviceOptionsSectionName(std::to_string(n), chanelNumber);
        for (auto& rule : rules) {
            if (rule.first.empty()) continue;
            const std::string value = NextRuleValue(rule.second);
            if (!change.AcceptLine(rule.first, value, kNameField)) return;
            config->SetValue(section, rule.first, value);
        }
    }
}
