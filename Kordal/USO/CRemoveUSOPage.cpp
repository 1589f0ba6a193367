#include "CRemoveUSOPage.h"

#include <vector>

#include "CPelmar.h"
#include "ChanelSections.h"
#include "ConfigChange.h"
#include "DeviceSections.h"
#include "KordalLimits.h"
#include "KordalNumbers.h"
#include "KordalPaths.h"
#include "PageOutput.h"
#include "Regexp.h"
#include "SettingsLock.h"

using namespace Kordal;

namespace {

// The values of the request parameters whose names begin with "USO", in name order.
std::vector<std::string> DevicesToDelete(const std::map<std::string, std::string>& params)
{
    std::vector<std::string> devices;
    for (const auto& p : params)
        if (p.first.compare(0, 3, "USO") == 0) devices.push_back(p.second);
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

// The section of name, or an empty one.
Pelmar::KEYS SectionOrEmpty(const Pelmar::SECTIONS& sections, const std::string& name)
{
    const Pelmar::KEYS* keys = FindSection(sections, name);
    return keys ? *keys : Pelmar::KEYS();
}

// True when name is a device section of the channel: kind becomes "Options",
// "Attach" or "Trend" and device its number as written.
bool ParseDeviceSection(const std::string& name, const std::string& chanel, std::string& kind, std::string& device)
{
    static const CRegexpT<char> pattern("\\[(Options|Attach|Trend) USO(\\d{1,5}) Channel(\\d{1,5})\\]");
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

// A channel number that is no section number names no channel: the counts
// are 0 and nothing is written. Nothing is written either when the kept
// devices would need numbers past 99999.
void CRemoveUSOPage::Build()
{
    CTolvan::Build();
    const std::string chanel = request->params["sectionNumber"];
    const std::vector<std::string> devices = DevicesToDelete(request->params);
    if (!IsSectionNumber(chanel)) {
        PrintPage("0\n");
        for (size_t k = 0; k < devices.size(); ++k) PrintPage("0\n");
        return;
    }
    SettingsLock lock;
    Pelmar::CPelmar config(Paths::KORDAL_INI);
    if (!lock.Held() || !LoadForChange(config, Paths::KORDAL_INI)) return;

    const std::string options = OptionsSectionName(chanel);
    long count = ReadLong(FirstValue(config.sections, options, "quan_USO"));
    PrintPage(std::to_string(count) + "\n");
    for (const std::string& device : devices) {
        if (EraseDevice(config.sections, device, chanel) && count > 0) --count;
        PrintPage(std::to_string(count) + "\n");
    }
    if (CountDevices(config.sections, chanel) > Limits::MAX_SECTION_NUMBER) return;

    Pelmar::SECTIONS renumbered;
    long next = 1;
    std::string kind, device;
    for (const auto& s : config.sections) {
        if (!ParseDeviceSection(s.first, chanel, kind, device)) {
            renumbered.emplace_hint(renumbered.end(), s.first, s.second);
            continue;
        }
        if (kind != "Options") continue;  // moves with its device's settings section
        const std::string c = std::to_string(next++);
        const std::string name = DeviceOptionsSectionName(c, chanel);
        renumbered[name] = s.second;
        renumbered[AttachSectionName(c, chanel)] = SectionOrEmpty(config.sections, AttachSectionName(device, chanel));
        renumbered[TrendSectionName(c, chanel)] = SectionOrEmpty(config.sections, TrendSectionName(device, chanel));
        PrintPage(name);
    }
    config.sections.swap(renumbered);
    config.SetValue(options, "quan_USO", std::to_string(count));
    config.Save();
}
