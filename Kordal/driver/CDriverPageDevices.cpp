// The device list of the driver page and the controls below it.
#include <algorithm>
#include <map>
#include <string>

#include "CDriverPage.h"
#include "ChanelSections.h"
#include "DeviceSections.h"
#include "IniLookup.h"
#include "KordalEscape.h"
#include "KordalLimits.h"
#include "KordalNumbers.h"
#include "Ports.h"
#include "libui.h"
#include "StartsWith.h"

namespace {

// The image of a binding status; "" for any other number.
std::string BindStatusImage(int status)
{
    // Statuses 1 and 4 share the not-bound image, so an unbound tag and a "%" argument look alike
    // in the list.
    switch (status) {
    case 1:
    case 4: return "<img src=\"./FillNotBind.png\" alt=\"Привязка параметров не выполнена\"> </img>";
    case 2: return "<img src=\"./FillBind.png\" alt=\"Параметры заполнены и привязаны\"> </img>";
    case 3: return "<img src=\"./NotFillNotBind.png\" alt=\"Параметры не заполнены и не привязаны\"> </img>";
    default: return "";
    }
}

// A device count read as on the controller, no more than a section number can hold.
long DeviceCount(const Pelmar::KEYS* keys)
{
    // The cap keeps the device loop in GetUSOList within the numbers a section name can carry,
    // however large quan_USO is written.
    return std::min(ReadLong(Pelmar::FirstValue(keys, "quan_USO")), Limits::MAX_SECTION_NUMBER);
}

}  // namespace

std::string CDriverPage::GetUSOList()
{
    std::string out = "<Div id=\"USO_LIST\" style=\"width:100%; height:300px;overflow-y:auto;\">";
    out += ui_columns_start(
        {"", "УСО", "Параметры УСО", "Оп. параметры. Статус", "Арх. параметры. Статус"}, false, "USOListTable",
        {"width=\"1%\"", "width=\"10%\"", "width=\"50%\"", "width=\"15%\"", "width=\"20%\""}, "", "70%");

    // The part of every device link after the device number; its last value ends the link.
    std::string link = HrefValue(usoType + "(" + protocolType + ")Channel" + chanelNumber);
    // Which values follow the device number depends on the channel type, mirroring the port values
    // the constructor read from the request.
    if (chanelType == "serial")
        link += "&com=" + HrefLastValue(comPort);
    else
        link += "&IP_addr_remote=" + HrefValue(ipAddrRemote) + "&IP_port_remote=" + HrefValue(ipPortRemote) +
                "&IP_port_local=" + HrefLastValue(ipPortLocal);

    // Devices are numbered 1 .. quan_USO of the driver section. Each device's sections are looked
    // up under its plain decimal number, so a device section written under another form of the
    // number is not shown.
    const long count = DeviceCount(Pelmar::FindSection(config->sections, OptionsSection()));
    for (long i = 1; i <= count; ++i) {
        const std::string device = std::to_string(i);
        const Pelmar::KEYS* options =
            Pelmar::FindSection(config->sections, Kordal::DeviceOptionsSectionName(device, chanelNumber));
        // A device with no options section, or without one of these keys, shows "Не задан" for
        // that value.
        const std::string& address = Pelmar::FirstValue(options, "addressUSO");
        const std::string& status = Pelmar::FirstValue(options, "var_statusUSO");
        const std::string text =
            (address.empty() ? std::string("Адрес УСО: Не задан") : "Адрес УСО:" + HtmlEscape(address)) + "; " +
            (status.empty() ? std::string("Контоль связи с устройством: Не задан")
                            : "Контоль связи с устройством:" + HtmlEscape(status));
        // Rows count from 0 while devices count from 1. The checkbox carries the device number for
        // the group actions, and the two status images come from the Attach list (1) and the Trend
        // list (2).
        out += ui_table_row(static_cast<int>(i - 1), {ui_checkbox("status", device, "", false, "", false),
                                                      "<a href=\"../../Kordal/USO/USO.cgi?SectionName=USO" + device +
                                                          link + "\">УСО" + device + "</a>",
                                                      text, BindStatusImage(GetBindStatus(1, static_cast<int>(i))),
                                                      BindStatusImage(GetBindStatus(2, static_cast<int>(i)))});
    }
    out += ui_columns_end();
    out += "</Div>";
    return out;
}

int CDriverPage::GetBindStatus(int listKind, int device)
{
    const std::string number = std::to_string(device);
    const std::string section = listKind == 1 ? Kordal::AttachSectionName(number, chanelNumber)
                                              : Kordal::TrendSectionName(number, chanelNumber);
    const Pelmar::KEYS* keys = Pelmar::FindSection(config->sections, section);
    // A missing or empty list counts as having no tags (3), as does a list whose only key is a
    // comment key starting with ";".
    if (!keys || keys->empty()) return 3;
    if (keys->size() == 1 && StartsWith(keys->begin()->first, ";")) return 3;
    // Keys are checked in order and the first key that hits decides. Within one key, an unbound
    // name (1) is checked before its values are searched for "%" (4).
    for (const auto& key : *keys) {
        // Only keys that begin with "Нет привязки" count as unbound here; a key holding it further
        // along does not.
        if (StartsWith(key.first, "Нет привязки")) return 1;
        for (const std::string& value : key.second)
            if (value.find('%') != std::string::npos) return 4;
    }
    return 2;
}

std::string CDriverPage::GetGroupButtons()
{
    // The buttons call page scripts by name with the device table id "USOListTable" that
    // GetUSOList sets.
    std::string out = "<table width=\"100%\">";
    out += "<tr>";
    out += "<td width=\"85%\">";
    out += "<fieldset>";
    out += "<legend>Работа с группой УСО:</legend>";
    out += "<center><table width=\"100%\"><tr><td width=\"65%\">";
    out += ui_button("Выделить всё", "btn_Selectall", false, "onclick=\"selectAll(true,'USOListTable')\"");
    out += ui_button("Инвертировать", "btn_Invert", false, "onclick=\"InvertSelection('USOListTable')\"");
    out += ui_button("Сбросить всё", "btn_UnSelectAll", false, "onclick=\"UnselectAll('USOListTable')\"");
    out += "</td><td width=\"35%\"><center>";
    out += ui_button("Изменить", "btn_EditParams", false, "onclick=\"ShowDialog(event)\"");
    out += ui_button("Удалить", "btn_EditParams", false, "onclick=\"removeSelected()\"");
    out += "</td></tr></table>";
    out += "</span>";
    out += "</td>";
    out += "</tr>";
    out += "</table>";
    return out;
}

void CDriverPage::GetTemplatePorts(std::map<std::string, std::string>& ports)
{
    // Every channel whose driver section names this page's device and protocol types offers its
    // port, this page's own channel included. A channel whose quan_USO reads as 0 is skipped.
    for (const Kordal::ChanelSection& chanel : Kordal::ChanelSections(config->sections)) {
        const Pelmar::KEYS* options = Pelmar::FindSection(config->sections, Kordal::OptionsSectionName(chanel.number));
        if (Pelmar::FirstValue(options, "type_USO") != usoType ||
            Pelmar::FirstValue(options, "type_protocol") != protocolType)
            continue;
        if (ReadLong(Pelmar::FirstValue(options, "quan_USO")) == 0) continue;
        // Two channels with the same port id give one entry, labelled by the later one. A serial
        // id "3" shows as "Порт 3"; a network id shows in parentheses.
        const std::string id = Kordal::PortId(Kordal::PortOfSection(chanel.kind, chanel.keys));
        ports[id] = chanel.kind == Kordal::Kind::Serial ? "Порт " + id : "Порт (" + id + ")";
    }
    // "notemplate" is added in every case, with an empty label, and it is what the port select in
    // GetAddUSOPanel starts on.
    ports["notemplate"] = "";
}

std::string CDriverPage::GetAddUSOPanel()
{
    std::map<std::string, std::string> ports;
    GetTemplatePorts(ports);
    std::string out = "<table border=\"0px\" width=\"100%\"><tr>";
    out += "<td width=\"25%\">Порт:";
    // Changing the port calls GetUSOListByPort; the template select inside span USOTemplate starts
    // with no options.
    out += ui_select("ports", "notemplate", ports, "1", "0", "0", "0", "onchange=\"GetUSOListByPort()\"");
    out += "</td>";
    out += "<td width=\"25%\">Шаблон:<span id=\"USOTemplate\">";
    out += ui_select("USO", 1, std::map<int, std::string>(), "1", "0", "0", "0", "");
    out += "</span></td>";
    out += "<td width=\"25%\">Количество:";
    // The count field starts at 1.
    out += ui_textbox("count", "1", "30", "0", "256", "id=\"count\"");
    out += "</td>";
    out += "<td width=\"25%\">";
    out += ui_button("Добавить", "AddUSO", false, "onclick=\"AddUSO()\"");
    out += "</td>";
    out += "</tr></table>";
    return out;
}

std::string CDriverPage::GetLegend()
{
    // The three images and texts are those BindStatusImage uses for statuses 1, 2 and 3.
    return std::string("<table width=\"100%\">") +
           "<tr><td><img src=\"./FillNotBind.png\"> </img> - Привязка параметров не выполнена</td>"
           "<td><img src=\"./FillBind.png\"> </img> - Параметры заполнены и привязаны</td>"
           "<td><img src=\"./NotFillNotBind.png\"> </img> - Параметры не заполнены и не привязаны</td></tr>" +
           "</Table>";
}
