#pragma once
// The channel sections of kordal.ini as every channel page reads them:
// recognising channel and driver sections, reading a channel's port keys and
// its driver, and telling whether a channel lies on a given port.
//
// Nothing here changes a model: sections are looked up with find(), never
// created. Of every key only the first value counts; a missing section, key or
// value reads as the empty text.
#include <string>
#include <vector>

#include "CPelmar.h"

namespace Kordal {

using Pelmar::FindSection;
using Pelmar::FirstValue;
using Pelmar::HasValue;
using Pelmar::KEYS;
using Pelmar::SECTIONS;

// The kind of a channel: the word after the blank in "[Channel<N> <kind>]".
enum class Kind { None, Serial, Tcp, Udp };

// Sets of kinds for the enumerators.
enum KindMask : unsigned { SERIAL = 1u, TCP = 2u, UDP = 4u, NETWORK = TCP | UDP, ANY_KIND = SERIAL | TCP | UDP };

// "serial", "tcp" and "udp" exactly (case-sensitive); anything else is None.
Kind KindFromText(const std::string& text);
// "serial", "tcp", "udp"; "" for None.
std::string KindText(Kind kind);
bool InMask(Kind kind, unsigned mask);
// The set holding only kind; empty (0) for None, so that a request's unknown
// kind selects no section at all.
unsigned MaskOf(Kind kind);

// ---- Section names ------------------------------------------------------

// "[Channel<number> <kind>]"; number is used as written (leading zeros stay).
std::string ChanelSectionName(const std::string& number, Kind kind);
// "[Options Channel<number>]", number as written.
std::string OptionsSectionName(const std::string& number);

// Whole-name match of "\[Channel(\d{1,5}) (serial|tcp|udp)\]" restricted to
// the kinds in mask; number is the digits as written.
bool ParseChanelSection(const std::string& name, unsigned mask, std::string& number, Kind& kind);
// The same pattern searched anywhere in the name (a few pages take a section
// whose name merely contains a channel section name); number and kind are those
// of the leftmost match.
bool SearchChanelSection(const std::string& name, unsigned mask, std::string& number, Kind& kind);
// Whole-name match of "\[Options Channel(\d{1,5})\]".
bool ParseOptionsSection(const std::string& name, std::string& number);

// True for every section that belongs to a channel: "[Channel<N> serial|tcp|udp]",
// "[Options Channel<N>]", "[Options USO<i> Channel<N>]", "[Attach USO<i> Channel<N>]"
// and "[Trend USO<i> Channel<N>]", N and i of one to five digits (whole name).
bool IsChanelOwnedSection(const std::string& name);
// The same test; number becomes the channel number N as written.
bool ParseChanelOwnedSection(const std::string& name, std::string& number);

// One channel section of a loaded model.
struct ChanelSection {
    const std::string* name = nullptr;  // the section name in the model
    std::string number;                 // N as written
    Kind kind = Kind::None;
    const KEYS* keys = nullptr;  // the section's keys in the model
};

// Every section whose whole name is a channel section of a kind in mask, in
// section order (byte order of the names). The pointers stay valid while the
// model is not changed.
std::vector<ChanelSection> ChanelSections(const SECTIONS& sections, unsigned mask = ANY_KIND);

// ---- Drivers ------------------------------------------------------------

// The driver key of forms and maps: type_USO, ";", type_protocol.
std::string DriverKey(const std::string& typeUSO, const std::string& typeProtocol);

// The driver of channel number (as written): the first type_USO and
// type_protocol of "[Options Channel<number>]". Returns false, leaving key
// untouched, when that section is missing or either key holds no value.
bool ChanelDriverKey(const SECTIONS& sections, const std::string& number, std::string& key);
// The same, but only the section must exist; a missing key or value reads as
// empty. Returns false when the section is missing.
bool ChanelDriverKeyLoose(const SECTIONS& sections, const std::string& number, std::string& key);

}  // namespace Kordal
