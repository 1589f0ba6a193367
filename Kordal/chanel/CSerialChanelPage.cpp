/*
 * Builds the HTML dialog of the serial port named by the request's com parameter. The constructor
 * loads the configuration model and the driver catalogue once. Build then prints the title, the
 * drivers still free to bind, and a table of bound drivers in which each row offers the ports that
 * driver's channel could move to. GetTitle, GetBoundDrivers and GetAvailableDrivers are virtual,
 * so derived dialogs supply their own port while reading the same model and catalogue.
 */
#include "CSerialChanelPage.h"

#include <climits>
#include <cstdio>
#include <list>

#include "COMPortsList.h"
#include "BoundDrivers.h"
#include "ChanelSections.h"
#include "DialogTitle.h"
#include "DriversList.h"
#include "KordalEscape.h"
#include "KordalPaths.h"
#include "libui.h"

using namespace Kordal;

CSerialChanelPage::CSerialChanelPage(std::string docType, std::string query, std::string headExtra)
    : CTolvan(docType, query, headExtra)
{
    // The com value is kept as the raw request text and is HTML-escaped only where it is printed
    // in the title.
    comNumber = request->params["com"];
    // The page owns this model and deletes it in the destructor; copying is deleted so that two
    // pages never free the same model.
    kordalIni = new Pelmar::CPelmar(Paths::KORDAL_INI);
    kordalIni->Load();
    LoadDriversList(driverCatalogue);
}

CSerialChanelPage::~CSerialChanelPage()
{
    delete kordalIni;
}

void CSerialChanelPage::LoadDriversList(std::map<std::string, std::string>& catalogue)
{
    Kordal::LoadDriversList(catalogue);
}

std::string CSerialChanelPage::GetTitle()
{
    return DialogTitle("Порт " + HtmlEscape(comNumber));
}

void CSerialChanelPage::GetBoundDrivers(std::map<std::string, std::string>& bound)
{
    CollectBoundDrivers(kordalIni->sections, SERIAL, SerialPort(comNumber), false, driverCatalogue, bound);
}

void CSerialChanelPage::GetAvailableDrivers(std::map<std::string, std::string>& available)
{
    // Works on a copy, so the erase below never shrinks driverCatalogue; if the constructor's load
    // gave nothing, one more load is tried into the copy only.
    available = driverCatalogue;
    if (driverCatalogue.empty()) LoadDriversList(available);

    // Drops the drivers that already have a channel on this port, so the select offers only new
    // bindings.
    EraseDriversOnPort(kordalIni->sections, SERIAL, SerialPort(comNumber), false, available);
}

void CSerialChanelPage::GetFreePorts(std::string driverKey, std::map<int, int>& freePorts)
{
    COMPortsList list;
    std::list<int> ports = list.GetPorts();

    for (const auto& section : kordalIni->sections) {
        std::string number, key;
        // Only channels whose options section holds both type_USO and type_protocol, and whose
        // driver is driverKey, take a port away.
        if (!ParseOptionsSection(section.first, number)) continue;
        if (!ChanelDriverKey(kordalIni->sections, number, key) || key != driverKey) continue;
        const Pelmar::KEYS* chanel = FindSection(kordalIni->sections, ChanelSectionName(number, Kind::Serial));
        if (!chanel) continue;
        // com_number is 1-based while the list holds 0-based indexes. For example, com_number 2
        // removes index 1, so system ports {0,1,2} leave {1:1, 3:3}.
        const long long c = ComNumber(chanel);
        for (std::list<int>::iterator n = ports.begin(); n != ports.end(); ++n) {
            if (static_cast<long long>(*n) + 1 == c) {
                // Each channel removes at most one entry, and the break comes straight after the
                // erase, so the erased iterator is never advanced.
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
    // The base class's output comes first, ahead of the body written here.
    CTolvan::Build();
    PrintPage("<body>" + GetTitle());
    // The hidden fields carry the port and its kind in the form's later requests.
    PrintPage(ui_hidden("com", comNumber) + ui_hidden("ChanelType", "serial"));
    PrintPage(
        "<p align=\"center\"><font color=\"blue\"><b>Привязать драйвер:</b></font></p>"
        "Доступны драйверы:");

    std::map<std::string, std::string> available;
    GetAvailableDrivers(available);
    if (!available.empty())
        PrintPage(ui_select("drv", "", available, "1", "0", "0", "", "id=drv", true));
    else
        PrintPage("<font color=\"blue\"><b>Отсутствуют драйвера для привязки</b></font>");
    PrintPage("<p align=\"center\">" + ui_button("Применить", "btnApply", false, "onclick=\"bind()\"") + "</p>");

    std::map<std::string, std::string> bound;
    GetBoundDrivers(bound);
    // For each bound driver key, the callback renders its cell: a select of free ports plus a
    // button named key + "_Change_port", or a note when no free port is left.
    PrintPage(BoundDriversTable(bound, [this](const std::string& key) {
        std::map<int, int> freePorts;
        GetFreePorts(key, freePorts);
        if (freePorts.empty()) return std::string("<font color=\"green\">Драйвер привязан ко всем портам</font>");
        return ui_select("port", 1, freePorts, "1", "", "", "", "") +
               ui_button("Сменить порт", key + "_Change_port", false, "onclick=\"ChangePort(event)\"");
    }));
    PrintPage("<p align=\"center\">" + ui_button("Отвязать", "UnBind", false, "onclick=\"unbind()\"") + "</p>");
    PrintPage("</body></html>");
    std::fflush(stdout);
}
