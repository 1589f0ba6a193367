/*
 * Renders the network endpoint list from kordal.ini. It prints one row per distinct TCP or UDP
 * endpoint, in section-name order, then the add form with the driver catalogue. EndpointRow builds
 * a row's link and remove button. KeyOf gives the key that keeps an endpoint used by several
 * channels from being listed twice.
 */
#include "CEthListPage.h"

#include <cstdio>
#include <list>
#include <set>
#include <tuple>

#include "CPelmar.h"
#include "ChanelSections.h"
#include "PageOutput.h"
#include "LeaveToExit.h"
#include "Ports.h"
#include "DialogTitle.h"
#include "DriversList.h"
#include "KordalPaths.h"
#include "KordalEscape.h"
#include "RebuildChannels.h"
#include "libui.h"

using namespace Kordal;

namespace {

// One table row for the endpoint port of the given network kind.
std::string EndpointRow(int row, Kind kind, const Port& port)
{
    const bool tcp = kind == Kind::Tcp;
    // A TCP link carries only the remote address and port; a UDP link adds IP_port_local, and the
    // last value of either goes through UnquotedHrefLastValue.
    std::string href = "../chanel/chanel.cgi?IP_addr_remote=" + UnquotedHrefValue(port.addrRemote) + "&IP_port_remote=";
    if (tcp)
        href += UnquotedHrefLastValue(port.portRemote);
    else
        href += UnquotedHrefValue(port.portRemote) + "&IP_port_local=" + UnquotedHrefLastValue(port.portLocal);
    const std::string link = "<a href=" + href + ">" + "Порт (" + HtmlEscape(PortId(port)) + ")" + "</a>";
    // The remove button hands the page's delete_chanel script the address, remote port, local port
    // (empty for TCP) and kind, each passed through JsEscape.
    const std::string onclick = "onclick=\"delete_chanel('" + JsEscape(port.addrRemote) + "','" +
                                JsEscape(port.portRemote) + "','" + (tcp ? "" : JsEscape(port.portLocal)) + "','" +
                                (tcp ? "tcp" : "udp") + "')\"";
    return ui_table_row(row, {link, tcp ? "tcp" : "udp", ui_button("Удалить", "remove_btn", false, onclick)});
}

// An endpoint's values key by key within its kind: two endpoints have equal
// keys exactly when SamePort holds for them.
typedef std::tuple<Kind, std::string, std::string, std::string> EndpointKey;

EndpointKey KeyOf(const Port& port)
{
    return EndpointKey(port.kind, port.addrRemote, port.portRemote, port.portLocal);
}

}  // namespace

CEthListPage::CEthListPage(std::string docType, std::string query, std::string headExtra)
    : CTolvan(docType, query, headExtra)
{
}

CEthListPage::~CEthListPage() {}

void CEthListPage::LoadDriversList(std::map<std::string, std::string>& catalogue)
{
    // The qualified name reaches the namespace function; unqualified, lookup would find this
    // member and it would call itself.
    Kordal::LoadDriversList(catalogue);
}

void CEthListPage::Build()
{
    CTolvan::Build();
    PrintPage("<body>");
    PrintPage(DialogTitle("Список сетевых интерфейсов"));
    PrintPage(ui_columns_start({"Наименование порта", "Тип порта", ""}, false, "EthTable",
                               {"width=\"40%\"", "width=\"30%\"", "width=\"10%\""}, "", "100%"));

    // One row per endpoint, by the first of its channels in section order.
    Pelmar::CPelmar& kordalIni = LeaveToExit(new Pelmar::CPelmar(Paths::KORDAL_INI));
    kordalIni.Load();
    std::set<EndpointKey> shown;
    int row = 1;
    for (const auto& section : kordalIni.sections) {
        Kind kind;
        // The kind comes from the text "tcp]" or "udp]" anywhere in the section name, TCP tested
        // first; serial and other sections are skipped.
        if (section.first.find("tcp]") != std::string::npos)
            kind = Kind::Tcp;
        else if (section.first.find("udp]") != std::string::npos)
            kind = Kind::Udp;
        else
            continue;
        const Port port = PortOfSection(kind, &section.second);
        // insert's second is false when an equal endpoint was already listed, so only the first
        // channel of each endpoint gives a row and row numbers stay consecutive.
        if (!shown.insert(KeyOf(port)).second) continue;
        PrintPage(EndpointRow(row++, kind, port));
    }
    PrintPage(ui_columns_end());

    std::map<std::string, std::string> catalogue;
    LoadDriversList(catalogue);
    // Key and shown text are the same for both kinds.
    const std::map<std::string, std::string> kinds = {{"tcp", "tcp"}, {"udp", "udp"}};
    PrintPage("<b>Добавить</b>");
    PrintPage(ui_textbox("portscount", "1", "10", "0", "4", "id=\"portscount\"") + " ");
    PrintPage(ui_select("chanelType", "tcp", kinds, "1", "0", "0", "0", "id=\"chanelType\"") +
              " <b>портов с драйвером</b> ");
    PrintPage(ui_select("drv", "", catalogue, "1", "0", "0", "0", "id=\"drv\"") + " ");
    PrintPage(ui_button("Применить", "ApplyBtn", false, "onclick=\"Save()\""));
    PrintPage("</body></html>");
    // Flushes stdout so everything printed so far is written out.
    std::fflush(stdout);
}
