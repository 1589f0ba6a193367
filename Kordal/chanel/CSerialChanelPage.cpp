#include "CSerialChanelPage.h"

#include <climits>
#include <cstdio>
#include <list>

#include "COMPortsList.h"
#include "ChanelSections.h"
#include "DriversList.h"
#include "KordalEscape.h"
#include "libui.h"

using namespace Chanel;

CSerialChanelPage::CSerialChanelPage(std::string docType, std::string query, std::string headExtra)
    : CTolvan(docType, query, headExtra)
{
    comNumber = request->params["com"];
    kordalIni = new Pelmar::CPelmar("/plx/settings/kordal.ini");
    kordalIni->Load();
    LoadDriversList(driverCatalogue);
}

CSerialChanelPage::~CSerialChanelPage()
{
    delete kordalIni;
}

void CSerialChanelPage::LoadDriversList(std::map<std::string, std::string>& catalogue)
{
    Chanel::LoadDriversList(catalogue);
}

std::string CSerialChanelPage::GetTitle()
{
    return std::string("<div width=\"100%\" align=\"center\" id=\"EditDlgTitle\">") + "<font size=\"+2\">" +
           "Порт " + HtmlEscape(comNumber) + "</font> </div>";
}

void CSerialChanelPage::GetBoundDrivers(std::map<std::string, std::string>& bound)
{
    const Port port = SerialPort(comNumber);
    for (const ChanelSection& s : ChanelSections(kordalIni->sections, SERIAL)) {
        if (!SamePort(PortOfSection(s.kind, s.keys), port)) continue;
        std::string key;
        if (!ChanelDriverKey(kordalIni->sections, s.number, key)) continue;
        std::map<std::string, std::string>::const_iterator known = driverCatalogue.find(key);
        if (known != driverCatalogue.end()) bound.insert(*known);
    }
}

void CSerialChanelPage::GetAvailableDrivers(std::map<std::string, std::string>& available)
{
    available = driverCatalogue;
    if (driverCatalogue.empty()) LoadDriversList(available);

    const Port port = SerialPort(comNumber);
    for (const auto& section : kordalIni->sections) {
        std::string number;
        Kind kind;
        if (!SearchChanelSection(section.first, SERIAL, number, kind)) continue;
        if (!SamePort(PortOfSection(kind, &section.second), port)) continue;
        std::string key;
        if (ChanelDriverKeyLoose(kordalIni->sections, number, key)) available.erase(key);
    }
}

void CSerialChanelPage::GetFreePorts(std::string driverKey, std::map<int, int>& freePorts)
{
    COMPortsList list;
    std::list<int> ports = list.GetPorts();

    for (const auto& section : kordalIni->sections) {
        std::string number, key;
        if (!ParseOptionsSection(section.first, number)) continue;
        if (!ChanelDriverKey(kordalIni->sections, number, key) || key != driverKey) continue;
        const Pelmar::KEYS* chanel = FindSection(kordalIni->sections, ChanelSectionName(number, Kind::Serial));
        if (!chanel) continue;
        const long long c = ComNumber(chanel);
        for (std::list<int>::iterator n = ports.begin(); n != ports.end(); ++n) {
            if (static_cast<long long>(*n) + 1 == c) {
                ports.erase(n);
                break;
            }
        }
    }
    // A port whose number would not fit the select's int is no port to offer.
    for (int n : ports)
        if (n < INT_MAX) freePorts[n + 1] = n + 1;
}

void CSerialChanelPage::Build()
{
    CTolvan::Build();
    PrintPage("<body>" + GetTitle());
    PrintPage(ui_hidden("com", comNumber) + ui_hidden("ChanelType", "serial"));
    PrintPage("<p align=\"center\"><font color=\"blue\"><b>Привязать драйвер:</b></font></p>"
              "Доступны драйверы:");

    std::map<std::string, std::string> available;
    GetAvailableDrivers(available);
    if (!available.empty())
        PrintPage(ui_select("drv", "", available, "1", "0", "0", "", "id=drv", true));
    else
        PrintPage("<font color=\"blue\"><b>Отсутствуют драйвера для привязки</b></font>");
    PrintPage("<p align=\"center\">" + ui_button("Применить", "btnApply", false, "onclick=\"bind()\"") + "</p>");

    PrintPage(ui_columns_start({"", "Наименование драйвера", "Порт"}, false, "DriversTable",
                               {"width=\"5%\"", "width=\"70%\"", "width=\"25%\""}, "", "100%"));

    // One row per display name; of drivers sharing a name the greatest key stays.
    std::map<std::string, std::string> bound, rows;
    GetBoundDrivers(bound);
    for (const auto& driver : bound) rows[driver.second] = driver.first;

    int row = 0;
    for (const auto& entry : rows) {
        const std::string& key = entry.second;
        std::map<int, int> freePorts;
        GetFreePorts(key, freePorts);
        std::string portCell;
        if (!freePorts.empty())
            portCell = ui_select("port", 1, freePorts, "1", "", "", "", "") +
                       ui_button("Сменить порт", key + "_Change_port", false, "onclick=\"ChangePort(event)\"");
        else
            portCell = "<font color=\"green\">Драйвер привязан ко всем портам</font>";
        PrintPage(ui_table_row(row++, {ui_checkbox("check1", key, "", false, "", false), HtmlEscape(entry.first),
                                       portCell}));
    }
    PrintPage(ui_columns_end());
    PrintPage("<p align=\"center\">" + ui_button("Отвязать", "UnBind", false, "onclick=\"unbind()\"") + "</p>");
    PrintPage("</body></html>");
    std::fflush(stdout);
}
