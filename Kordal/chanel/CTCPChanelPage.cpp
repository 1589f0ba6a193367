/*
 * Builds the dialog of one TCP endpoint, taken from the request's IP_addr_remote and
 * IP_port_remote. It reuses the serial dialog's loaded model and catalogue, and overrides the
 * title and the bound and available driver lists. It prints the endpoint's editable values with an
 * apply button ahead of the driver lists. For each bound driver, GetFreeChannels offers the
 * network endpoints of the configuration on which that driver has no channel yet. The UDP page's
 * constructor runs after this one and overwrites endpoint and chanelType.
 */
#include "CTCPChanelPage.h"

#include <cstdio>
#include <set>
#include <vector>

#include "BoundDrivers.h"
#include "DialogTitle.h"
#include "KordalEscape.h"
#include "libui.h"

using namespace Kordal;

CTCPChanelPage::CTCPChanelPage(std::string docType, std::string query, std::string headExtra)
    : CSerialChanelPage(docType, query, headExtra)
{
    addrRemote = request->params["IP_addr_remote"];
    portRemote = request->params["IP_port_remote"];
    // Every override reads this field, so a derived constructor can replace it before Build runs.
    endpoint = TcpPort(addrRemote, portRemote);
    chanelType = "tcp";
}

CTCPChanelPage::~CTCPChanelPage() {}

std::string CTCPChanelPage::GetTitle()
{
    return DialogTitle("Порт(" + HtmlEscape(addrRemote) + "," + HtmlEscape(portRemote) + ")");
}

std::string CTCPChanelPage::GetParamsTable()
{
    return ui_columns_start({"Параметр", "Значение"}, false, "ParametrasTable", {"width=\"40%\"", "width=\"60%\""}, "",
                            "100%") +
           ui_table_row(1, {"IP-адрес", ui_textbox("IP_addr_remote_ctrl", addrRemote, "30", "", "30",
                                                   "id=\"IP_addr_remote_ctrl\"")}) +
           ui_table_row(2, {"Номер сетевого порта",
                            ui_textbox("IP_port_ctrl", portRemote, "30", "", "30", "id=\"IP_port_ctrl\"")}) +
           ui_columns_end() + "<p align=\"center\">" + ui_button("Применить", "btn_apply", false, "onclick=\"Save()\"");
}

void CTCPChanelPage::GetBoundDrivers(std::map<std::string, std::string>& bound)
{
    // Only TCP channels count as bound here, while GetAvailableDrivers erases with the NETWORK
    // mask covering both TCP and UDP.
    CollectBoundDrivers(kordalIni->sections, TCP, endpoint, true, driverCatalogue, bound);
}

void CTCPChanelPage::GetAvailableDrivers(std::map<std::string, std::string>& available)
{
    available = driverCatalogue;
    if (driverCatalogue.empty()) LoadDriversList(available);

    EraseDriversOnPort(kordalIni->sections, NETWORK, endpoint, true, available);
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
        // insert reports true only the first time an id is seen, so a shared endpoint is listed
        // once.
        if (seen.insert(id).second) ids.push_back(id);
    }

    // Less the endpoints on which the driver already has a channel.
    std::set<std::string> own;
    for (const auto& section : kordalIni->sections) {
        std::string number, key;
        if (!ParseOptionsSection(section.first, number)) continue;
        if (!ChanelDriverKey(kordalIni->sections, number, key) || key != driverKey) continue;
        // The tcp section is tried first and udp second; a channel of the driver with neither
        // section removes nothing.
        if (const KEYS* tcp = FindSection(kordalIni->sections, ChanelSectionName(number, Kind::Tcp)))
            own.insert(PortId(PortOfSection(Kind::Tcp, tcp)));
        else if (const KEYS* udp = FindSection(kordalIni->sections, ChanelSectionName(number, Kind::Udp)))
            own.insert(PortId(PortOfSection(Kind::Udp, udp)));
    }

    // The result is a map keyed by id, so the select shows the endpoints in text order rather than
    // section order.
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
        // The bind button appears only when there is a driver to select.
        bindButton = ui_button("Привязать", "btnApply", false, "onclick=\"bind()\"");
    } else {
        select = "<font color=\"blue\"><b>Отсутствуют драйвера для привязки</b></font>";
    }
    PrintPage(select + bindButton + "</p>");

    std::map<std::string, std::string> bound;
    GetBoundDrivers(bound);
    PrintPage(BoundDriversTable(bound, [this](const std::string& key) {
        std::map<std::string, std::string> endpoints;
        GetFreeChannels(key, endpoints);
        if (endpoints.empty()) return std::string("<font color=\"green\">Драйвер привязан ко всем портам </font>");
        return ui_select("port", "", endpoints, "1", "", "", "", "") +
               ui_button("Сменить порт", key + "_Change_port", false, "onclick=\"ChangePort(event)\"");
    }));
    PrintPage("<p align=\"center\">" + ui_button("Отвязать", "UnBind", false, "onclick=\"unbind()\"") + "</p>");
    // The hidden fields carry the endpoint and its kind ("tcp", or "udp" on the UDP page) in the
    // form's requests.
    PrintPage(ui_hidden("IP_addr_remote", addrRemote) + ui_hidden("IP_port_remote", portRemote) +
              ui_hidden("ChanelType", chanelType));
    // The document ends at "</body>" here; the UDP page's Build writes one more hidden field after
    // it.
    PrintPage("</body>");
    std::fflush(stdout);
}
