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

namespace Chanel {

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

// ---- Looking sections and values up -------------------------------------

// The section named name, or null. Never creates it.
const KEYS* FindSection(const SECTIONS& sections, const std::string& name);
// True when the key is there with at least one value (an empty text counts).
bool HasValue(const KEYS* keys, const std::string& key);
// The first value of the key; "" when the section (null), key or value is missing.
std::string FirstValue(const KEYS* keys, const std::string& key);
std::string FirstValue(const SECTIONS& sections, const std::string& section, const std::string& key);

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

// One channel section of a loaded model.
struct ChanelSection {
    const std::string* name = nullptr;  // the section name in the model
    std::string number;                 // N as written
    Kind kind = Kind::None;
    const KEYS* keys = nullptr;         // the section's keys in the model
};

// Every section whose whole name is a channel section of a kind in mask, in
// section order (byte order of the names). The pointers stay valid while the
// model is not changed.
std::vector<ChanelSection> ChanelSections(const SECTIONS& sections, unsigned mask = ANY_KIND);

// ---- Ports --------------------------------------------------------------

// A port: a serial port (com), a TCP endpoint (address, remote port) or a UDP
// endpoint (address, remote port, local port). The remote port of a TCP
// channel is its key IP_port; in requests it travels as IP_port_remote.
struct Port {
    Kind kind = Kind::None;
    std::string com;
    std::string addrRemote;
    std::string portRemote;
    std::string portLocal;
};

Port SerialPort(const std::string& com);
Port TcpPort(const std::string& addrRemote, const std::string& portRemote);
Port UdpPort(const std::string& addrRemote, const std::string& portRemote, const std::string& portLocal);
// The port of the given kind from a request's com, IP_addr_remote,
// IP_port_remote and IP_port_local (only the kind's own values are taken).
Port MakePort(Kind kind, const std::string& com, const std::string& addrRemote, const std::string& portRemote,
              const std::string& portLocal);

// The port keys of a channel section of the given kind, first values, a missing
// key reading as empty: serial com_number; tcp IP_addr_remote, IP_port; udp
// IP_addr_remote, IP_port_remote, IP_port_local.
Port PortOfSection(Kind kind, const KEYS* keys);
// True when every port key of the kind holds a value: only then is a network
// channel section an endpoint.
bool HasPortKeys(Kind kind, const KEYS* keys);

// Key by key, as exact text: the same kind and equal values of every port key
// of that kind ("01" differs from "1"; a TCP endpoint never equals a UDP one).
bool SamePort(const Port& a, const Port& b);
// The port id shown and sent: com; "addr;port"; "addr;remote;local".
std::string PortId(const Port& port);
// The values run together without separators (the identity text of the older
// pages; it cannot tell apart endpoints whose values divide differently).
std::string PortRunTogether(const Port& port);
// The number com_number reads as (leading white space and a sign allowed,
// reading stops at the first non-digit, 0 without digits or key), saturated
// to 32 bits as on the controller.
long ComNumber(const KEYS* keys);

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

// ---- Loading a configuration that will be saved -------------------------

// Loads the file at path into model for a page that changes and saves it.
// True when the file was read, or when nothing stands at the path (the page
// then starts from an empty model and creates the file). False when something
// stands there but cannot be read (wrong kind of file, a link that leads
// nowhere, a read error): such a page must change and save nothing, or its
// save would replace the configuration by an almost empty one.
bool LoadForChange(Pelmar::CPelmar& model, const std::string& path);

// Sets quan_channels in "[General Options]" (created when missing) to the
// number of channel sections of the model, the count every page that adds or
// drops channels writes.
void SetChanelCount(Pelmar::CPelmar& model);

}  // namespace Chanel
