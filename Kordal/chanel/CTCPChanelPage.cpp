#include "CTCPChanelPage.h"

#include <cstdio>
#include <set>
#include <vector>

#include "KordalEscape.h"
#include "libui.h"

using namespace Chanel;

CTCPChanelPage::CTCPChanelPage(std::string docType, std::string query, std::string headExtra)
    : CSerialChanelPage(docType, query, headExtra)
{
    addrRemote = request->params["IP_addr_remote"];
    portRemote = request->params["IP_port_remote"];
    endpoint = TcpPort(addrRemote, portRemote);
    chanelType = "tcp";
}

CTCPChanelPage::~CTCPChanelPage() {}

std::string CTCPChanelPage::GetTitle()
{
    return std::string("<div width=\"100%\" align=\"center\" id=\"EditDlgTitle\">") + "<font size=\"+2\">" +
           "Порт(" + HtmlEscape(addrRemote) + "," + HtmlEscape(portRemote) + ")" + "</font> </div>";
}

std::string CTCPChanelPage::GetParamsTable()
{
    return ui_columns_start({"Параметр", "Значение"}, false, "ParametrasTable",
                            {"width=\"40%\"", "width=\"60%\""}, "", "100%") +
           ui_table_row(1, {"IP-адрес", ui_textbox("IP_addr_remote_ctrl", addrRemote, "30", "", "30",
                                                   "id=\"IP_addr_remote_ctrl\"")}) +
           ui_table_row(2, {"Номер сетевого порта",
                            ui_textbox("IP_port_ctrl", portRemote, "30", "", "30", "id=\"IP_port_ctrl\"")}) +
           ui_columns_end() + "<p align=\"center\">" +
           ui_button("Применить", "btn_apply", false, "onclick=\"Save()\"");
}

void CTCPChanelPage::CollectBoundDrivers(unsigned kinds, std::map<std::string, std::string>& bound)
{
    for (const ChanelSection& s : ChanelSections(kordalIni->sections, kinds)) {
        if (!HasPortKeys(s.kind, s.keys)) continue;
        if (!SamePort(PortOfSection(s.kind, s.keys), endpoint)) continue;
        std::string key;
        if (!ChanelDriverKey(kordalIni->sections, s.number, key)) continue;
        std::map<std::string, std::string>::const_iterator known = driverCatalogue.find(key);
        if (known != driverCatalogue.end()) bound.insert(*known);
    }
}

void CTCPChanelPage::GetBoundDrivers(std::map<std::string, std::string>& bound)
{
    CollectBoundDrivers(TCP, bound);
}

void CTCPChanelPage::GetAvailableDrivers(std::map<std::string, std::string>& available)
{
    available = driverCatalogue;
    if (driverCatalogue.empty()) LoadDriversList(available);

    for (const auto& section : kordalIni->sections) {
        std::string number;
        Kind kind;
        if (!SearchChanelSection(section.first, NETWORK, number, kind)) continue;
        if (!HasPortKeys(kind, &section.second)) continue;
        if (!SamePort(PortOfSection(kind, &section.second), endpoint)) continue;
        std::string key;
        if (ChanelDriverKeyLoose(kordalIni->sections, number, key)) available.erase(key);
    }
}

void CTCPChanelPage::GetFreeChannels(std::string driverKey, std::map<std::string, std::string>& endpoints)
{
    // Every endpoint of the configuration, once each, in section order.
    std::vector<std::string> ids;
    std::set<std::string> seen;
    for (const auto& section : kordalIni->sections) {
        std::string number;
        Kind kind;
        if (!SearchChanelSection(section.first, NETWORK, number, kind)) continue;
        if (!HasPortKeys(kind, &section.second)) continue;
        std::string id = PortId(PortOfSection(kind, &section.second));
        if (seen.insert(id).second) ids.push_back(id);
    }

    // Less the endpoints on which the driver already has a channel.
    std::set<std::string> own;
    for (const auto& section : kordalIni->sections) {
        std::string number, key;
        if (!ParseOptionsSection(section.first, number)) continue;
        if (!ChanelDriverKey(kordalIni->sections, number, key) || key != driverKey) continue;
        if (const KEYS* tcp = FindSection(kordalIni->sections, ChanelSectionName(number, Kind::Tcp)))
            own.insert(PortId(PortOfSection(Kind::Tcp, tcp)));
        else if (const KEYS* udp = FindSection(kordalIni->sections, ChanelSectionName(number, Kind::Udp)))
            own.insert(PortId(PortOfSection(Kind::Udp, udp)));
    }

    for (const std::string& id : ids)
        if (!own.count(id)) endpoints[id] = id;
}

void CTCPChanelPage::Build()
{
    CTolvan::Build();
    PrintPage("<body>");
    PrintPage(GetTitle());
    PrintPage(GetParamsTable());
    PrintPage("<p align=\"left\"><font>Доступны драйверы: </font>");

    std::map<std::string, std::string> available;
    GetAvailableDrivers(available);
    std::string select, bindButton;
    if (!available.empty()) {
        select = ui_select("drv", "", available, "1", "0", "0", "", "id=drv", true);
        bindButton = ui_button("Привязать", "btnApply", false, "onclick=\"bind()\"");
    } else {
        select = "<font color=\"blue\"><b>Отсутствуют драйвера для привязки</b></font>";
    }
    PrintPage(select + bindButton + "</p>");

    // One row per display name; of drivers sharing a name the greatest key stays.
    std::map<std::string, std::string> bound, rows;
    GetBoundDrivers(bound);
    for (const auto& driver : bound) rows[driver.second] = driver.first;

    PrintPage(ui_columns_start({"", "Наименование драйвера", "Порт"}, false, "DriversTable",
                               {"width=\"5%\"", "width=\"70%\"", "width=\"25%\""}, "", "100%"));
    int row = 0;
    for (const auto& entry : rows) {
        const std::string& key = entry.second;
        std::map<std::string, std::string> endpoints;
        GetFreeChannels(key, endpoints);
        std::string portCell;
        if (!endpoints.empty())
            portCell = ui_select("port", "", endpoints, "1", "", "", "", "") +
                       ui_button("Сменить порт", key + "_Change_port", false, "onclick=\"ChangePort(event)\"");
        else
            portCell = "<font color=\"green\">Драйвер привязан ко всем портам </font>";
        PrintPage(ui_table_row(row++, {ui_checkbox("check1", key, "", false, "", false), HtmlEscape(entry.first),
                                       portCell}));
    }
    PrintPage(ui_columns_end());
    PrintPage("<p align=\"center\">" + ui_button("Отвязать", "UnBind", false, "onclick=\"unbind()\"") + "</p>");
    PrintPage(ui_hidden("IP_addr_remote", addrRemote) + ui_hidden("IP_port_remote", portRemote) +
              ui_hidden("ChanelType", chanelType));
    PrintPage("</body>");
    std::fflush(stdout);
}
