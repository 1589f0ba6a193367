/*
 * Builds the dialog of one UDP endpoint: the TCP dialog with a third value, the local port. Its
 * constructor replaces the TCP endpoint and kind with UDP ones, and only UDP channels are listed
 * as bound. It adds a third text box and a trailing hidden IP_port_local field. The available
 * drivers, free endpoints and page flow come from the TCP dialog.
 */
#include "CUDPChanelPage.h"

#include <cstdio>

#include "BoundDrivers.h"
#include "DialogTitle.h"
#include "KordalEscape.h"
#include "libui.h"

using namespace Kordal;

CUDPChanelPage::CUDPChanelPage(std::string docType, std::string query, std::string headExtra)
    : CTCPChanelPage(docType, query, headExtra)
{
    portLocal = request->params["IP_port_local"];
    // This runs after the TCP constructor, so the UDP endpoint replaces the TCP one before any
    // method reads it.
    endpoint = UdpPort(addrRemote, portRemote, portLocal);
    chanelType = "udp";
}

CUDPChanelPage::~CUDPChanelPage() {}

std::string CUDPChanelPage::GetTitle()
{
    return DialogTitle("Порт(" + HtmlEscape(addrRemote) + "," + HtmlEscape(portRemote) + "," + HtmlEscape(portLocal) +
                       ")");
}

std::string CUDPChanelPage::GetParamsTable()
{
    return ui_columns_start({"Параметр", "Значение"}, false, "ParametrasTable", {"width=\"40%\"", "width=\"60%\""}, "",
                            "100%") +
           ui_table_row(1, {"IP-адрес", ui_textbox("IP_addr_remote_ctrl", addrRemote, "30", "", "30",
                                                   "id=\"IP_addr_remote_ctrl\"")}) +
           ui_table_row(2, {"Номер удалённого сетевого порта", ui_textbox("IP_port_remote_ctrl", portRemote, "30", "",
                                                                          "30", "id=\"IP_port_remote_ctrl\"")}) +
           ui_table_row(3, {"Номер локального сетевого порта",
                            ui_textbox("IP_port_local_ctrl", portLocal, "30", "", "30", "id=\"IP_port_local_ctrl\"")}) +
           ui_columns_end() + "<p align=\"center\">" + ui_button("Применить", "btn_apply", false, "onclick=\"Save()\"");
}

void CUDPChanelPage::GetBoundDrivers(std::map<std::string, std::string>& bound)
{
    // UDP channels are compared on all three values, so an endpoint differing only in its local
    // port is a different endpoint.
    CollectBoundDrivers(kordalIni->sections, UDP, endpoint, true, driverCatalogue, bound);
}

void CUDPChanelPage::Build()
{
    CTCPChanelPage::Build();
    // This field is written after the inherited page has already printed "</body>" and flushed, so
    // stdout is flushed once more.
    PrintPage(ui_hidden("IP_port_local", portLocal));
    std::fflush(stdout);
}
