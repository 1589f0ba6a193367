/*
 * Matches channel sections to a port and turns the matches into driver sets or a table.
 * CollectBoundDrivers keeps the catalogue entries whose key a matching channel names, while
 * EraseDriversOnPort strikes such keys from a set of drivers still to offer. The two find sections
 * and keys differently: ChanelSections with ChanelDriverKey against SearchChanelSection with
 * ChanelDriverKeyLoose. BoundDriversTable then renders a driver set as rows.
 */
#include "BoundDrivers.h"

#include "KordalEscape.h"
#include "libui.h"

namespace Kordal {

void CollectBoundDrivers(const SECTIONS& sections, unsigned mask, const Port& port, bool endpointsOnly,
                         const DriverMap& catalogue, DriverMap& bound)
{
    for (const ChanelSection& s : ChanelSections(sections, mask)) {
        if (endpointsOnly && !HasPortKeys(s.kind, s.keys)) continue;
        if (!SamePort(PortOfSection(s.kind, s.keys), port)) continue;
        std::string key;
        if (!ChanelDriverKey(sections, s.number, key)) continue;
        DriverMap::const_iterator known = catalogue.find(key);
        // insert leaves an existing key untouched, so a driver bound by several channels on the
        // port appears once; keys missing from the catalogue are skipped.
        if (known != catalogue.end()) bound.insert(*known);
    }
}

void EraseDriversOnPort(const SECTIONS& sections, unsigned mask, const Port& port, bool endpointsOnly,
                        DriverMap& available)
{
    for (const auto& section : sections) {
        std::string number;
        Kind kind;
        if (!SearchChanelSection(section.first, mask, number, kind)) continue;
        if (endpointsOnly && !HasPortKeys(kind, &section.second)) continue;
        if (!SamePort(PortOfSection(kind, &section.second), port)) continue;
        std::string key;
        if (ChanelDriverKeyLoose(sections, number, key)) available.erase(key);
    }
}

std::string BoundDriversTable(const DriverMap& bound, const std::function<std::string(const std::string&)>& portCell)
{
    DriverMap rows;  // display name -> key
    // Inverting by display name gives one row per name; for two keys with one name the later,
    // greater key overwrites the earlier.
    for (const auto& driver : bound) rows[driver.second] = driver.first;

    std::string html = ui_columns_start({"", "Наименование драйвера", "Порт"}, false, "DriversTable",
                                        {"width=\"5%\"", "width=\"70%\"", "width=\"25%\""}, "", "100%");
    int row = 0;
    for (const auto& entry : rows) {
        const std::string& key = entry.second;
        html += ui_table_row(
            row++, {ui_checkbox("check1", key, "", false, "", false), HtmlEscapeText(entry.first), portCell(key)});
    }
    return html + ui_columns_end();
}

}  // namespace Kordal
