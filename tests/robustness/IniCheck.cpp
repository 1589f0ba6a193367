/*
 * Checks what a page did to kordal.ini or vkrconf.ini by writing the old and new bytes to a
 * temporary file each, loading both through Pelmar::CPelmar and comparing their sections.
 * ConfigurationKept runs in a fixed order. It rejects any change on pages that must not write,
 * then new NUL or carriage-return bytes, then keys or sections holding kLineMarker. Next it runs
 * one check for the sections outside channels (OptionsOnly, DevicesOnly or OthersKept), then one
 * check for channel structure (AddsOnly, PortsMovedOnly or RenumberedWhole). CsdSectionKept lets
 * exactly one vkrconf.ini section change, and only in its channel keys.
 */
#include "IniCheck.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <unistd.h>

#include "AttackValues.h"
#include "KordalNumbers.h"
#include "Regexp.h"

namespace robustness {

namespace {

using Pelmar::KEYS;
using Pelmar::SECTIONS;

// Held apart from the other sections: several checks let it appear or vanish, because it carries
// quan_channels and the three general options.
const char kGeneral[] = "[General Options]";
// Equals the largest number DevicePattern's five digits allow, so capping quan_USO here drops no
// device that a larger count would keep.
const long kMaxDevices = 99999;

const CRegexpT<char>& ChanelPattern()
{
    // The match must cover the whole name. Group 1 is the number as written (leading zeros kept)
    // and group 2 the kind. The static is built once, on first use.
    static const CRegexpT<char> pattern("\\[Channel(\\d{1,5}) (serial|tcp|udp)\\]");
    return pattern;
}

const CRegexpT<char>& OwnedPattern()
{
    // Matches port sections, channel options and the three per-device sections. IsChanelOwned and
    // AddsOnly rely on it.
    static const CRegexpT<char> pattern(
        "\\[(Channel\\d{1,5} (serial|tcp|udp)|Options Channel\\d{1,5}|(Options|Attach|Trend) USO\\d{1,5} "
        "Channel\\d{1,5})\\]");
    return pattern;
}

// Writes each key as "key=" followed by every value, each ended by \x1f, one key per line; a key
// with values a and b gives "k=a\x1fb\x1f\n". This text goes into failure messages and into
// Fingerprint. An absent section gives "".
std::string Dump(const SECTIONS& sections, const std::string& name)
{
    std::string text;
    auto s = sections.find(name);
    if (s == sections.end()) return text;
    for (const auto& key : s->second) {
        text += key.first + "=";
        for (const std::string& value : key.second) text += value + "\x1f";
        text += "\n";
    }
    return text;
}

// Returns "" when the section or key is missing or has no values, so callers cannot tell those
// cases from a stored empty value.
std::string First(const SECTIONS& sections, const std::string& section, const std::string& key)
{
    auto s = sections.find(section);
    if (s == sections.end()) return "";
    auto k = s->second.find(key);
    return k == s->second.end() || k->second.empty() ? "" : k->second.front();
}

// A section's keys and values, quan_channels of the general options left out.
KEYS Kept(const std::string& name, KEYS keys)
{
    // Channel-adding pages rewrite quan_channels, so it is left out of every comparison made
    // through Kept.
    if (name == kGeneral) keys.erase("quan_channels");
    return keys;
}

// Every section that belongs to no channel is in after with the same keys
// and values (quan_channels aside).
::testing::AssertionResult OthersKept(const SECTIONS& before, const SECTIONS& after)
{
    for (const auto& section : before) {
        // Channel-owned sections are left to the per-change check in ConfigurationKept's second
        // stage.
        if (IsChanelOwned(section.first)) continue;
        auto found = after.find(section.first);
        if (found == after.end()) return ::testing::AssertionFailure() << "section " << section.first << " is lost";
        if (Kept(section.first, section.second) != Kept(found->first, found->second))
            return ::testing::AssertionFailure() << "section " << section.first << " changed:\n"
                                                 << Dump(before, section.first) << "became\n"
                                                 << Dump(after, section.first);
    }
    // [General Options] may appear even when it was absent before, since a save may create it to
    // hold quan_channels.
    for (const auto& section : after)
        if (!IsChanelOwned(section.first) && !before.count(section.first) && section.first != kGeneral)
            return ::testing::AssertionFailure() << "a section appeared that belongs to no channel: " << section.first;
    return ::testing::AssertionSuccess();
}

// Only the three general options changed or went: every other key of
// [General Options] (quan_channels too) and every other section as it was.
::testing::AssertionResult OptionsOnly(const SECTIONS& before, const SECTIONS& after)
{
    auto others = [](const std::string& name, KEYS keys) {
        // Strips the three options only from [General Options]; every other section is compared
        // whole.
        if (name == kGeneral)
            for (const char* option : {"var_primary", "work_mode", "roll_trend_conv"}) keys.erase(option);
        return keys;
    };
    for (const auto& section : before) {
        auto found = after.find(section.first);
        // If [General Options] vanished, its remaining keys are compared against an empty set.
        // Example: before {work_mode=1}, after absent: both sides are empty, so this passes.
        // Before {work_mode=1, quan_channels=2} fails.
        const KEYS kept = found == after.end() ? KEYS() : others(found->first, found->second);
        if ((found == after.end() && section.first != kGeneral) || others(section.first, section.second) != kept)
            return ::testing::AssertionFailure() << "section " << section.first << " changed beyond the options:\n"
                                                 << Dump(before, section.first) << "became\n"
                                                 << Dump(after, section.first);
    }
    for (const auto& section : after)
        if (!before.count(section.first) && section.first != kGeneral)
            return ::testing::AssertionFailure() << "a section appeared: " << section.first;
    return ::testing::AssertionSuccess();
}

// Declared ahead because DevicesOnly uses it above its definition.
const CRegexpT<char>& DevicePattern();

// Only devices changed: sections [Options|Attach|Trend USO<i> Channel<N>]
// and quan_USO of [Options Channel<N>]; every other section and key as it was.
::testing::AssertionResult DevicesOnly(const SECTIONS& before, const SECTIONS& after)
{
    auto isDevice = [](const std::string& name) { return DevicePattern().MatchExact(name).IsMatched(); };
    auto kept = [](const std::string& name, KEYS keys) {
        // Any section whose name starts with "[Options Channel" loses quan_USO before comparing,
        // since device pages rewrite the count.
        if (name.compare(0, 16, "[Options Channel") == 0) keys.erase("quan_USO");
        return keys;
    };
    for (const auto& section : before) {
        // Device sections may change, appear or vanish freely, so they are skipped here and in the
        // appearance loop below.
        if (isDevice(section.first)) continue;
        auto found = after.find(section.first);
        if (found == after.end()) return ::testing::AssertionFailure() << "section " << section.first << " is lost";
        if (kept(section.first, section.second) != kept(found->first, found->second))
            return ::testing::AssertionFailure() << "section " << section.first << " changed beyond its devices:\n"
                                                 << Dump(before, section.first) << "became\n"
                                                 << Dump(after, section.first);
    }
    for (const auto& section : after)
        if (!before.count(section.first) && !isDevice(section.first))
            return ::testing::AssertionFailure() << "a section appeared that is no device's: " << section.first;
    return ::testing::AssertionSuccess();
}

// A reader of the file that ends lines or strings there would see other keys.
::testing::AssertionResult NoNewControlBytes(const std::string& before, const std::string& after)
{
    // A byte already present before is tolerated; only its first arrival counts.
    for (const char c : {'\0', '\r'})
        if (after.find(c) != std::string::npos && before.find(c) == std::string::npos)
            return ::testing::AssertionFailure() << (c ? "a carriage return" : "a NUL byte") << " reached the file";
    return ::testing::AssertionSuccess();
}

// No line of an injected value became a key or section of its own.
::testing::AssertionResult NoInjectedLines(const SECTIONS& after)
{
    for (const auto& section : after) {
        // A marker in a section or key name means a line break in an injected value split it off
        // into a line of its own.
        if (section.first.find(kLineMarker) != std::string::npos)
            return ::testing::AssertionFailure() << "an injected line became the section " << section.first;
        for (const auto& key : section.second)
            if (key.first.find(kLineMarker) != std::string::npos)
                return ::testing::AssertionFailure()
                       << "an injected line became the key " << key.first << " of " << section.first;
    }
    return ::testing::AssertionSuccess();
}

struct Chanel {
    // The number stays as matched text, so "07" and "7" are different channels to the checks
    // below.
    std::string number, kind;
};

std::vector<Chanel> Chanels(const SECTIONS& sections)
{
    std::vector<Chanel> list;
    for (const auto& section : sections) {
        MatchResultT m = ChanelPattern().MatchExact(section.first);
        if (m.IsMatched()) list.push_back({m.Group(section.first, 1), m.Group(section.first, 2)});
    }
    return list;
}

const CRegexpT<char>& DevicePattern()
{
    static const CRegexpT<char> pattern("\\[(Options|Attach|Trend) USO(\\d{1,5}) Channel(\\d{1,5})\\]");
    return pattern;
}

// The device sections of a model by channel number text: (device number,
// section name), in the model's order.
typedef std::map<std::string, std::vector<std::pair<long, std::string>>> Devices;

Devices DevicesOf(const SECTIONS& sections)
{
    Devices devices;
    for (const auto& section : sections) {
        MatchResultT m = DevicePattern().MatchExact(section.first);
        if (!m.IsMatched()) continue;
        // A section with a leading-zero device number is left out here. Fingerprint then never
        // names it, so RenumberedWhole fails if such a section is non-empty after the request.
        const std::string j = m.Group(section.first, 2);
        // Device numbers are written without leading zeros.
        if (std::to_string(ReadLong(j)) != j) continue;
        devices[m.Group(section.first, 3)].emplace_back(ReadLong(j), section.first);
    }
    return devices;
}

// A channel's whole content (kind, port section, driver section, devices
// 1..quan_USO with their tag lists) independent of its number; names
// collects the sections it is made of.
std::string Fingerprint(const SECTIONS& sections, const Devices& devices, const Chanel& c, std::set<std::string>& names)
{
    // Only the kind and the section contents go into the text, never the channel number, so a
    // channel renumbered from 3 to 1 keeps its fingerprint.
    const std::string chanel = "[Channel" + c.number + " " + c.kind + "]";
    const std::string options = "[Options Channel" + c.number + "]";
    names.insert(chanel);
    names.insert(options);
    std::string text = c.kind + "\n" + Dump(sections, chanel) + "|" + Dump(sections, options);
    // The count is 0 when the options section or quan_USO is missing or holds no value. With 0,
    // every device of the channel is left out.
    long count = sections.count(options) && sections.at(options).count("quan_USO") &&
                         !sections.at(options).at("quan_USO").empty()
                     ? ReadLong(First(sections, options, "quan_USO"))
                     : 0;
    if (count > kMaxDevices) count = kMaxDevices;
    auto own = devices.find(c.number);
    // A channel without device sections gives a fingerprint of only its kind and its two dumps.
    if (own == devices.end()) return text;
    std::vector<std::pair<long, std::string>> kept;
    for (const auto& device : own->second) {
        // Devices outside 1..count are kept out of both the text and names. A stray non-empty one
        // therefore shows up as unowned in RenumberedWhole.
        if (device.first < 1 || device.first > count) continue;
        names.insert(device.second);
        // The name without the channel number.
        kept.emplace_back(device.first, device.second.substr(0, device.second.find(" Channel")) + "\n" +
                                            Dump(sections, device.second));
    }
    // Sorting orders devices by number, not name text, so USO2 comes before USO10 whatever the
    // order of the map.
    std::sort(kept.begin(), kept.end());
    for (const auto& device : kept) text += "|" + device.second;
    return text;
}

::testing::AssertionResult AddsOnly(const SECTIONS& before, const SECTIONS& after)
{
    // Every earlier section must survive with equal keys, quan_channels aside, including channel
    // sections.
    for (const auto& section : before) {
        auto found = after.find(section.first);
        if (found == after.end()) return ::testing::AssertionFailure() << "section " << section.first << " is lost";
        if (Kept(section.first, section.second) != Kept(found->first, found->second))
            return ::testing::AssertionFailure() << "section " << section.first << " changed:\n"
                                                 << Dump(before, section.first) << "became\n"
                                                 << Dump(after, section.first);
    }
    // Numbers of the channels that existed before; a new section must not reuse one.
    std::set<std::string> used;
    for (const Chanel& c : Chanels(before)) used.insert(c.number);
    for (const auto& section : after) {
        if (before.count(section.first) || section.first == kGeneral) continue;
        MatchResultT chanel = ChanelPattern().MatchExact(section.first);
        std::string number;
        // A new section is accepted only as a port section or an [Options Channel<N>] section. For
        // "[Options Channel7]", substr(16, size - 17) strips the prefix and the bracket, leaving
        // "7". Device sections are not accepted here.
        if (chanel.IsMatched())
            number = chanel.Group(section.first, 1);
        else if (section.first.compare(0, 16, "[Options Channel") == 0 &&
                 OwnedPattern().MatchExact(section.first).IsMatched())
            number = section.first.substr(16, section.first.size() - 17);
        else
            return ::testing::AssertionFailure() << "a section appeared that no new channel owns: " << section.first;
        if (used.count(number))
            return ::testing::AssertionFailure()
                   << "a new section took the number of an existing channel: " << section.first;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PortsMovedOnly(const SECTIONS& before, const SECTIONS& after)
{
    for (const auto& section : before) {
        // Port sections are exempt. Every other section, [General Options] included, must be
        // exactly equal; Kept is not applied.
        if (ChanelPattern().MatchExact(section.first).IsMatched()) continue;
        auto found = after.find(section.first);
        if (found == after.end()) return ::testing::AssertionFailure() << "section " << section.first << " is lost";
        if (section.second != found->second)
            return ::testing::AssertionFailure() << "section " << section.first << " changed:\n"
                                                 << Dump(before, section.first) << "became\n"
                                                 << Dump(after, section.first);
    }
    // Only the number multisets are compared, so a channel may change kind ([Channel1 serial] to
    // [Channel1 tcp]). Duplicate numbers are counted.
    std::multiset<std::string> numbersBefore, numbersAfter;
    for (const Chanel& c : Chanels(before)) numbersBefore.insert(c.number);
    for (const Chanel& c : Chanels(after)) numbersAfter.insert(c.number);
    if (numbersBefore != numbersAfter) return ::testing::AssertionFailure() << "the channel numbers changed";
    for (const auto& section : after)
        if (!before.count(section.first) && !ChanelPattern().MatchExact(section.first).IsMatched())
            return ::testing::AssertionFailure() << "a section appeared: " << section.first;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult RenumberedWhole(const SECTIONS& before, const SECTIONS& after)
{
    // Holds one fingerprint per original channel, as a multiset so that two identical channels
    // must both be matched. Names collected from the old file are discarded.
    std::multiset<std::string> original;
    std::set<std::string> ignored;
    const Devices devicesBefore = DevicesOf(before), devicesAfter = DevicesOf(after);
    for (const Chanel& c : Chanels(before)) original.insert(Fingerprint(before, devicesBefore, c, ignored));

    std::set<std::string> owned;
    const std::vector<Chanel> kept = Chanels(after);
    std::set<long> numbers;
    for (const Chanel& c : kept) {
        // Every new number must be canonical ("02" fails) and unique among the kept channels.
        if (std::to_string(ReadLong(c.number)) != c.number || !numbers.insert(ReadLong(c.number)).second)
            return ::testing::AssertionFailure() << "channel number " << c.number << " is not a new number of its own";
        // Each kept channel uses up one equal original fingerprint, so one original cannot account
        // for two kept channels.
        auto same = original.find(Fingerprint(after, devicesAfter, c, owned));
        if (same == original.end())
            return ::testing::AssertionFailure()
                   << "channel " << c.number << " " << c.kind
                   << " is none of the original channels: its sections or devices changed";
        original.erase(same);
    }
    // A unique set is exactly 1..n when its least member is 1 and its greatest equals its size.
    // {1,2,3} passes; {1,3} fails, because 3 ≠ 2.
    if (!numbers.empty() && (*numbers.begin() != 1 || *numbers.rbegin() != static_cast<long>(numbers.size())))
        return ::testing::AssertionFailure() << "the channels are not numbered 1.." << numbers.size();
    // Compared as text, so a missing key ("") fails even when no channels remain, where "0" is
    // expected.
    if (First(after, kGeneral, "quan_channels") != std::to_string(kept.size()))
        return ::testing::AssertionFailure() << "quan_channels is " << First(after, kGeneral, "quan_channels")
                                             << " for " << kept.size() << " channels";
    // A leftover channel-owned section is tolerated only if it is empty.
    for (const auto& section : after)
        if (IsChanelOwned(section.first) && !owned.count(section.first) && !section.second.empty())
            return ::testing::AssertionFailure() << "section " << section.first << " belongs to no kept channel";
    return ::testing::AssertionSuccess();
}

}  // namespace

bool IsChanelOwned(const std::string& section)
{
    return OwnedPattern().MatchExact(section).IsMatched();
}

::testing::AssertionResult LoadIni(const std::string& cp866, Pelmar::SECTIONS& sections)
{
    std::error_code ec;
    // Errors are kept in ec and not checked; if the directory is missing, mkstemp fails and
    // reports the path.
    std::filesystem::create_directories(ROBUSTNESS_WORK_DIR, ec);
    std::string path = std::string(ROBUSTNESS_WORK_DIR) + "/ini-XXXXXX";
    // mkstemp rewrites the XXXXXX in place, so path then names the created file used below and
    // removed after loading.
    int fd = ::mkstemp(&path[0]);
    if (fd < 0) return ::testing::AssertionFailure() << "cannot create " << path;
    // A short write counts as failure and is reported as load code -1.
    bool written = ::write(fd, cp866.data(), cp866.size()) == static_cast<ssize_t>(cp866.size());
    ::close(fd);
    Pelmar::CPelmar ini(path);
    int loaded = written ? ini.Load() : -1;
    // The file is removed before the result is checked, so nothing is left behind on failure.
    std::remove(path.c_str());
    if (loaded != 0) return ::testing::AssertionFailure() << "the file does not load (" << loaded << ")";
    sections = ini.sections;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ConfigurationKept(Change change, const std::string& before, const std::string& after)
{
    // Identical bytes pass for every kind of change, including None and CsdSection.
    if (after == before) return ::testing::AssertionSuccess();
    if (change == Change::None) return ::testing::AssertionFailure() << "kordal.ini changed on a page that only reads";
    if (change == Change::CsdSection) return ::testing::AssertionFailure() << "kordal.ini changed on a csd.cgi save";
    // An empty result cannot be told apart from a deleted file, since the header documents "" for
    // a gone file.
    if (after.empty()) return ::testing::AssertionFailure() << "kordal.ini is gone or empty";
    ::testing::AssertionResult result = NoNewControlBytes(before, after);
    if (!result) return result;
    SECTIONS b, a;
    ::testing::AssertionResult loaded = LoadIni(before, b);
    // The prefix shows that the old file, not the saved one, failed to load.
    if (!loaded) return ::testing::AssertionFailure() << "the original: " << loaded.message();
    loaded = LoadIni(after, a);
    if (!loaded) return loaded;
    result = NoInjectedLines(a);
    // First stage: the Options and Devices pages get their own narrow checks, and every other
    // change gets OthersKept.
    if (result && change == Change::Options)
        result = OptionsOnly(b, a);
    else if (result && change == Change::Devices)
        result = DevicesOnly(b, a);
    else if (result)
        result = OthersKept(b, a);
    if (result) {
        // Second stage, reached only when the first passed: three kinds also need a channel
        // structure check. The other four kinds are fully covered by the first stage.
        switch (change) {
        case Change::Adds: result = AddsOnly(b, a); break;
        case Change::Moves: result = PortsMovedOnly(b, a); break;
        case Change::Renumbers: result = RenumberedWhole(b, a); break;
        case Change::None:
        case Change::Options:
        case Change::CsdSection:
        case Change::Devices: break;
        }
    }
    return result;
}

::testing::AssertionResult CsdSectionKept(const std::string& before, const std::string& after)
{
    // Identical files pass whether or not the page saved.
    if (after == before) return ::testing::AssertionSuccess();
    if (after.empty()) return ::testing::AssertionFailure() << "vkrconf.ini is gone or empty";
    ::testing::AssertionResult result = NoNewControlBytes(before, after);
    if (!result) return result;
    SECTIONS b, a;
    ::testing::AssertionResult loaded = LoadIni(before, b);
    if (!loaded) return ::testing::AssertionFailure() << "the original: " << loaded.message();
    loaded = LoadIni(after, a);
    if (!loaded) return loaded;
    result = NoInjectedLines(a);
    if (!result) return result;

    // The eight port settings plus "string"; only these may differ in the one changed section.
    static const std::set<std::string> channelKeys = {
        "tty", "tel", "tout", "com_baud", "com_databits", "com_stopbits", "com_parity", "Init_str", "string"};
    auto others = [](KEYS keys) {
        for (const std::string& key : channelKeys) keys.erase(key);
        return keys;
    };
    std::string changed;
    for (const auto& section : b) {
        auto found = a.find(section.first);
        if (found == a.end()) return ::testing::AssertionFailure() << "section " << section.first << " is lost";
        if (found->second == section.second) continue;
        // A second differing section fails, as does a difference in any key outside channelKeys.
        if (!changed.empty() || others(section.second) != others(found->second))
            return ::testing::AssertionFailure() << "section " << section.first << " changed beyond one channel:\n"
                                                 << Dump(b, section.first) << "became\n"
                                                 << Dump(a, section.first);
        changed = section.first;
    }
    for (const auto& section : a) {
        if (b.count(section.first)) continue;
        // A new section is allowed only when no other section changed and it holds nothing but
        // channel keys.
        if (!changed.empty() || !others(section.second).empty())
            return ::testing::AssertionFailure() << "a section appeared beside the channel's: " << section.first;
        changed = section.first;
    }
    if (changed.empty()) return ::testing::AssertionFailure() << "the file changed, but none of its sections did";
    // First gives "" both for a missing key and for an empty value, so either one fails.
    if (First(a, changed, "string").empty())
        return ::testing::AssertionFailure() << "the channel " << changed << " was stored without its string";
    return ::testing::AssertionSuccess();
}

}  // namespace robustness
