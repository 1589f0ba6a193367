#include "SweepTable.h"

#include "AttackValues.h"

namespace robustness {

namespace {

const Program kTree = {"Kordal/tree.cgi", true, false, true, false};
const Program kChanel = {"Kordal/chanel/chanel.cgi", true, false, false, false};
const Program kSerials = {"Kordal/chanel/serials.cgi", true, false, false, false};
const Program kEth = {"Kordal/chanel/eth.cgi", true, false, false, false};
const Program kBind = {"Kordal/chanel/bind.cgi", true, false, false, false};
const Program kGetBuffer = {"console/getBuffer.cgi", false, false, false, true};
const Program kGetCompressedBuffer = {"console/getCompressedBuffer.cgi", false, false, false, true};
const Program kKeyPressed = {"console/keyPressed.cgi", false, false, false, true};
const Program kSwitchConsole = {"console/switchConsole.cgi", false, false, false, true};

// A query made of first and then as many repetitions of next(k), k = 1, 2 ...,
// as the longest query string holds.
template <class Next>
std::string Longest(const std::string& first, Next next)
{
    std::string query = first;
    for (long k = 1;; ++k) {
        const std::string more = (query.empty() ? "" : "&") + next(k);
        if (query.size() + more.size() > kMaxQueryString) return query;
        query += more;
    }
}

// One case per parameter of a request.
void Add(std::vector<SweepCase>& cases, const std::string& name, const Program& program, const Params& base,
         Change change, const std::vector<std::string>& params)
{
    for (const std::string& param : params)
        cases.push_back({name + "_" + (param.empty() ? "query" : param), &program, base, param, change, {}});
}

std::vector<SweepCase> Build()
{
    std::vector<SweepCase> c;

    // Pages without parameters get the value as their whole query string.
    Add(c, "tree", kTree, {}, Change::None, {""});
    Add(c, "serials", kSerials, {}, Change::None, {""});

    // The channel dialog of a serial port, a TCP and a UDP endpoint.
    Add(c, "chanel_serial", kChanel, {{"com", "1"}, {"SectionName", "Channel1"}}, Change::None,
        {"com", "SectionName"});
    Add(c, "chanel_tcp", kChanel,
        {{"SectionName", "Channel3"}, {"IP_addr_remote", "10.0.0.1"}, {"IP_port_remote", "502"}, {"IP_port_local", ""}},
        Change::None, {"IP_addr_remote", "IP_port_remote"});
    Add(c, "chanel_udp", kChanel,
        {{"SectionName", "Channel5"}, {"IP_addr_remote", "10.0.0.2"}, {"IP_port_remote", "7000"},
         {"IP_port_local", "7001"}},
        Change::None, {"IP_addr_remote", "IP_port_remote", "IP_port_local"});

    // The network list, its add and its remove page.
    Add(c, "eth_list", kEth, {}, Change::None, {"mode"});
    Add(c, "eth_save", kEth,
        {{"mode", "save"}, {"count", "2"}, {"chanelType", "tcp"}, {"TypeUSO", "Modbus"}, {"TypeProtocol", "TCP"}},
        Change::Adds, {"count", "chanelType", "TypeUSO", "TypeProtocol"});
    Add(c, "eth_remove", kEth,
        {{"mode", "remove"}, {"IP_addr_remote", "10.0.0.2"}, {"IP_port_remote", "7000"}, {"IP_port_local", "7001"},
         {"ChanelType", "udp"}},
        Change::Renumbers, {"IP_addr_remote", "IP_port_remote", "IP_port_local", "ChanelType"});

    // The bind CGI in its four modes; an unknown mode shows the bare frame.
    const Params bindSerial = {{"mode", "bind"}, {"ChanelType", "serial"}, {"com", "3"}, {"type_USO", "Modbus"},
                               {"type_protocol", "RTU"}};
    Add(c, "bind", kBind, bindSerial, Change::Adds, {"mode"});
    Add(c, "bind_bind_serial", kBind, bindSerial, Change::Adds, {"com", "ChanelType", "type_USO", "type_protocol"});
    Add(c, "bind_bind_tcp", kBind,
        {{"mode", "bind"}, {"ChanelType", "tcp"}, {"IP_addr_remote", "10.0.0.9"}, {"IP_port_remote", "502"},
         {"type_USO", "Modbus"}, {"type_protocol", "TCP"}},
        Change::Adds, {"IP_addr_remote", "IP_port_remote"});
    Add(c, "bind_bind_udp", kBind,
        {{"mode", "bind"}, {"ChanelType", "udp"}, {"IP_addr_remote", "10.0.0.2"}, {"IP_port_remote", "7000"},
         {"IP_port_local", "7001"}, {"type_USO", "Modbus"}, {"type_protocol", "TCP"}},
        Change::Adds, {"IP_port_local"});
    // A driver whose type_USO is "..": a type_protocol that starts with "/"
    // would climb out of the drivers directory.
    Add(c, "bind_bind_dotdot", kBind,
        {{"mode", "bind"}, {"ChanelType", "serial"}, {"com", "3"}, {"type_USO", ".."}, {"type_protocol", "RTU"}},
        Change::Adds, {"type_protocol"});

    const Params unbindSerial = {{"mode", "unbind"}, {"ChanelType", "serial"}, {"com", "1"},
                                 {"type_USO1", "Modbus"}, {"type_protocol1", "RTU"}};
    Add(c, "bind_unbind_serial", kBind, unbindSerial, Change::Renumbers, {"com", "type_USO1", "type_protocol1"});
    c.back().extra.emplace_back("as many driver pairs as the query holds",
                                Longest(Query(unbindSerial), [](long k) {
                                    const std::string n = std::to_string(k + 1);
                                    return "type_USO" + n + "=Modbus&type_protocol" + n + "=RTU";
                                }));
    Add(c, "bind_unbind_udp", kBind,
        {{"mode", "unbind"}, {"ChanelType", "udp"}, {"IP_addr_remote", "10.0.0.2"}, {"IP_port_remote", "7000"},
         {"IP_port_local", "7001"}, {"type_USO1", "IEC"}, {"type_protocol1", "104"}},
        Change::Renumbers, {"IP_addr_remote", "IP_port_remote", "IP_port_local"});

    Add(c, "bind_changeport_serial", kBind,
        {{"mode", "changeport"}, {"ChanelType", "serial"}, {"com", "1"}, {"type_USO", "Modbus"},
         {"type_protocol", "RTU"}, {"com_new", "3"}},
        Change::Moves, {"com_new", "ChanelType", "com"});
    Add(c, "bind_changeport_tcp", kBind,
        {{"mode", "changeport"}, {"ChanelType", "tcp"}, {"IP_addr_remote", "10.0.0.1"}, {"IP_port_remote", "502"},
         {"type_USO", "IEC"}, {"type_protocol", "104"}, {"ChanelType_new", "udp"}, {"IP_addr_remote_new", "10.0.0.3"},
         {"IP_port_remote_new", "503"}, {"IP_port_local_new", "504"}},
        Change::Moves, {"ChanelType_new", "IP_addr_remote_new", "IP_port_remote_new", "IP_port_local_new"});
    // The save mode prints the channel type and, for UDP, the compared endpoints.
    Add(c, "bind_save_udp", kBind,
        {{"mode", "save"}, {"ChanelType", "udp"}, {"IP_addr_remote", "10.0.0.2"}, {"IP_port_remote", "7000"},
         {"IP_port_local", "7001"}, {"IP_addr_remote_new", "10.0.0.4"}, {"IP_port_remote_new", "7100"},
         {"IP_port_local_new", "7101"}},
        Change::Moves, {"ChanelType", "IP_addr_remote", "IP_addr_remote_new", "IP_port_remote_new", "IP_port_local_new"});
    Add(c, "bind_save_serial", kBind, {{"mode", "save"}, {"ChanelType", "serial"}, {"com", "2"}, {"com_new", "4"}},
        Change::Moves, {"com_new"});

    // The web console.
    Add(c, "getBuffer", kGetBuffer, {}, Change::None, {""});
    Add(c, "getCompressedBuffer", kGetCompressedBuffer, {}, Change::None, {""});
    Add(c, "keyPressed", kKeyPressed, {{"key", "65"}}, Change::None, {"key"});
    c.back().extra.emplace_back("as many keys as the query holds",
                                Longest("", [](long) { return std::string("key=65"); }));
    Add(c, "switchConsole", kSwitchConsole, {{"console", "2"}}, Change::None, {"console"});
    return c;
}

}  // namespace

const std::vector<SweepCase>& SweepCases()
{
    static const std::vector<SweepCase> cases = Build();
    return cases;
}

}  // namespace robustness
