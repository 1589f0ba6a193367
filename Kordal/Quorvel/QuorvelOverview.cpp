#include "QuorvelOverview.h"

#include <algorithm>
#include <charconv>
#include <list>
#include <vector>

#include "CDriversDescriptionParser.h"
#include "ChanelSections.h"
#include "KordalEscape.h"
#include "KordalLimits.h"
#include "KordalNumbers.h"
#include "PageOutput.h"
#include "Ports.h"
#include "libui.h"

using namespace Kordal;

namespace {

// Stored values go into text as they are read, escaped as markup.
std::string E(const std::string& text)
{
    return HtmlEscape(text);
}

// The port parameters of the channel's links. A TCP channel ends them with an
// empty IP_port_local, a UDP channel with its local port, which ends the link
// where endsLink.
std::string PortParams(const Port& port, bool endsLink)
{
    switch (port.kind) {
    case Kind::Serial: return "com=" + HrefValue(port.com);
    case Kind::Tcp:
        return "IP_port_remote=" + HrefValue(port.portRemote) + "&IP_addr_remote=" + HrefValue(port.addrRemote) +
               "&IP_port_local=";
    default:
        return "IP_port_remote=" + HrefValue(port.portRemote) + "&IP_addr_remote=" + HrefValue(port.addrRemote) +
               "&IP_port_local=" + (endsLink ? HrefLastValue(port.portLocal) : HrefValue(port.portLocal));
    }
}

// A network port's link ends with the port parameters; a serial port's names its channel after them.
std::string PortCell(const Port& port, const std::string& number)
{
    std::string cell = "<a href=\"/Kordal/chanel/chanel.cgi?" + PortParams(port, true);
    switch (port.kind) {
    case Kind::Serial: return cell + "&SectionName=Channel" + number + "\">" + "Порт " + E(port.com) + "</a>";
    case Kind::Tcp: return cell + "\">Порт(" + E(port.addrRemote) + ";" + E(port.portRemote) + ")</a>";
    default:
        return cell + "\">Порт(" + E(port.addrRemote) + ";" + E(port.portRemote) + ";" + E(port.portLocal) + ")</a>";
    }
}

// Everything the overview prints goes through one buffer, written to the
// page whenever it holds this much: a long device table never lies in memory whole.
const size_t kPrintChunk = 64 * 1024;

void PrintWhenFull(std::string& out)
{
    if (out.size() < kPrintChunk) return;
    PrintPage(out);
    out.clear();
}

// The markup libUI puts around the cells of row number row, split at the
// cells: one piece more than there are cells.
std::vector<std::string> RowFrame(int row, size_t cells)
{
    const char mark = '\x01';
    const std::string whole = ui_table_row(row, std::list<std::string>(cells, std::string(1, mark)));
    std::vector<std::string> pieces;
    size_t from = 0;
    for (size_t at = whole.find(mark); at != std::string::npos; at = whole.find(mark, from)) {
        pieces.push_back(whole.substr(from, at - from));
        from = at + 1;
    }
    pieces.push_back(whole.substr(from));
    return pieces;
}

// The rows of one channel's device table. Everything but the device number
// is made once per table; libUI shades a row by the parity of its ordinal, so
// two row frames serve every row. portParams and driver come encoded for the
// links' queries.
class DeviceRows {
public:
    DeviceRows(const std::string& portParams, const std::string& driver, const std::string& number)
        : dialog("<a href=\"/Kordal/USO/USO.cgi?" + portParams + "&SectionName=USO"),
          attach("<a href=\"/Kordal/Attach/Attach.cgi?" + portParams + "&SectionName=AttachUSO"),
          trend("<a href=\"/Kordal/Trend/Trend.cgi?" + portParams + "&SectionName=TrendUSO"),
          section(driver + "Channel" + number + "\">"),
          frames{RowFrame(0, 2), RowFrame(1, 2)}
    {
    }

    // Row k - 1 of the table: the links of device k.
    void Append(std::string& out, long k) const
    {
        char digits[24];
        const size_t n = static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, k).ptr - digits);
        const std::vector<std::string>& frame = frames[(k - 1) & 1];
        out += frame[0];
        out += dialog;
        out.append(digits, n);
        out += section;
        out.append(digits, n);
        out += "</a>";
        out += frame[1];
        out += attach;
        out.append(digits, n);
        out += section;
        out += "Оперативные параметры</a>&nbsp&nbsp&nbsp&nbsp&nbsp&nbsp&nbsp";
        out += trend;
        out.append(digits, n);
        out += section;
        out += "Архивные параметры</a>";
        out += frame[2];
    }

private:
    const std::string dialog;
    const std::string attach;
    const std::string trend;
    const std::string section;
    const std::vector<std::string> frames[2];
};

// Devices 1 .. count, without looking for their sections; count stops at the
// highest device number.
void AppendDeviceTable(std::string& out, const std::string& portParams, const std::string& driver,
                       const std::string& number, long count)
{
    out +=
        ui_columns_start({"УСО", "Параметры"}, false, "DriversTable", {"width=\"30%\"", "width=\"70%\""}, "", "100%");
    const DeviceRows rows(portParams, driver, number);
    const long last = std::min(count, Limits::MAX_SECTION_NUMBER);
    for (long k = 1; k <= last; ++k) {
        rows.Append(out, k);
        PrintWhenFull(out);
    }
    out += ui_columns_end();
}

void AppendDriverCell(std::string& out, const SECTIONS& sections, const std::string& number,
                      const std::string& portParams, CDriversDescriptionParser& drivers)
{
    const KEYS* options = FindSection(sections, OptionsSectionName(number));
    const std::string& typeUSO = FirstValue(options, "type_USO");
    const std::string& typeProtocol = FirstValue(options, "type_protocol");
    const long count = ReadLong(FirstValue(options, "quan_USO"));

    const std::string description = drivers.GetDescription(typeUSO, typeProtocol);
    const std::string title = DriverTitle(description, typeUSO, typeProtocol);
    out += "<br/><b>" + (description.empty() ? E(title) : HtmlEscapeText(title)) + "</b><br/><br/>";
    if (count <= 0) return;
    out += "<Div style=\"height:100px; width:70%;padding-left:50px;overflow-y: scroll;\">";
    AppendDeviceTable(out, portParams, HrefValue(typeUSO + "(" + typeProtocol + ")"), number, count);
    out += "</Div>";
}

}  // namespace

std::string DriverTitle(std::string description, const std::string& typeUSO, const std::string& typeProtocol)
{
    if (description.empty()) return typeUSO + "(" + typeProtocol + ")";
    const std::string::size_type open = description.find('(');
    if (open != std::string::npos) {
        description.erase(open, 1);
        const std::string::size_type close = description.find(')', open);
        if (close != std::string::npos) description.erase(close, 1);
    }
    return description;
}

void PrintChanelOverview(const SECTIONS& sections)
{
    std::string out = ui_columns_start({"Канал", "Порт", "Драйвер"}, false, "DriversTable",
                                       {"width=\"1%\"", "width=\"10%\"", "width=\"94%\""}, "width=\"\"", "100%");
    // The index also creates the per-driver links that are missing.
    CDriversDescriptionParser drivers;
    int row = 1;
    for (const ChanelSection& chanel : ChanelSections(sections)) {
        const Port port = PortOfSection(chanel.kind, chanel.keys);
        const std::vector<std::string> frame = RowFrame(row++, 3);
        out += frame[0];
        out += chanel.number;
        out += frame[1];
        out += PortCell(port, chanel.number);
        out += frame[2];
        AppendDriverCell(out, sections, chanel.number, PortParams(port, false), drivers);
        out += frame[3];
        PrintWhenFull(out);
    }
    out += ui_columns_end();
    PrintPage(out);
}
