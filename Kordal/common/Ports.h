#pragma once
// The port of a channel: how kordal.ini stores it (the reader and the writer
// of a channel section's port keys), how requests send it and how two ports
// compare.
#include <string>
#include <vector>

#include "CPelmar.h"
#include "ChanelSections.h"

namespace Kordal {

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

// The names of the request parameters that carry a port of the kind, as
// MakePort takes them: com; IP_addr_remote, IP_port_remote; and for UDP
// IP_port_local.
std::vector<const char*> PortParamNames(Kind kind);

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

// The names of the port keys of the kind, as WritePortKeys writes them.
std::vector<const char*> PortKeyNames(Kind kind);

// Writes the port keys of port.kind into section (created when missing), the
// counterpart of PortOfSection: serial com_number; tcp IP_port and
// IP_addr_remote; udp IP_port_remote, IP_addr_remote and IP_port_local.
void WritePortKeys(Pelmar::CPelmar& ini, const std::string& section, const Port& port);

}  // namespace Kordal
