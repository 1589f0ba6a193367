#pragma once
// Dropping channels from kordal.ini and renumbering the rest: the channels
// that stay are numbered 1, 2, 3 ... in section-name order, each taking its
// driver section, its devices and their tag lists along under the new number;
// every section that belongs to no channel stays as it was. Shared by the
// network channel list's remove page and the bind CGI's unbind page.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CPelmar.h"
#include "ChanelSections.h"

namespace Kordal {

// The caller's decision for one channel section: true keeps the channel. It
// may print lines of its own before it answers.
typedef std::function<bool(const std::string& name, const std::string& number, Kind kind, const KEYS& keys)> KeepChanel;
// Runs after each kept channel has been copied, with its old channel section's
// name and its new number.
typedef std::function<void(const std::string& oldName, long newNumber)> AfterCopy;

// The device sections of a model ("[Options USO<i> Channel<N>]",
// "[Attach USO<i> Channel<N>]", "[Trend USO<i> Channel<N>]") by the channel
// number N as written: device number i and the section's name. Only names
// whose i is written without leading zeros are listed, since device i of a
// channel is always looked up under its plain decimal number.
typedef std::map<std::string, std::vector<std::pair<long, const std::string*>>> DeviceSections;
DeviceSections IndexDeviceSections(const SECTIONS& sections);

// Copies the kept channel section name (keys, kind, old number as written)
// from old into rebuilt under the number newNumber: the channel section, its
// driver section "[Options Channel<number>]" and, for i = 1 .. quan_USO of
// that driver section, the device's three sections. A section that is not
// there is not created.
void CopyChannel(const SECTIONS& old, SECTIONS& rebuilt, const DeviceSections& devices, const std::string& name,
                 const KEYS& keys, Kind kind, const std::string& number, long newNumber);

// Walks the channel sections of the loaded ini in name order, asks keep for
// each, copies the kept ones under 1, 2, 3 ..., carries over every section
// that belongs to no channel, sets quan_channels in "[General Options]" to the
// number of kept channels; the caller saves. Returns false without changing
// the model when more channels stay than numbers (1 .. 99999) can be given.
bool RebuildChannels(Pelmar::CPelmar& ini, const KeepChanel& keep, const AfterCopy& afterCopy);

}  // namespace Kordal
