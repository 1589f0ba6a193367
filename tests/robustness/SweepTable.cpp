/*
 * Builds, once, the fixed table of requests that the robustness sweep sends to each installed CGI,
 * and derives variants of a request aimed at the channels a parsed configuration actually stores.
 * Build fills a vector of SweepRequest, each holding a pointer to one of the file-level Program
 * constants, a realistic base parameter list, the names of parameters to vary one at a time, the
 * Change the base request makes and extra whole queries. Longest makes those extra queries as long
 * as kMaxQueryString allows. SweepRequests keeps the table in a function-local static shared by
 * every caller. StoredChanelRequests uses KindOf, First and DevicePrefix to point a request's port
 * and driver parameters at each stored channel section of the matching kind.
 */
#include "SweepTable.h"

#include <string>

#include "AttackValues.h"

namespace robustness {

namespace {

// The installed programs: path, html, post, makesLinks, console, then where
// given ownFrame, anyModeSaves, listsDevices (SweepTable.h).
const Program kTree = {"Kordal/tree.cgi", true, false, true, false};
const Program kChanel = {"Kordal/chanel/chanel.cgi", true, false, false, false};
const Program kSerials = {"Kordal/chanel/serials.cgi", true, false, false, false};
const Program kEth = {"Kordal/chanel/eth.cgi", true, false, false, false};
const Program kBind = {"Kordal/chanel/bind.cgi", true, false, false, false};
const Program kGetBuffer = {"console/getBuffer.cgi", false, false, false, true};
const Program kGetCompressedBuffer = {"console/getCompressedBuffer.cgi", false, false, false, true};
const Program kKeyPressed = {"console/keyPressed.cgi", false, false, false, true};
const Program kSwitchConsole = {"console/switchConsole.cgi", false, false, false, true};
// Aggregate initialisation is positional, so the three trailing values fill ownFrame, anyModeSaves
// and listsDevices in their declared order; only listsDevices is set here.
const Program kDriver = {"Kordal/driver/Driver.cgi", true, false, false, false, false, false, true};
// The form makes the missing per-driver links; every non-empty mode saves.
const Program kQuorvel = {"Kordal/Quorvel/Quorvel.cgi", true, false, true, false, false, true, true};
// Its own frame: "Status: 500" on a save that stored nothing, nothing at all for an unknown mode.
const Program kCsd = {"plugins/csd.cgi", true, false, false, false, true};
// The second flag is post: this program also reads a POST body, as removeUSO.cgi and both
// editTags.cgi installs do.
const Program kUSO = {"Kordal/USO/USO.cgi", true, true, false, false};
const Program kAddUSO = {"Kordal/USO/addUSO.cgi", true, false, false, false};
const Program kListUSO = {"Kordal/USO/listUSO.cgi", true, false, false, false, false, false, true};
const Program kRemoveUSO = {"Kordal/USO/removeUSO.cgi", true, true, false, false};
const Program kTrend = {"Kordal/Trend/Trend.cgi", true, false, false, false};
const Program kAttach = {"Kordal/Attach/Attach.cgi", true, false, false, false};
const Program kEditTags = {"Kordal/Trend/editTags.cgi", true, true, false, false};
const Program kAddTag = {"Kordal/Trend/addTag.cgi", true, false, false, false};
// The same programs installed a second time beside the operative list.
const Program kEditTagsAttach = {"Kordal/Attach/editTags.cgi", true, true, false, false};
const Program kAddTagAttach = {"Kordal/Attach/addTag.cgi", true, false, false, false};

// A query made of first and then as many repetitions of next(k), k = 1, 2 ...,
// as the longest query string holds.
template <class Next>
std::string Longest(const std::string& first, Next next)
{
    // Starts from first, so the result is never shorter than first; if first alone is already over
    // the limit, it comes back unchanged.
    std::string query = first;
    for (long k = 1;; ++k) {
        // The "&" separator is added only when something is already in the query, so a query that
        // starts empty has no leading separator.
        const std::string more = (query.empty() ? "" : "&") + next(k);
        // The length check runs before appending, so a piece that would overflow is dropped whole
        // rather than cut; with first "" and pieces "key=65" then "&key=65", n pieces fit when 6 +
        // 7(n-1) <= kMaxQueryString.
        if (query.size() + more.size() > kMaxQueryString) return query;
        query += more;
    }
}

// The order of push_back calls is the order of the table; each entry's name is also its test name.
std::vector<SweepRequest> Build()
{
    std::vector<SweepRequest> r;

    // Pages without parameters get the value as their whole query string.
    r.push_back({"tree", &kTree, {}, {""}, Change::None, {}});
    // A params list of {""} varies the whole query string, which suits pages that read no named
    // parameter.
    r.push_back({"serials", &kSerials, {}, {""}, Change::None, {}});

    // The channel dialog of a serial port, a TCP and a UDP endpoint.
    r.push_back({"chanel_serial",
                 &kChanel,
                 {{"com", "1"}, {"SectionName", "Channel1"}},
                 {"com", "SectionName"},
                 Change::None,
                 {}});
    // IP_port_local is present but empty, so KindOf skips its udp test and classes this request as
    // tcp because IP_addr_remote is present.
    r.push_back({"chanel_tcp",
                 &kChanel,
                 {{"SectionName", "Channel3"},
                  {"IP_addr_remote", "10.0.0.1"},
                  {"IP_port_remote", "502"},
                  {"IP_port_local", ""}},
                 {"IP_addr_remote", "IP_port_remote"},
                 Change::None,
                 {}});
    // A non-empty IP_port_local makes KindOf class this request as udp, so StoredChanelRequests
    // fills all three endpoint parameters from "[Channel<N> udp]" sections.
    r.push_back({"chanel_udp",
                 &kChanel,
                 {{"SectionName", "Channel5"},
                  {"IP_addr_remote", "10.0.0.2"},
                  {"IP_port_remote", "7000"},
                  {"IP_port_local", "7001"}},
                 {"IP_addr_remote", "IP_port_remote", "IP_port_local"},
                 Change::None,
                 {}});

    // The network list, its add and its remove page.
    r.push_back({"eth_list", &kEth, {}, {"mode"}, Change::None, {}});
    // Change::Adds marks a base request that adds to kordal.ini, as the bind requests do; the
    // remove entry below renumbers instead.
    r.push_back(
        {"eth_save",
         &kEth,
         {{"mode", "save"}, {"count", "2"}, {"chanelType", "tcp"}, {"TypeUSO", "Modbus"}, {"TypeProtocol", "TCP"}},
         {"count", "chanelType", "TypeUSO", "TypeProtocol"},
         Change::Adds,
         {}});
    r.push_back({"eth_remove",
                 &kEth,
                 {{"mode", "remove"},
                  {"IP_addr_remote", "10.0.0.2"},
                  {"IP_port_remote", "7000"},
                  {"IP_port_local", "7001"},
                  {"ChanelType", "udp"}},
                 {"IP_addr_remote", "IP_port_remote", "IP_port_local", "ChanelType"},
                 Change::Renumbers,
                 {}});

    // The bind CGI in its four modes; an unknown mode shows the bare frame.
    r.push_back(
        {"bind_bind_serial",
         &kBind,
         {{"mode", "bind"}, {"ChanelType", "serial"}, {"com", "3"}, {"type_USO", "Modbus"}, {"type_protocol", "RTU"}},
         {"mode", "com", "ChanelType", "type_USO", "type_protocol"},
         Change::Adds,
         {}});
    r.push_back({"bind_bind_tcp",
                 &kBind,
                 {{"mode", "bind"},
                  {"ChanelType", "tcp"},
                  {"IP_addr_remote", "10.0.0.9"},
                  {"IP_port_remote", "502"},
                  {"type_USO", "Modbus"},
                  {"type_protocol", "TCP"}},
                 {"IP_addr_remote", "IP_port_remote"},
                 Change::Adds,
                 {}});
    r.push_back({"bind_bind_udp",
                 &kBind,
                 {{"mode", "bind"},
                  {"ChanelType", "udp"},
                  {"IP_addr_remote", "10.0.0.2"},
                  {"IP_port_remote", "7000"},
                  {"IP_port_local", "7001"},
                  {"type_USO", "Modbus"},
                  {"type_protocol", "TCP"}},
                 {"IP_port_local"},
                 Change::Adds,
                 {}});
    // A driver whose type_USO is "..": a type_protocol that starts with "/"
    // would climb out of the drivers directory.
    r.push_back(
        {"bind_bind_dotdot",
         &kBind,
         {{"mode", "bind"}, {"ChanelType", "serial"}, {"com", "3"}, {"type_USO", ".."}, {"type_protocol", "RTU"}},
         {"type_protocol"},
         Change::Adds,
         {}});

    // Named so that the same parameters serve both as the base request and as the seed of the long
    // extra query below.
    const Params unbindSerial = {
        {"mode", "unbind"}, {"ChanelType", "serial"}, {"com", "1"}, {"type_USO1", "Modbus"}, {"type_protocol1", "RTU"}};
    r.push_back({"bind_unbind_serial",
                 &kBind,
                 unbindSerial,
                 {"com", "type_USO1", "type_protocol1"},
                 Change::Renumbers,
                 {{"as many driver pairs as the query holds", Longest(Query(unbindSerial), [](long k) {
                       // Numbering starts at k + 1 because pair 1 is already in the base; k = 1
                       // appends "type_USO2=Modbus&type_protocol2=RTU", k = 2 the pair numbered 3,
                       // and so on up to the query limit.
                       const std::string n = std::to_string(k + 1);
                       return "type_USO" + n + "=Modbus&type_protocol" + n + "=RTU";
                   })}}});
    r.push_back({"bind_unbind_udp",
                 &kBind,
                 {{"mode", "unbind"},
                  {"ChanelType", "udp"},
                  {"IP_addr_remote", "10.0.0.2"},
                  {"IP_port_remote", "7000"},
                  {"IP_port_local", "7001"},
                  {"type_USO1", "IEC"},
                  {"type_protocol1", "104"}},
                 {"IP_addr_remote", "IP_port_remote", "IP_port_local"},
                 Change::Renumbers,
                 {}});

    // ChanelType is given explicitly, so KindOf returns "serial" from it before looking at com.
    r.push_back({"bind_changeport_serial",
                 &kBind,
                 {{"mode", "changeport"},
                  {"ChanelType", "serial"},
                  {"com", "1"},
                  {"type_USO", "Modbus"},
                  {"type_protocol", "RTU"},
                  {"com_new", "3"}},
                 {"com_new", "ChanelType", "com"},
                 Change::Moves,
                 {}});
    r.push_back({"bind_changeport_tcp",
                 &kBind,
                 {{"mode", "changeport"},
                  {"ChanelType", "tcp"},
                  {"IP_addr_remote", "10.0.0.1"},
                  {"IP_port_remote", "502"},
                  {"type_USO", "IEC"},
                  {"type_protocol", "104"},
                  {"ChanelType_new", "udp"},
                  {"IP_addr_remote_new", "10.0.0.3"},
                  {"IP_port_remote_new", "503"},
                  {"IP_port_local_new", "504"}},
                 {"ChanelType_new", "IP_addr_remote_new", "IP_port_remote_new", "IP_port_local_new"},
                 Change::Moves,
                 {}});
    // The save mode prints the channel type and, for UDP, the compared endpoints.
    r.push_back({"bind_save_udp",
                 &kBind,
                 {{"mode", "save"},
                  {"ChanelType", "udp"},
                  {"IP_addr_remote", "10.0.0.2"},
                  {"IP_port_remote", "7000"},
                  {"IP_port_local", "7001"},
                  {"IP_addr_remote_new", "10.0.0.4"},
                  {"IP_port_remote_new", "7100"},
                  {"IP_port_local_new", "7101"}},
                 {"ChanelType", "IP_addr_remote", "IP_addr_remote_new", "IP_port_remote_new", "IP_port_local_new"},
                 Change::Moves,
                 {}});
    // Only com_new is varied; com and ChanelType keep the stored channel's values.
    r.push_back({"bind_save_serial",
                 &kBind,
                 {{"mode", "save"}, {"ChanelType", "serial"}, {"com", "2"}, {"com_new", "4"}},
                 {"com_new"},
                 Change::Moves,
                 {}});

    // The driver page of a serial, a TCP and a UDP channel; SectionName names
    // the driver, whose description file the page opens.
    r.push_back({"driver_serial",
                 &kDriver,
                 {{"com", "1"}, {"SectionName", "Modbus(RTU)Channel1"}},
                 {"com", "SectionName"},
                 Change::None,
                 {}});
    // The SectionName contains "(", so StoredChanelRequests rebuilds it from the stored channel's
    // driver and number; with no device lead, DevicePrefix contributes "".
    r.push_back({"driver_tcp",
                 &kDriver,
                 {{"IP_addr_remote", "10.0.0.1"},
                  {"IP_port_remote", "502"},
                  {"IP_port_local", ""},
                  {"SectionName", "Modbus(TCP)Channel3"}},
                 {"IP_addr_remote", "IP_port_remote"},
                 Change::None,
                 {}});
    r.push_back({"driver_udp",
                 &kDriver,
                 {{"IP_addr_remote", "10.0.0.2"},
                  {"IP_port_remote", "7000"},
                  {"IP_port_local", "7001"},
                  {"SectionName", "IEC(104)Channel5"}},
                 {"IP_port_local"},
                 Change::None,
                 {}});

    // The general options: the form with the overview of every channel, and
    // the save of its three options.
    r.push_back({"Quorvel_form", &kQuorvel, {}, {""}, Change::None, {}});
    // The extra query "mode=save" sends the save mode with none of its three options.
    r.push_back({"Quorvel_save",
                 &kQuorvel,
                 {{"mode", "save"}, {"work_mode", "2"}, {"roll_trend_conv", "2"}, {"var_primary", "ВД2"}},
                 {"mode", "work_mode", "roll_trend_conv", "var_primary"},
                 Change::Options,
                 {{"no options", "mode=save"}}});

    // The CSD channel dialog and its save; the channel is named by section.
    r.push_back({"csd_load",
                 &kCsd,
                 {{"mode", "load"}, {"section", "ttyS1_add"}},
                 {"mode", "section"},
                 Change::None,
                 {{"the largest port number", "mode=load&section=ttyS99999_add"},
                  {"a port number of six digits", "mode=load&section=ttyS999999_add"}}});
    // A section that would not read back as written is refused: one with a
    // colon, a carriage return or a tab (a line feed drops the parameter).
    const Params csdSave = {{"mode", "save"},      {"section", "ttyS2_add"}, {"tty", "ttyS2"},
                            {"tel", "*99#"},       {"tout", "60"},           {"com_baud", "115200"},
                            {"com_databits", "8"}, {"com_stopbits", "1"},    {"com_parity", "not"},
                            {"Init_str", "ATZ"}};
    // Builds the csd save query with only the section value replaced, keeping every other field of
    // csdSave.
    auto csdSection = [&csdSave](const std::string& section) {
        Params params = csdSave;
        // Index 1 is the section entry of csdSave; reordering csdSave would make this lambda
        // replace a different parameter.
        params[1].second = section;
        return Query(params);
    };
    r.push_back({"csd_save_settings",
                 &kCsd,
                 csdSave,
                 {"com_baud", "com_databits", "com_stopbits", "com_parity", "Init_str"},
                 Change::CsdSection,
                 {}});
    // The fourth extra query leaves out the section parameter entirely and sends a shorter save
    // than csdSave.
    r.push_back({"csd_save",
                 &kCsd,
                 csdSave,
                 {"section", "tty", "tel", "tout"},
                 Change::CsdSection,
                 {{"a section with a colon", csdSection("ttyS2:add")},
                  {"a section with a carriage return", csdSection("ttyS2\r_add")},
                  {"a section with a tab", csdSection("ttyS2\t_add")},
                  {"no section", "mode=save&tty=ttyS2&tel=1&tout=60"}}});

    // The device dialog of one device, of a group, of a UDP channel's device;
    // its saves and parameter removals (SectionName is attacked in the save
    // and removal of one device: the group ones parse it the same way).
    r.push_back({"USO_dialog",
                 &kUSO,
                 {{"SectionName", "USO1Modbus(RTU)Channel1"}, {"com", "1"}},
                 {"SectionName", "com", "mode"},
                 Change::None,
                 {}});
    r.push_back({"USO_dialog_multi",
                 &kUSO,
                 {{"SectionName", "Modbus(RTU)Channel1"},
                  {"mode", "multi"},
                  {"com", "1"},
                  {"type_USO", "Modbus"},
                  {"type_protocol", "RTU"}},
                 {"SectionName", "type_USO", "type_protocol"},
                 Change::None,
                 {}});
    // IP_port_local is non-empty, so this device dialog is classed as udp, and its SectionName,
    // which contains "(", is rebuilt with the lead "USO1" kept.
    r.push_back({"USO_dialog_udp",
                 &kUSO,
                 {{"SectionName", "USO1IEC(104)Channel5"},
                  {"IP_addr_remote", "10.0.0.2"},
                  {"IP_port_remote", "7000"},
                  {"IP_port_local", "7001"}},
                 {"IP_addr_remote", "IP_port_local"},
                 Change::None,
                 {}});
    // Change::Devices marks requests that change the stored devices; the dialog entries above
    // change nothing.
    r.push_back(
        {"USO_save",
         &kUSO,
         {{"mode", "save"}, {"SectionName", "USO1Modbus(RTU)Channel1"}, {"paramname1", "address"}, {"value1", "7"}},
         {"SectionName", "paramname1", "value1"},
         Change::Devices,
         {}});
    r.push_back({"USO_savemulti",
                 &kUSO,
                 {{"mode", "savemulti"},
                  {"SectionName", "Modbus(RTU)Channel1"},
                  {"USO1", "1"},
                  {"USO2", "2"},
                  {"paramname1", "address"},
                  {"value1", "5"}},
                 {"USO1", "paramname1", "value1"},
                 Change::Devices,
                 {}});
    r.push_back({"USO_del",
                 &kUSO,
                 {{"mode", "del"}, {"SectionName", "USO1Modbus(RTU)Channel1"}, {"paramname1", "name"}},
                 {"SectionName", "paramname1"},
                 Change::Devices,
                 {}});
    r.push_back({"USO_delmulti",
                 &kUSO,
                 {{"mode", "delmulti"},
                  {"SectionName", "Modbus(RTU)Channel1"},
                  {"USO1", "1"},
                  {"USO2", "2"},
                  {"paramname1", "name"}},
                 {"USO1", "paramname1"},
                 Change::Devices,
                 {}});

    // Adding devices from a template device or from the description, the
    // device list of a template port, removing devices.
    r.push_back({"addUSO_template",
                 &kAddUSO,
                 {{"portID", "1"}, {"USO", "1"}, {"count", "2"}, {"ChanelSectionNum", "1"}},
                 {"portID", "USO", "count", "ChanelSectionNum"},
                 Change::Devices,
                 {}});
    // portID "notemplate" selects adding from the description, which is why only count is varied
    // here.
    r.push_back({"addUSO_description",
                 &kAddUSO,
                 {{"portID", "notemplate"}, {"count", "1"}, {"ChanelSectionNum", "1"}},
                 {"count"},
                 Change::Devices,
                 {}});
    r.push_back({"listUSO",
                 &kListUSO,
                 {{"portID", "1"}, {"ChanelSectionNum", "1"}},
                 {"portID", "ChanelSectionNum"},
                 Change::None,
                 {}});
    // No ChanelType, com or IP parameter is present, so KindOf gives "" and StoredChanelRequests
    // yields nothing for this request.
    r.push_back({"removeUSO",
                 &kRemoveUSO,
                 {{"sectionNumber", "1"}, {"USO1", "2"}},
                 {"sectionNumber", "USO1"},
                 Change::Devices,
                 {}});

    // The archive and operative tag lists of a device, the tag dialogs.
    r.push_back({"Trend_serial",
                 &kTrend,
                 {{"SectionName", "TrendUSO1Modbus(RTU)Channel1"}, {"com", "1"}},
                 {"SectionName", "com"},
                 Change::None,
                 {}});
    r.push_back({"Trend_tcp",
                 &kTrend,
                 {{"SectionName", "TrendUSO1Modbus(TCP)Channel3"},
                  {"IP_addr_remote", "10.0.0.1"},
                  {"IP_port_remote", "502"},
                  {"IP_port_local", ""}},
                 {"IP_addr_remote", "IP_port_remote"},
                 Change::None,
                 {}});
    r.push_back({"Trend_udp",
                 &kTrend,
                 {{"SectionName", "TrendUSO1IEC(104)Channel5"},
                  {"IP_addr_remote", "10.0.0.2"},
                  {"IP_port_remote", "7000"},
                  {"IP_port_local", "7001"}},
                 {"IP_port_local"},
                 Change::None,
                 {}});
    r.push_back({"Attach_serial",
                 &kAttach,
                 {{"SectionName", "AttachUSO1Modbus(RTU)Channel1"}, {"com", "1"}},
                 {"SectionName", "com"},
                 Change::None,
                 {}});
    // Shared by the Trend and the Attach install of editTags.cgi, so both receive the same base
    // request.
    const Params editTags = {{"TypeUSO", "Modbus"},     {"TypeProtocol", "RTU"}, {"buttonName", "btn_EditParams1"},
                             {"tagname1", "Temp(1,2)"}, {"bind1", "Смп1.Перо1"}, {"koef1", "1.5"}};
    r.push_back({"editTags",
                 &kEditTags,
                 editTags,
                 {"TypeUSO", "TypeProtocol", "buttonName", "tagname1", "bind1", "koef1"},
                 Change::None,
                 {}});
    r.push_back({"editTags_multi",
                 &kEditTags,
                 {{"mode", "multi"},
                  {"TypeUSO", "Modbus"},
                  {"TypeProtocol", "RTU"},
                  {"tagname1", "Temp(1,2)"},
                  {"tagname2", "Level(7)"}},
                 {"mode", "tagname2"},
                 Change::None,
                 {}});
    r.push_back({"addTag",
                 &kAddTag,
                 {{"typeUSO", "Modbus"}, {"typeProtocol", "RTU"}},
                 {"typeUSO", "typeProtocol"},
                 Change::None,
                 {}});
    // An empty params list names no parameter to vary for this second install; only its base
    // request is defined.
    r.push_back({"editTags_attach", &kEditTagsAttach, editTags, {}, Change::None, {}});
    r.push_back(
        {"addTag_attach", &kAddTagAttach, {{"typeUSO", "Modbus"}, {"typeProtocol", "RTU"}}, {}, Change::None, {}});

    // The web console.
    r.push_back({"getBuffer", &kGetBuffer, {}, {""}, Change::None, {}});
    r.push_back({"getCompressedBuffer", &kGetCompressedBuffer, {}, {""}, Change::None, {}});
    // Each piece is the same "key=65"; the first has no "&" because Longest starts from an empty
    // query.
    r.push_back({"keyPressed",
                 &kKeyPressed,
                 {{"key", "65"}},
                 {"key"},
                 Change::None,
                 {{"as many keys as the query holds", Longest("", [](long) { return std::string("key=65"); })}}});
    r.push_back({"switchConsole", &kSwitchConsole, {{"console", "2"}}, {"console"}, Change::None, {}});
    return r;
}

// Returns the value of the first pair with this name, so a duplicated name reads as its first
// occurrence; present separates an absent parameter from one whose value is empty.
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

// Yields "" when the section is missing, when the key is missing, or when its list of values is
// empty; otherwise it yields the first stored value.
std::string First(const Pelmar::SECTIONS& sections, const std::string& section, const std::string& key)
{
    auto s = sections.find(section);
    if (s == sections.end()) return "";
    auto k = s->second.find(key);
    return k == s->second.end() || k->second.empty() ? "" : k->second.front();
}

// The device a SectionName starts with: "USO<i>", "TrendUSO<i>" or
// "AttachUSO<i>", or "".
std::string DevicePrefix(const std::string& sectionName)
{
    // The leads are tried in order, and "TrendUSO" and "AttachUSO" do not start with "USO", so
    // each name matches at most one lead; "USO12Modbus(RTU)Channel1" gives "USO12".
    for (const std::string lead : {"USO", "TrendUSO", "AttachUSO"}) {
        if (sectionName.compare(0, lead.size(), lead) != 0) continue;
        size_t end = lead.size();
        while (end < sectionName.size() && sectionName[end] >= '0' && sectionName[end] <= '9') ++end;
        // The lead is kept even with no digits after it, so "USOx" gives "USO"; a name with none
        // of the leads, such as "Modbus(RTU)Channel1", gives "".
        return sectionName.substr(0, end);
    }
    return "";
}

// The kind of port a request names: "serial", "tcp", "udp" or "".
std::string KindOf(const Params& params)
{
    // Precedence: an explicit ChanelType wins and is returned as given, then com means serial,
    // then a non-empty IP_port_local means udp, then any IP_addr_remote means tcp.
    bool present = false;
    const std::string type = Value(params, "ChanelType", present);
    if (present) return type;
    Value(params, "com", present);
    if (present) return "serial";
    // Only a non-empty value counts here, so the empty IP_port_local of the tcp requests falls
    // through to the tcp test.
    if (!Value(params, "IP_port_local", present).empty()) return "udp";
    Value(params, "IP_addr_remote", present);
    return present ? "tcp" : "";
}

}  // namespace

const std::vector<SweepRequest>& SweepRequests()
{
    // The static local is built on the first call only, with initialisation guarded by the
    // language, and later calls return the same vector.
    static const std::vector<SweepRequest> requests = Build();
    return requests;
}

// The result holds one labelled request per matching stored channel whose values differ from the
// base.
std::vector<std::pair<std::string, Params>> StoredChanelRequests(const SweepRequest& request,
                                                                 const Pelmar::SECTIONS& sections)
{
    std::vector<std::pair<std::string, Params>> requests;
    const std::string kind = KindOf(request.base);
    // Requests that name no port kind, such as tree or removeUSO, get no variants.
    if (kind.empty()) return requests;
    // Channel section names end in " <kind>]", e.g. " tcp]", so only sections of the request's own
    // kind match.
    const std::string suffix = " " + kind + "]";
    for (const auto& section : sections) {
        const std::string& name = section.first;
        // Keeps sections that start with "[Channel" (8 characters) and end with the suffix.
        if (name.compare(0, 8, "[Channel") != 0 || name.size() < suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        // The channel number lies between those two parts: "[Channel3 tcp]" has 14 characters,
        // suffix " tcp]" has 5, so substr(8, 1) gives "3".
        const std::string number = name.substr(8, name.size() - 8 - suffix.size());
        // The driver keys type_USO and type_protocol are read from the channel's options section,
        // e.g. "[Options Channel3]".
        const std::string options = "[Options Channel" + number + "]";
        // Request parameter <- key of the channel section, or of its driver section.
        std::vector<std::pair<std::string, std::string>> port;
        // Each pair maps a request parameter to the section key it is read from; tcp reads its
        // remote port from key IP_port, udp from IP_port_remote.
        if (kind == "serial")
            port = {{"com", "com_number"}};
        else if (kind == "tcp")
            port = {{"IP_addr_remote", "IP_addr_remote"}, {"IP_port_remote", "IP_port"}};
        else
            port = {{"IP_addr_remote", "IP_addr_remote"},
                    {"IP_port_remote", "IP_port_remote"},
                    {"IP_port_local", "IP_port_local"}};
        // Values are replaced in a copy, so parameter order and every parameter outside the
        // mapping stay as in the base; a key missing from the section sets its parameter to "".
        Params params = request.base;
        for (auto& kv : params) {
            for (const auto& p : port)
                if (kv.first == p.first) kv.second = First(sections, name, p.second);
            // type_USO1 and type_protocol1 cover the first numbered pair of the unbind requests;
            // later numbered pairs keep their base values.
            if (kv.first == "type_USO" || kv.first == "type_USO1") kv.second = First(sections, options, "type_USO");
            if (kv.first == "type_protocol" || kv.first == "type_protocol1")
                kv.second = First(sections, options, "type_protocol");
            // "<type_USO>(<type_protocol>)Channel<N>" after the device, if any.
            if (kv.first == "SectionName" && kv.second.find('(') != std::string::npos)
                kv.second = DevicePrefix(kv.second) + First(sections, options, "type_USO") + "(" +
                            First(sections, options, "type_protocol") + ")Channel" + number;
        }
        // A channel whose stored values already equal the base adds nothing, so the base request
        // is not repeated under another label.
        if (params != request.base) requests.emplace_back("the stored channel " + name, params);
    }
    return requests;
}

}  // namespace robustness
