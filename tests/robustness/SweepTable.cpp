#include "SweepTable.h"

#include <string>

#include "AttackValues.h"

namespace robustness {

namespace {

// The installed programs: path, html, post, makesLinks, console (SweepTable.h).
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

std::vector<SweepRequest> Build()
{
    std::vector<SweepRequest> r;

    // Pages without parameters get the value as their whole query string.
    r.push_back({"tree", &kTree, {}, {""}, Change::None, {}});
    r.push_back({"serials", &kSerials, {}, {""}, Change::None, {}});

    // The channel dialog of a serial port, a TCP and a UDP endpoint.
    r.push_back({"chanel_serial", &kChanel, {{"com", "1"}, {"SectionName", "Channel1"}}, {"com", "SectionName"},
                 Change::None, {}});
    r.push_back({"chanel_tcp", &kChanel,
                 {{"SectionName", "Channel3"}, {"IP_addr_remote", "10.0.0.1"}, {"IP_port_remote", "502"},
                  {"IP_port_local", ""}},
                 {"IP_addr_remote", "IP_port_remote"}, Change::None, {}});
    r.push_back({"chanel_udp", &kChanel,
                 {{"SectionName", "Channel5"}, {"IP_addr_remote", "10.0.0.2"}, {"IP_port_remote", "7000"},
                  {"IP_port_local", "7001"}},
                 {"IP_addr_remote", "IP_port_remote", "IP_port_local"}, Change::None, {}});

    // The network list, its add and its remove page.
    r.push_back({"eth_list", &kEth, {}, {"mode"}, Change::None, {}});
    r.push_back({"eth_save", &kEth,
                 {{"mode", "save"}, {"count", "2"}, {"chanelType", "tcp"}, {"TypeUSO", "Modbus"},
                  {"TypeProtocol", "TCP"}},
                 {"count", "chanelType", "TypeUSO", "TypeProtocol"}, Change::Adds, {}});
    r.push_back({"eth_remove", &kEth,
                 {{"mode", "remove"}, {"IP_addr_remote", "10.0.0.2"}, {"IP_port_remote", "7000"},
                  {"IP_port_local", "7001"}, {"ChanelType", "udp"}},
                 {"IP_addr_remote", "IP_port_remote", "IP_port_local", "ChanelType"}, Change::Renumbers, {}});

    // The bind CGI in its four modes; an unknown mode shows the bare frame.
    r.push_back({"bind_bind_serial", &kBind,
                 {{"mode", "bind"}, {"ChanelType", "serial"}, {"com", "3"}, {"type_USO", "Modbus"},
                  {"type_protocol", "RTU"}},
                 {"mode", "com", "ChanelType", "type_USO", "type_protocol"}, Change::Adds, {}});
    r.push_back({"bind_bind_tcp", &kBind,
                 {{"mode", "bind"}, {"ChanelType", "tcp"}, {"IP_addr_remote", "10.0.0.9"}, {"IP_port_remote", "502"},
                  {"type_USO", "Modbus"}, {"type_protocol", "TCP"}},
                 {"IP_addr_remote", "IP_port_remote"}, Change::Adds, {}});
    r.push_back({"bind_bind_udp", &kBind,
                 {{"mode", "bind"}, {"ChanelType", "udp"}, {"IP_addr_remote", "10.0.0.2"}, {"IP_port_remote", "7000"},
                  {"IP_port_local", "7001"}, {"type_USO", "Modbus"}, {"type_protocol", "TCP"}},
                 {"IP_port_local"}, Change::Adds, {}});
    // A driver whose type_USO is "..": a type_protocol that starts with "/"
    // would climb out of the drivers directory.
    r.push_back({"bind_bind_dotdot", &kBind,
                 {{"mode", "bind"}, {"ChanelType", "serial"}, {"com", "3"}, {"type_USO", ".."},
                  {"type_protocol", "RTU"}},
                 {"type_protocol"}, Change::Adds, {}});

    const Params unbindSerial = {{"mode", "unbind"}, {"ChanelType", "serial"}, {"com", "1"},
                                 {"type_USO1", "Modbus"}, {"type_protocol1", "RTU"}};
    r.push_back({"bind_unbind_serial", &kBind, unbindSerial, {"com", "type_USO1", "type_protocol1"},
                 Change::Renumbers,
                 {{"as many driver pairs as the query holds", Longest(Query(unbindSerial), [](long k) {
                       const std::string n = std::to_string(k + 1);
                       return "type_USO" + n + "=Modbus&type_protocol" + n + "=RTU";
                   })}}});
    r.push_back({"bind_unbind_udp", &kBind,
                 {{"mode", "unbind"}, {"ChanelType", "udp"}, {"IP_addr_remote", "10.0.0.2"}, {"IP_port_remote", "7000"},
                  {"IP_port_local", "7001"}, {"type_USO1", "IEC"}, {"type_protocol1", "104"}},
                 {"IP_addr_remote", "IP_port_remote", "IP_port_local"}, Change::Renumbers, {}});

    r.push_back({"bind_changeport_serial", &kBind,
                 {{"mode", "changeport"}, {"ChanelType", "serial"}, {"com", "1"}, {"type_USO", "Modbus"},
                  {"type_protocol", "RTU"}, {"com_new", "3"}},
                 {"com_new", "ChanelType", "com"}, Change::Moves, {}});
    r.push_back({"bind_changeport_tcp", &kBind,
                 {{"mode", "changeport"}, {"ChanelType", "tcp"}, {"IP_addr_remote", "10.0.0.1"},
                  {"IP_port_remote", "502"}, {"type_USO", "IEC"}, {"type_protocol", "104"}, {"ChanelType_new", "udp"},
                  {"IP_addr_remote_new", "10.0.0.3"}, {"IP_port_remote_new", "503"}, {"IP_port_local_new", "504"}},
                 {"ChanelType_new", "IP_addr_remote_new", "IP_port_remote_new", "IP_port_local_new"}, Change::Moves,
                 {}});
    // The save mode prints the channel type and, for UDP, the compared endpoints.
    r.push_back({"bind_save_udp", &kBind,
                 {{"mode", "save"}, {"ChanelType", "udp"}, {"IP_addr_remote", "10.0.0.2"}, {"IP_port_remote", "7000"},
                  {"IP_port_local", "7001"}, {"IP_addr_remote_new", "10.0.0.4"}, {"IP_port_remote_new", "7100"},
                  {"IP_port_local_new", "7101"}},
                 {"ChanelType", "IP_addr_remote", "IP_addr_remote_new", "IP_port_remote_new", "IP_port_local_new"},
                 Change::Moves, {}});
    r.push_back({"bind_save_serial", &kBind, {{"mode", "save"}, {"ChanelType", "serial"}, {"com", "2"}, {"com_new", "4"}},
                 {"com_new"}, Change::Moves, {}});

    // The web console.
    r.push_back({"getBuffer", &kGetBuffer, {}, {""}, Change::None, {}});
    r.push_back({"getCompressedBuffer", &kGetCompressedBuffer, {}, {""}, Change::None, {}});
    r.push_back({"keyPressed", &kKeyPressed, {{"key", "65"}}, {"key"}, Change::None,
                 {{"as many keys as the query holds", Longest("", [](long) { return std::string("key=65"); })}}});
    r.push_back({"switchConsole", &kSwitchConsole, {{"console", "2"}}, {"console"}, Change::None, {}});
    return r;
}

std::string Value(const Params& params, const std::string& name, bool& present)
{
    for (const auto& kv : params) {
        if (kv.first == name) {
            present = true;
            return kv.second;
        }
    }
    present = false;
    return "";
}

std::string First(const Pelmar::SECTIONS& sections, const std::string& section, const std::string& key)
{
    auto s = sections.find(section);
    if (s == sections.end()) return "";
    auto k = s->second.find(key);
    return k == s->second.end() || k->second.empty() ? "" : k->second.front();
}

// The kind of port a request names: "serial", "tcp", "udp" or "".
std::string KindOf(const Params& params)
{
    bool present = false;
    const std::string type = Value(params, "ChanelType", present);
    if (present) return type;
    Value(params, "com", present);
    if (present) return "serial";
    if (!Value(params, "IP_port_local", present).empty()) return "udp";
    Value(params, "IP_addr_remote", present);
    return present ? "tcp" : "";
}

}  // namespace

const std::vector<SweepRequest>& SweepRequests()
{
    static const std::vector<SweepRequest> requests = Build();
    return requests;
}

std::vector<std::pair<std::string, Params> > StoredChanelRequests(const SweepRequest& request,
                                                                  const Pelmar::SECTIONS& sections)
{
    std::vector<std::pair<std::string, Params> > requests;
    const std::string kind = KindOf(request.base);
    if (kind.empty()) return requests;
    const std::string suffix = " " + kind + "]";
    for (const auto& section : sections) {
        const std::string& name = section.first;
        if (name.compare(0, 8, "[Channel") != 0 || name.size() < suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string number = name.substr(8, name.size() - 8 - suffix.size());
        const std::string options = "[Options Channel" + number + "]";
        // Request parameter <- key of the channel section, or of its driver section.
        std::vector<std::pair<std::string, std::string> > port;
        if (kind == "serial") port = {{"com", "com_number"}};
        else if (kind == "tcp") port = {{"IP_addr_remote", "IP_addr_remote"}, {"IP_port_remote", "IP_port"}};
        else port = {{"IP_addr_remote", "IP_addr_remote"}, {"IP_port_remote", "IP_port_remote"},
                     {"IP_port_local", "IP_port_local"}};
        Params params = request.base;
        for (auto& kv : params) {
            for (const auto& p : port)
                if (kv.first == p.first) kv.second = First(sections, name, p.second);
            if (kv.first == "type_USO" || kv.first == "type_USO1") kv.second = First(sections, options, "type_USO");
            if (kv.first == "type_protocol" || kv.first == "type_protocol1")
                kv.second = First(sections, options, "type_protocol");
        }
        if (params != request.base) requests.emplace_back("the stored channel " + name, params);
    }
    return requests;
}

}  // namespace robustness
