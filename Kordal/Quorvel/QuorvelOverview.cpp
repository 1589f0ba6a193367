#include "QuorvelOverview.h"

#include <list>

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

// Stored values go into links and text as they are read, escaped as markup.
std::string E(const std::string& text)
{
    return HtmlEscape(text);
}

// The port parameters of the channel's links. A TCP channel ends them with an
// empty IP_port_local.
std::string PortParams(const Port& port)
{
    switch (port.kind) {
    case Kind::Serial: return "com=" + E(port.com);
    case Kind::Tcp:
        return "IP_port_remote=" + E(port.portRemote) + "&IP_addr_remote=" + E(port.addrRemote) + "&IP_port_local=";
    default:
        return "IP_port_remote=" + E(port.portRemote) + "&IP_addr_remote=" + E(port.addrRemote) +
               "&IP_port_local=" + E(port.portLocal);
    }
}

std::string PortCell(const Port& port, const std::string& number)
{
    std::string cell = "<a href=\"/Kordal/chanel/chanel.cgi?" + PortParams(port);
    switch (port.kind) {
    case Kind::Serial: return cell + "&SectionName=Channel" + number + "\">" + "Порт " + E(port.com) + "</a>";
    case Kind::Tcp: return cell + "\">Порт(" + E(port.addrRemote) + ";" + E(port.portRemote) + ")</a>";
    default:
        return cell + "\">Порт(" + E(port.addrRemote) + ";" + E(port.portRemote) + ";" + E(port.portLocal) + ")</a>";
    }
}

// Devices 1 .. count, without looking for their sections; count stops at the
// highest device number.
std::string DeviceTable(const std::string& portParams, const std::string& driver, const std::string& number, long count)
{
    std::string out =
        ui_columns_start({"УСО", "Параметры"}, false, "DriversTable", {"width=\"30%\"", "width=\"70%\""}, "", "100%");
    for (long k = 1; k <= count && k <= Limits::MAX_SECTION_NUMBER; ++k) {
        const std::string device = LongToText(k);
        const std::string value = device + driver + "Channel" + number;
        const std::string dialog = "/Kordal/USO/USO.cgi?" + portParams + "&SectionName=USO" + value;
        const std::string attach = "/Kordal/Attach/Attach.cgi?" + portParams + "&SectionName=AttachUSO" + value;
        const std::string trend = "/Kordal/Trend/Trend.cgi?" + portParams + "&SectionName=TrendUSO" + value;
        out += ui_table_row(static_cast<int>(k - 1),
                            {"<a href=\"" + dialog + "\">" + device + "</a>",
                             "<a href=\"" + attach + "\">Оперативные параметры</a>&nbsp&nbsp&nbsp&nbsp&nbsp&nbsp&nbsp" +
                                 "<a href=\"" + trend + "\">Архивные параметры</a>"});
    }
    return out + ui_columns_end();
}

std::string DriverCell(const SECTIONS& sections, const std::string& number, const std::string& portParams,
                       CDriversDescriptionParser& drivers)
{
    const KEYS* options = FindSection(sections, OptionsSectionName(number));
    const std::string& typeUSO = FirstValue(options, "type_USO");
    const std::string& typeProtocol = FirstValue(options, "type_protocol");
    const long count = ReadLong(FirstValue(options, "quan_USO"));

    const std::string description = drivers.GetDescription(typeUSO, typeProtocol);
    const std::string title = DriverTitle(description, typeUSO, typeProtocol);
    std::string cell = "<br/><b>" + (description.empty() ? E(title) : HtmlEscapeText(title)) + "</b><br/><br/>";
    if (count <= 0) return cell;
    cell += "<Div style=\"height:100px; width:70%;padding-left:50px;overflow-y: scroll;\">";
    cell += DeviceTable(portParams, E(typeUSO + "(" + typeProtocol + ")"), number, count);
    cell += "</Div>";
    return cell;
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
    PrintPage(ui_columns_start({"Канал", "Порт", "Драйвер"}, false, "DriversTable",
                               {"width=\"1%\"", "width=\"10%\"", "width=\"94%\""}, "width=\"\"", "100%"));
    // The index also creates the per-driver links that are missing.
    CDriversDescriptionParser drivers;
    int row = 1;
    for (const ChanelSection& chanel : ChanelSections(sections)) {
        const Port port = PortOfSection(chanel.kind, chanel.keys);
        std::list<std::string> cells;
        cells.push_back(chanel.number);
        cells.push_back(PortCell(port, chanel.number));
        cells.push_back(DriverCell(sections, chanel.number, PortParams(port), drivers));
        PrintPage(ui_table_row(row++, cells));
    }
    PrintPage(ui_columns_end());
}
