/*
 * Renumbers a model's channels from 1 upward, keeping those the keep predicate accepts.
 * IndexDeviceSections groups the device sections by channel number text; CopyChannel copies a kept
 * channel's section, its options section and its device sections under the new number.
 * RebuildChannels builds the new map aside, adds every section no channel owns and swaps it in, so
 * a failure leaves the model as it was.
 */
#include "RebuildChannels.h"

#include "ConfigChange.h"
#include "KordalLimits.h"
#include "KordalNumbers.h"
#include "Regexp.h"

namespace Kordal {

namespace {

const CRegexpT<char>& DevicePattern()
{
    static const CRegexpT<char> pattern("\\[(?:Options|Attach|Trend) USO([1-9]\\d{0,4}) Channel(\\d{1,5})\\]");
    return pattern;
}

// The device section name with the channel number replaced: the name ends in
// "Channel<number>]".
std::string Renumbered(const std::string& name, const std::string& number, long newNumber)
{
    // Example: "[Attach USO2 Channel17]" with number "17" and new number 3 keeps "[Attach USO2
    // Channel" and gives "[Attach USO2 Channel3]".
    return name.substr(0, name.size() - number.size() - 1) + LongToText(newNumber) + "]";
}

}  // namespace

DeviceSections IndexDeviceSections(const SECTIONS& sections)
{
    DeviceSections devices;
    for (SECTIONS::const_iterator it = sections.begin(); it != sections.end(); ++it) {
        MatchResultT m = DevicePattern().MatchExact(it->first);
        if (!m.IsMatched()) continue;
        // Keyed by the channel number as written, so "07" is apart from "7"; the device number is
        // kept as a long for the quan_USO test.
        devices[m.Group(it->first, 2)].push_back(std::make_pair(ReadLong(m.Group(it->first, 1)), &it->first));
    }
    return devices;
}

void CopyChannel(const SECTIONS& old, SECTIONS& rebuilt, const DeviceSections& devices, const std::string& name,
                 const KEYS& keys, Kind kind, const std::string& number, long newNumber)
{
    const std::string newText = LongToText(newNumber);
    rebuilt[ChanelSectionName(newText, kind)] = keys;

    const KEYS* options = FindSection(old, OptionsSectionName(number));
    if (!options) return;
    rebuilt[OptionsSectionName(newText)] = *options;

    // Without quan_USO no device section follows the channel; devices numbered above it are
    // dropped.
    if (!HasValue(options, "quan_USO")) return;
    const long count = ReadLong(FirstValue(options, "quan_USO"));
    DeviceSections::const_iterator own = devices.find(number);
    if (own == devices.end()) return;
    for (const auto& device : own->second) {
        if (device.first > count) continue;
        SECTIONS::const_iterator section = old.find(*device.second);
        if (section != old.end()) rebuilt[Renumbered(section->first, number, newNumber)] = section->second;
    }
}

bool RebuildChannels(Pelmar::CPelmar& ini, const KeepChanel& keep, const AfterCopy& afterCopy)
{
    const SECTIONS& old = ini.sections;
    const DeviceSections devices = IndexDeviceSections(old);
    SECTIONS rebuilt;
    long kept = 0;
    for (const ChanelSection& s : ChanelSections(old)) {
        if (!keep(*s.name, s.number, s.kind, *s.keys)) continue;
        if (kept == Limits::MAX_SECTION_NUMBER) return false;  // no number left: the model stays as it was
        CopyChannel(old, rebuilt, devices, *s.name, *s.keys, s.kind, s.number, kept + 1);
        ++kept;
        afterCopy(*s.name, kept);
    }
    for (SECTIONS::const_iterator it = old.begin(); it != old.end(); ++it)
        if (!IsChanelOwnedSection(it->first)) rebuilt.insert(*it);

    ini.sections.swap(rebuilt);
    SetChanelCount(ini);  // the kept channels
    return true;
}

}  // namespace Kordal
