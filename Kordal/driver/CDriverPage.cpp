/*
 * Builds the page of the driver on one channel from a CGI request. The constructor reads the port
 * values and SectionName from the request, chooses the channel type from which port values are
 * present, loads kordal.ini and opens the driver's description file if there is one. Build then
 * prints the title, both parameter tables, the device list and the controls below it, and echoes
 * the request values back as hidden fields. The page owns config and description and frees them in
 * the destructor; copying is deleted, so each pointer is freed once.
 */
#include "CDriverPage.h"

#include <cstdio>

#include "DialogTitle.h"
#include "DriverDescription.h"
#include "DriverSectionName.h"
#include "KordalEscape.h"
#include "KordalPaths.h"
#include "PageOutput.h"
#include "libui.h"

CDriverPage::CDriverPage(std::string prolog, std::string query, std::string headExtra)
    : CTolvan(prolog, query, headExtra)
{
    // Each port value is kept as the request gives it; which of them is non-empty decides the
    // channel type below.
    comPort = request->params["com"];
    ipPortLocal = request->params["IP_port_local"];
    ipPortRemote = request->params["IP_port_remote"];
    ipAddrRemote = request->params["IP_addr_remote"];
    const std::string sectionName = request->params["SectionName"];

    // A com value wins over IP_port_local, and with neither the channel counts as tcp. For
    // example, com=3 gives serial even when IP values are also sent.
    if (!comPort.empty())
        chanelType = "serial";
    else if (!ipPortLocal.empty())
        chanelType = "udp";
    else
        chanelType = "tcp";

    // The device type, the protocol type and the channel number N all come from SectionName, not
    // from the type_USO and type_protocol parameters.
    Kordal::ParseDriverSectionName(sectionName, usoType, protocolType, chanelNumber);

    // The file is loaded once here; the page's builders only read config->sections.
    config = new Pelmar::CPelmar(Paths::KORDAL_INI);
    config->Load();

    // The per-driver description file alone: a driver without one is shown
    // without the described rows.
    description = Kordal::OpenDriverDescriptionFile(usoType, protocolType).release();
}

CDriverPage::~CDriverPage()
{
    // description may be null when the driver has no description file.
    delete config;
    delete description;
}

std::string CDriverPage::ChanelSection() const
{
    // For example, chanelNumber 2 on a udp channel gives "[Channel2 udp]".
    return "[Channel" + chanelNumber + " " + chanelType + "]";
}

std::string CDriverPage::OptionsSection() const
{
    return "[Options Channel" + chanelNumber + "]";
}

std::string CDriverPage::GetTitle()
{
    std::string port;
    // A serial port shows its com value, a udp port shows the remote address, remote port and
    // local port, and a tcp port shows the first two. Each part is HTML-escaped because it comes
    // from the request.
    if (!comPort.empty())
        port = "Порт" + HtmlEscape(comPort);
    else if (!ipPortLocal.empty())
        port =
            "Порт(" + HtmlEscape(ipAddrRemote) + ";" + HtmlEscape(ipPortRemote) + ";" + HtmlEscape(ipPortLocal) + ")";
    else
        port = "Порт(" + HtmlEscape(ipAddrRemote) + ";" + HtmlEscape(ipPortRemote) + ")";

    std::string driver;
    // The description's own driver text comes first. When it is empty or missing, the type names
    // are used: "M" when device and protocol type are both M, "M(P)" when they differ.
    if (description) driver = HtmlEscapeText(description->GetDriverDescription());
    if (driver.empty()) driver = HtmlEscape(usoType == protocolType ? usoType : usoType + "(" + protocolType + ")");

    return Kordal::DialogTitle(port + " :" + driver);
}

void CDriverPage::Build()
{
    CTolvan::Build();
    Kordal::PrintPage("<Body>");
    Kordal::PrintPage(GetTitle());
    Kordal::PrintPage(GetChanelParamsTable());
    Kordal::PrintPage("<br/>");
    Kordal::PrintPage(GetOptionsChanelParamsTable());
    Kordal::PrintPage("<p align=\"center\">");
    Kordal::PrintPage(ui_button("Применить", "Apply_btn", false, "onclick=\"Save_driver()\""));
    Kordal::PrintPage("</p>");
    Kordal::PrintPage("<br/>");
    Kordal::PrintPage("<p align=\"center\"> <font size=\"+2\">Список УСО</font></p>");
    Kordal::PrintPage("<br/>");
    Kordal::PrintPage(GetUSOList());
    Kordal::PrintPage(GetGroupButtons());
    Kordal::PrintPage(GetAddUSOPanel());
    Kordal::PrintPage(GetLegend());

    // The request values return into the page as hidden fields; SectionName is echoed as received,
    // not rebuilt.
    Kordal::PrintPage(ui_hidden("ChanelSectionNum", chanelNumber));
    Kordal::PrintPage(ui_hidden("SectionName", request->params["SectionName"]));
    Kordal::PrintPage(ui_hidden("type_USO", usoType));
    Kordal::PrintPage(ui_hidden("type_protocol", protocolType));
    Kordal::PrintPage(ui_hidden("com", comPort));
    Kordal::PrintPage(ui_hidden("IP_addr_remote", ipAddrRemote));
    Kordal::PrintPage(ui_hidden("IP_port_remote", ipPortRemote));
    Kordal::PrintPage(ui_hidden("IP_port_local", ipPortLocal));

    Kordal::PrintPage("<div id=\"cover_div\"></div>");
    Kordal::PrintPage("<div id=\"prompt_form\"></div>");
    Kordal::PrintPage("<div id=\"prompt_form_edit\"></div>");
    Kordal::PrintPage("</Body></Html>");
    std::fflush(stdout);
}
