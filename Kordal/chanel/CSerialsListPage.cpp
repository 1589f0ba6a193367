/*
 * Prints the table of serial ports, one row per port that is in the system list or that a section
 * naming "serial" refers to by com_number. Rows are sorted by number, and each links to chanel.cgi
 * with the 1-based number. A port known only from the configuration is marked absent.
 */
#include "CSerialsListPage.h"

#include <cstdio>
#include <map>

#include "COMPortsList.h"
#include "CPelmar.h"
#include "ChanelSections.h"
#include "LeaveToExit.h"
#include "Ports.h"
#include "DialogTitle.h"
#include "KordalPaths.h"
#include "libui.h"

namespace {

void Print(const std::string& text)
{
    // Writes the bytes as they are, with no format parsing, so a '%' or an embedded zero byte in
    // the text goes out unchanged.
    std::fwrite(text.data(), 1, text.size(), stdout);
}

}  // namespace

CSerialsListPage::CSerialsListPage(std::string docType, std::string query, std::string headExtra)
    : CTolvan(docType, query, headExtra)
{
}

CSerialsListPage::~CSerialsListPage() {}

std::string CSerialsListPage::GetTitle()
{
    return Kordal::DialogTitle("Список последовательных интерфейсов");
}

void CSerialsListPage::Build()
{
    CTolvan::Build();
    Print("<body>" + GetTitle());
    Print(
        ui_columns_start({"Порт", "Описание"}, false, "SerialsTable", {"width=\"40%\"", "width=\"30%\""}, "", "100%"));

    // Port n is the device /dev/ttyS<n>, shown as port n + 1. Numbers are kept
    // wide so that a com_number at the limits of a 32-bit long cannot overflow.
    std::map<long long, bool> table;  // n -> present in /dev
    COMPortsList list;
    for (int n : list.GetPorts()) table[n] = true;

    Pelmar::CPelmar& kordalIni = LeaveToExit(new Pelmar::CPelmar(Paths::KORDAL_INI));
    kordalIni.Load();
    for (const auto& section : kordalIni.sections) {
        // Any section whose name contains "serial" anywhere counts, not only whole channel section
        // names.
        if (section.first.find("serial") == std::string::npos) continue;
        // For example, com_number 3 gives key 2, shown as "Порт 3" and "ttyS2". A missing
        // com_number reads as 0 and gives key -1.
        const long long n = static_cast<long long>(Kordal::ComNumber(&section.second)) - 1;
        // insert leaves an existing key alone, so a port found in the system list keeps its true
        // flag.
        table.insert(std::make_pair(n, false));  // a present port stays present
    }

    int row = 0;
    // The map iterates in ascending key order, so rows come out in port order.
    for (const auto& entry : table) {
        const std::string n = std::to_string(entry.first);
        const std::string p = std::to_string(entry.first + 1);
        std::string link;
        if (entry.second)
            link = "<a href=../chanel/chanel.cgi?com=" + p + ">" + "Порт " + p + "</a>";
        else
            link = "<a class=\"IsAbsent\" href=../chanel/chanel.cgi?com=" + p + ">" + "Порт " + p + "(Отсутствует)" +
                   "</a>";
        Print(ui_table_row(row++, {link, "ttyS" + n}));
    }
    Print(ui_columns_end() + "</body></html>");
    std::fflush(stdout);
}
