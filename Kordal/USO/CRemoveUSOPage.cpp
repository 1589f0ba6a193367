#include "CRemoveUSOPage.h"

#include <utility>
#include <vector>

#include "CPelmar.h"
#include "ChanelSections.h"
#include "ConfigChange.h"
#include "DeviceSections.h"
#include "KordalLimits.h"
#include "KordalNumbers.h"
#include "KordalPaths.h"
#include "LeaveToExit.h"
#include "ParamValue.h"
#include "Regexp.h"
#include "StartsWith.h"

using namespace Kordal;

namespace {

// The values of the request parameters whose names begin with "USO", in name order.
std::vector<std::string> DevicesToDelete(const std::map<std::string, std::string>& params)
{
    std::vector<std::string> devices;
    for (const auto& p : params)
        if (StartsWith(p.first, "USO")) devices.push_back(p.second);
    return devices;
}

// Erases the three sections of device (as written) of the channel; true when
// it had its settings section, that is when it was a device.
bool EraseDevice(Pelmar::SECTIONS& sections, const std::string& device, const std::string& chanel)
{
    sections.erase(AttachSectionName(device, chanel));
    sections.erase(TrendSectionName(device, chanel));
    return sections.erase(DeviceOptionsSectionName(device, chanel)) != 0;
}

// Takes the keys of the section of name out of sections (none when there is
// no such section); the section itself stays, empty.
Pelmar::KEYS TakeSection(Pelmar::SECTIONS& sections, const std::string& name)
{
    Pelmar::SECTIONS::iterator it = sections.find(name);
    return it == sections.end() ? Pelmar::KEYS() : std::move(it->second);
}

// True when name is a device section of the channel: kind becomes "Options",
// "Attach" or "Trend" and device its number as written.
bool ParseDeviceSection(const std::string& name, const std::string& chanel, std::string& kind, std::string& device)
{
    static const CRegexpT<char> pattern("\\[(Options|Attach|Trend) USO(\\d{1,5}) Channel(\\d{1,5})\\]");
    // Most sections are not the channel's: its name's end rules them out.
    const size_t tail = chanel.size() + 1;
    if (name.size() < tail + 8 || name.compare(name.size() - tail, chanel.size(), chanel) != 0 ||
        name.compare(name.size() - tail - 8, 8, " Channel") != 0)
        return false;
    MatchResultT m = pattern.MatchExact(name);
    if (!m.IsMatched() || m.Group(name, 3) != chanel) return false;
    kind = m.Group(name, 1);
    device = m.Group(name, 2);
    return true;
}

// The number of settings sections of the channel's devices.
long CountDevices(const Pelmar::SECTIONS& sections, const std::string& chanel)
{
    long count = 0;
    std::string kind, device;
    for (const auto& s : sections)
        if (ParseDeviceSection(s.first, chanel, kind, device) && kind == "Options") ++count;
    return count;
}

}  // namespace

CRemoveUSOPage::CRemoveUSOPage(std::string docType, std::string query, std::string headExtra)
    : CTolvan(docType, query, headExtra)
{
}

CRemoveUSOPage::~CRemoveUSOPage() {}

// A channel number that is no section number names no channel: nothing is
// written. Nothing is written either when the kept devices would need
// numbers past 99999.
void CRemoveUSOPage::Build()
{
    Pelmar::CPelmar& config = LeaveToExit(new Pelmar::CPelmar(Paths::KORDAL_INI));
    ConfigChange change(config);
    if (change.Ready()) RemoveDevices(config, change);
    change.Finish(*this);
}

// The count goes down by one for each device erased, and is not below 0
// after a removal.
void CRemoveUSOPage::RemoveDevices(Pelmar::CPelmar& config, ConfigChange& change)
{
    const std::string chanel = ParamValue(request->params, "sectionNumber");
    if (!IsSectionNumber(chanel)) return change.Refuse("sectionNumber is no channel number");
    const std::string options = OptionsSectionName(chanel);
    long count = ReadLong(FirstValue(config.sections, options, "quan_USO"));
    change.Print(std::to_string(count) + "\n");
    for (const std::string& device : DevicesToDelete(request->params)) {
        if (EraseDevice(config.sections, device, chanel)) count = count > 0 ? count - 1 : 0;
        change.Print(std::to_string(count) + "\n");
    }
    if (CountDevices(config.sections, chanel) > Limits::MAX_SECTION_NUMBER)
        return change.Refuse("more devices would stay than can be numbered");

    Pelmar::SECTIONS renumbered;
    long next = 1;
    std::string kind, device;
    // The sections move into the new model instead of being copied: each is
    // taken once, and the old model is dropped.
    for (auto& s : config.sections) {
        if (!ParseDeviceSection(s.first, chanel, kind, device)) {
            renumbered.emplace_hint(renumbered.end(), s.first, std::move(s.second));
            continue;
        }
        if (kind != "Options") continue;  // moves with its device's settings section
        const std::string c = std::to_string(next++);
        const std::string name = DeviceOptionsSectionName(c, chanel);
        renumbered[name] = std::move(s.second);
        renumbered[AttachSectionName(c, chanel)] = TakeSection(config.sections, AttachSectionName(device, chanel));
        renumbered[TrendSectionName(c, chanel)] = TakeSection(config.sections, TrendSectionName(device, chanel));
        change.Print(name);
    }
    config.sections.swap(renumbered);
    config.SetValue(options, "quan_USO", std::to_string(count));
}
