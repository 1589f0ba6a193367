// Every text a changing page takes from the request and stores reads back
// from the file as it was typed, or the change is refused. Each page and
// field of the table gets one typed text of each kind that would not read
// back (":" starts a comment, a line break ends the line, a NUL or a line
// feed cuts the text in the request, CP866 lacks the character, the bytes are
// no UTF-8; a name also "=", and a leading "[" beside a value that ends with
// "]", as the line then reads as a section) and must answer the error of a
// change that stored nothing, name none of the typed text, and leave every
// file as it was; a plain text with a blank at each end, a "?" and a tab is
// stored as typed, and so is a name with a leading "[" whose line reads back.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "AttackValues.h"
#include "Configurations.h"
#include "RefusedChange.h"
#include "Sandbox.h"

using namespace robustness;
using kordal_test::AnsweredRefused;
using kordal_test::CgiResult;
using kordal_test::CgiRun;
using kordal_test::RunCgi;

namespace {

typedef std::vector<std::pair<std::string, std::string>> Params;

enum class Role { Value, Name };

struct Field {
    std::string param;
    Role role;
    std::string valueParam = "";  // a name's: the value stored with it
};

struct Page {
    std::string name;
    std::string cgi;
    Params base;  // a request that stores against the realistic configuration
    std::vector<Field> fields;
    std::string file = kKordalIni;
};

const char kBind[] = "Kordal/chanel/bind.cgi";
const char kUSO[] = "Kordal/USO/USO.cgi";

std::vector<Field> Values(const std::vector<std::string>& params)
{
    std::vector<Field> fields;
    for (const std::string& p : params) fields.push_back({p, Role::Value});
    return fields;
}

const std::vector<Page>& Pages()
{
    static const std::vector<Page> pages = {
        {"bind_serial",
         kBind,
         {{"mode", "bind"}, {"ChanelType", "serial"}, {"com", "3"}, {"type_USO", "Modbus"}, {"type_protocol", "RTU"}},
         Values({"com", "type_USO", "type_protocol"})},
        {"bind_tcp",
         kBind,
         {{"mode", "bind"},
          {"ChanelType", "tcp"},
          {"IP_addr_remote", "10.0.0.9"},
          {"IP_port_remote", "502"},
          {"type_USO", "Modbus"},
          {"type_protocol", "TCP"}},
         Values({"IP_addr_remote", "IP_port_remote"})},
        {"bind_udp",
         kBind,
         {{"mode", "bind"},
          {"ChanelType", "udp"},
          {"IP_addr_remote", "10.0.0.9"},
          {"IP_port_remote", "7000"},
          {"IP_port_local", "7001"},
          {"type_USO", "IEC"},
          {"type_protocol", "104"}},
         Values({"IP_addr_remote", "IP_port_remote", "IP_port_local"})},
        {"changeport_serial",
         kBind,
         {{"mode", "changeport"},
          {"ChanelType", "serial"},
          {"com", "1"},
          {"type_USO", "Modbus"},
          {"type_protocol", "RTU"},
          {"com_new", "3"}},
         Values({"com_new"})},
        {"changeport_tcp",
         kBind,
         {{"mode", "changeport"},
          {"ChanelType", "tcp"},
          {"IP_addr_remote", "10.0.0.1"},
          {"IP_port_remote", "502"},
          {"type_USO", "Modbus"},
          {"type_protocol", "TCP"},
          {"ChanelType_new", "tcp"},
          {"IP_addr_remote_new", "10.0.0.3"},
          {"IP_port_remote_new", "503"}},
         Values({"IP_addr_remote_new", "IP_port_remote_new"})},
        {"changeport_tcp_to_udp",
         kBind,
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
         Values({"IP_addr_remote_new", "IP_port_remote_new", "IP_port_local_new"})},
        {"save_serial",
         kBind,
         {{"mode", "save"}, {"ChanelType", "serial"}, {"com", "2"}, {"com_new", "4"}},
         Values({"com_new"})},
        {"save_tcp",
         kBind,
         {{"mode", "save"},
          {"ChanelType", "tcp"},
          {"IP_addr_remote", "10.0.0.1"},
          {"IP_port_remote", "502"},
          {"IP_addr_remote_new", "10.0.0.3"},
          {"IP_port_remote_new", "503"}},
         Values({"IP_addr_remote_new", "IP_port_remote_new"})},
        {"save_udp",
         kBind,
         {{"mode", "save"},
          {"ChanelType", "udp"},
          {"IP_addr_remote", "10.0.0.2"},
          {"IP_port_remote", "7000"},
          {"IP_port_local", "7001"},
          {"IP_addr_remote_new", "10.0.0.4"},
          {"IP_port_remote_new", "7100"},
          {"IP_port_local_new", "7101"}},
         Values({"IP_addr_remote_new", "IP_port_remote_new", "IP_port_local_new"})},
        {"eth_save",
         "Kordal/chanel/eth.cgi",
         {{"mode", "save"}, {"count", "1"}, {"chanelType", "tcp"}, {"TypeUSO", "Modbus"}, {"TypeProtocol", "TCP"}},
         Values({"TypeUSO", "TypeProtocol"})},
        {"USO_save",
         kUSO,
         {{"mode", "save"}, {"SectionName", "USO1Modbus(RTU)Channel1"}, {"paramname1", "address"}, {"value1", "7"}},
         {{"paramname1", Role::Name, "value1"}, {"value1", Role::Value}}},
        {"USO_savemulti",
         kUSO,
         {{"mode", "savemulti"},
          {"SectionName", "Modbus(RTU)Channel1"},
          {"USO1", "1"},
          {"USO2", "2"},
          {"paramname1", "address"},
          {"value1", "5"}},
         {{"paramname1", Role::Name, "value1"}, {"value1", Role::Value}}},
        {"Quorvel_save",
         "Kordal/Quorvel/Quorvel.cgi",
         {{"mode", "save"}, {"work_mode", "2"}, {"roll_trend_conv", "2"}, {"var_primary", "ВД2"}},
         Values({"var_primary", "work_mode", "roll_trend_conv"})},
        {"csd_save",
         "plugins/csd.cgi",
         {{"mode", "save"},
          {"section", "ttyS2_add"},
          {"tty", "ttyS2"},
          {"tel", "*99#"},
          {"tout", "60"},
          {"com_baud", "115200"},
          {"com_databits", "8"},
          {"com_stopbits", "1"},
          {"com_parity", "not"},
          {"Init_str", "ATZ"}},
         Values({"tty", "tel", "tout", "com_baud", "com_databits", "com_stopbits", "com_parity", "Init_str"}),
         kVkrconfIni},
    };
    return pages;
}

// The typed texts that would not read back; each holds the marker "Zq",
// which the answer must not show.
struct Kind {
    const char* label;
    std::string typed;
    bool namesOnly;
    std::string value = "";  // typed beside a name, when not empty
};

const std::vector<Kind>& Kinds()
{
    static const std::vector<Kind> kinds = {
        {"colon", "Zq:502", false},                      // the rest is a comment
        {"carriage return", "Zq\r1", false},             // the line ends there
        {"line feed", "Zq\n1", false},                   // the request drops the piece
        {"NUL", std::string("Zq") + '\0' + "1", false},  // the request cuts the value
        {"euro sign", "Zq€5", false},                    // CP866 lacks it
        {"e acute", "Zqé", false},                       // nor that
        {"invalid UTF-8", "Zq\xFF", false},              // no character at all
        {"equals sign", "Zq=1", true},                   // a key ends there
        {"leading bracket", "[Zq", true, "y]"},          // the line reads as a section
    };
    return kinds;
}

// Names with a leading "[" whose lines read back, typed with a value: the
// line a name and a value are stored as, none for an empty value.
struct Pair {
    const char* label;
    std::string name;
    std::string value;
    std::string line;
};

const std::vector<Pair>& StoredPairs()
{
    static const std::vector<Pair> pairs = {
        {"leading bracket", "[x", "1", "\n[x=1\n"},
        {"a blank after a closing bracket", "[x", "y] ", "\n[x=y] \n"},  // loading trims no line
        {"a tab after a closing bracket", "[x", "y]\t", "\n[x=y]\t\n"},
        {"empty value", "[x", "", ""},  // drops the key
    };
    return pairs;
}

// Blanks at both ends, a "?", a tab and a Cyrillic letter: all read back.
const char kPlain[] = " В?\t1 ";

CgiRun Typed(const Page& page, const Params& typed)
{
    Params params = page.base;
    for (auto& p : params)
        for (const auto& t : typed)
            if (p.first == t.first) p.second = t.second;
    CgiRun run;
    run.cgi = page.cgi;
    run.query = Query(params);
    run.rawFiles = Realistic().files;
    run.devices = Realistic().devices;
    return run;
}

// Every staged file has its bytes.
::testing::AssertionResult FilesKept(const CgiRun& run, const CgiResult& r)
{
    for (const auto& file : run.rawFiles) {
        if (file.first.compare(0, 5, "/dev/") == 0) continue;
        auto after = r.files.find(file.first);
        if (after == r.files.end()) return ::testing::AssertionFailure() << "removed " << file.first;
        if (after->second != file.second) return ::testing::AssertionFailure() << "changed " << file.first;
    }
    return ::testing::AssertionSuccess();
}

void PrintTo(const Page& page, std::ostream* os)
{
    *os << page.name;
}

class StoredText : public ::testing::TestWithParam<Page> {};

TEST_P(StoredText, IsStoredAsTypedOrRefused)
{
    const Page& page = GetParam();
    for (const Field& field : page.fields) {
        for (const Kind& kind : Kinds()) {
            if (kind.namesOnly && field.role != Role::Name) continue;
            Params typed = {{field.param, kind.typed}};
            if (!kind.value.empty()) typed.push_back({field.valueParam, kind.value});
            const CgiRun run = Typed(page, typed);
            const CgiResult r = RunCgi(run);
            EXPECT_TRUE(AnsweredRefused(r)) << field.param << ": " << kind.label;
            EXPECT_EQ(std::string::npos, r.out.find("Zq")) << field.param << ": " << kind.label << "\n" << r.out;
            EXPECT_TRUE(FilesKept(run, r)) << field.param << ": " << kind.label;
        }
        const CgiResult r = RunCgi(Typed(page, {{field.param, kPlain}}));
        EXPECT_EQ(0, r.exitCode) << field.param << "\n" << r.err;
        EXPECT_NE(0u, r.out.find("Status:")) << field.param << "\n" << r.out.substr(0, 300);
        const std::string stored =
            field.role == Role::Name ? "\n" + std::string(kPlain) + "=" : "=" + std::string(kPlain) + "\n";
        EXPECT_NE(std::string::npos, r.Utf8(page.file).find(stored)) << field.param << "\n" << r.Utf8(page.file);
        if (field.role != Role::Name) continue;
        for (const Pair& pair : StoredPairs()) {
            const CgiResult p = RunCgi(Typed(page, {{field.param, pair.name}, {field.valueParam, pair.value}}));
            EXPECT_EQ(0, p.exitCode) << pair.label << "\n" << p.err;
            EXPECT_NE(0u, p.out.find("Status:")) << pair.label << "\n" << p.out.substr(0, 300);
            const std::string file = p.Utf8(page.file);
            if (pair.line.empty()) {
                EXPECT_EQ(std::string::npos, file.find("\n" + pair.name + "=")) << pair.label << "\n" << file;
            } else {
                EXPECT_NE(std::string::npos, file.find(pair.line)) << pair.label << "\n" << file;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, StoredText, ::testing::ValuesIn(Pages()),
                         [](const ::testing::TestParamInfo<Page>& info) { return info.param.name; });

}  // namespace
