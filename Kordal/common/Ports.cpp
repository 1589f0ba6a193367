/*
 * Converts a channel's port between the request values, the keys of its channel section and the
 * texts used for display and comparison. Each function switches on the Kind; any kind other than
 * Serial, Tcp and Udp gives no port: an empty Port, no names, false or an empty text, and
 * WritePortKeys writes nothing. A TCP remote port is the one value stored under another name:
 * requests carry IP_port_remote, the section IP_port.
 */
#include "Ports.h"

#include "KordalNumbers.h"

namespace Kordal {

Port SerialPort(const std::string& com)
{
    Port p;
    p.kind = Kind::Serial;
    p.com = com;
    return p;
}

Port TcpPort(const std::string& addrRemote, const std::string& portRemote)
{
    Port p;
    p.kind = Kind::Tcp;
    p.addrRemote = addrRemote;
    p.portRemote = portRemote;
    return p;
}

Port UdpPort(const std::string& addrRemote, const std::string& portRemote, const std::string& portLocal)
{
    Port p;
    p.kind = Kind::Udp;
    p.addrRemote = addrRemote;
    p.portRemote = portRemote;
    p.portLocal = portLocal;
    return p;
}

Port MakePort(Kind kind, const std::string& com, const std::string& addrRemote, const std::string& portRemote,
              const std::string& portLocal)
{
    switch (kind) {
    case Kind::Serial: return SerialPort(com);
    case Kind::Tcp: return TcpPort(addrRemote, portRemote);
    case Kind::Udp: return UdpPort(addrRemote, portRemote, portLocal);
    // Port() keeps kind None and every value empty.
    default: return Port();
    }
}

std::vector<const char*> PortParamNames(Kind kind)
{
    switch (kind) {
    case Kind::Serial: return {"com"};
    case Kind::Tcp: return {"IP_addr_remote", "IP_port_remote"};
    case Kind::Udp: return {"IP_addr_remote", "IP_port_remote", "IP_port_local"};
    default: return {};
    }
}

Port PortOfSection(Kind kind, const KEYS* keys)
{
    switch (kind) {
    case Kind::Serial: return SerialPort(FirstValue(keys, "com_number"));
    case Kind::Tcp: return TcpPort(FirstValue(keys, "IP_addr_remote"), FirstValue(keys, "IP_port"));
    case Kind::Udp:
        return UdpPort(FirstValue(keys, "IP_addr_remote"), FirstValue(keys, "IP_port_remote"),
                       FirstValue(keys, "IP_port_local"));
    default: return Port();
    }
}

bool HasPortKeys(Kind kind, const KEYS* keys)
{
    switch (kind) {
    case Kind::Serial: return HasValue(keys, "com_number");
    // Both TCP keys must hold a value; one alone leaves the section no endpoint.
    case Kind::Tcp: return HasValue(keys, "IP_addr_remote") && HasValue(keys, "IP_port");
    case Kind::Udp:
        return HasValue(keys, "IP_addr_remote") && HasValue(keys, "IP_port_remote") && HasValue(keys, "IP_port_local");
    default: return false;
    }
}

bool SamePort(const Port& a, const Port& b)
{
    // Only the kind's own fields are compared; values left in other fields, such as a com text set
    // on a Tcp port, do not count.
    if (a.kind != b.kind) return false;
    switch (a.kind) {
    case Kind::Serial: return a.com == b.com;
    case Kind::Tcp: return a.addrRemote == b.addrRemote && a.portRemote == b.portRemote;
    case Kind::Udp: return a.addrRemote == b.addrRemote && a.portRemote == b.portRemote && a.portLocal == b.portLocal;
    default: return false;
    }
}

std::string PortId(const Port& port)
{
    switch (port.kind) {
    case Kind::Serial: return port.com;
    // Example: address "a" and remote port "502" give "a;502"; the UDP form adds ";" and the local
    // port.
    case Kind::Tcp: return port.addrRemote + ";" + port.portRemote;
    case Kind::Udp: return port.addrRemote + ";" + port.portRemote + ";" + port.portLocal;
    default: return std::string();
    }
}

std::string PortRunTogether(const Port& port)
{
    switch (port.kind) {
    case Kind::Serial: return port.com;
    // Example: address "a1" with port "2" and address "a" with port "12" both give "a12".
    case Kind::Tcp: return port.addrRemote + port.portRemote;
    case Kind::Udp: return port.addrRemote + port.portRemote + port.portLocal;
    default: return std::string();
    }
}

long ComNumber(const KEYS* keys)
{
    return ReadLong(FirstValue(keys, "com_number"));
}

std::vector<const char*> PortKeyNames(Kind kind)
{
    switch (kind) {
    case Kind::Serial: return {"com_number"};
    // The names are listed in the order WritePortKeys writes them, remote port before address.
    case Kind::Tcp: return {"IP_port", "IP_addr_remote"};
    case Kind::Udp: return {"IP_port_remote", "IP_addr_remote", "IP_port_local"};
    default: return {};
    }
}

// Each value goes into the key of its kind's own name; TCP's portRemote becomes IP_port, so
// PortOfSection reads it back unchanged.
void WritePortKeys(Pelmar::CPelmar& ini, const std::string& section, const Port& port)
{
    switch (port.kind) {
    case Kind::Serial: ini.SetValue(section, "com_number", port.com); break;
    case Kind::Tcp:
        ini.SetValue(section, "IP_port", port.portRemote);
        ini.SetValue(section, "IP_addr_remote", port.addrRemote);
        break;
    case Kind::Udp:
        ini.SetValue(section, "IP_port_remote", port.portRemote);
        ini.SetValue(section, "IP_addr_remote", port.addrRemote);
        ini.SetValue(section, "IP_port_local", port.portLocal);
        break;
    default: break;
    }
}

}  // namespace Kordal
