/*
 * Builds the HTML tag list of one device for both list pages, with their differences taken from
 * the TagListKind held by reference. The constructor reads the request, splits SectionName into
 * device, channel and driver, loads kordal.ini and opens the driver description for that driver,
 * so ParseSectionName has to run before the description is opened. Build then prints the title,
 * the filter row, the column header, one row per tag entry, the button panel and hidden footer
 * fields with the driver, device and channel. Each row's cells follow the kind's headings, and its
 * hidden fields and edit button carry the tag's options.
 */
#include "CTagListPage.h"

#include <algorithm>
#include <list>
#include <vector>

#include "DialogTitle.h"
#include "DriverDescription.h"
#include "IniLookup.h"
#include "KordalEscape.h"
#include "KordalPaths.h"
#include "PageOutput.h"
#include "Regexp.h"
#include "TagEntry.h"
#include "libui.h"

namespace {

const char kNoInformation[] = "Информация отсутствует";
// The binding cell's copy of the key: the input has no name, so a form submit leaves it out.
const char kHiddenKey[] = "<input type=\"hidden\" class=\"ui_hidden\" value=\"";

// "<input type=\"hidden\" name=\"<name>\" value=\"<value>\">"
std::string FooterField(const char* name, const std::string& value)
{
    return std::string("<input type=\"hidden\" name=\"") + name + "\" value=\"" + HtmlEscape(value) + "\">";
}

// The binding cell: the key, or the red mark of an unbound tag, with the key
// in a nameless hidden input.
std::string BindingCell(const std::string& key)
{
    const std::string hidden = kHiddenKey + HtmlEscape(key) + "\">";
    // An unbound key shows only the red mark as text, while the key itself still sits in the
    // hidden input.
    if (Kordal::IsUnboundKey(key)) return std::string("<font color=\"red\">") + Kordal::UNBOUND + "</font> " + hidden;
    return HtmlEscape(key) + hidden;
}

}  // namespace

CTagListPage::CTagListPage(const TagListKind& kind, std::string docType, std::string query, std::string headExtra)
    : CTolvan(docType, query, headExtra), kind(kind)
{
    // A parameter missing from the request reads as an empty string; an empty com means the IP
    // fields describe the port (see GetPort).
    sectionName = request->params["SectionName"];
    com = request->params["com"];
    IP_port_local = request->params["IP_port_local"];
    IP_port_remote = request->params["IP_port_remote"];
    IP_addr_remote = request->params["IP_addr_remote"];
    // Must come before the description is opened below: it sets type_USO and type_protocol, which
    // stay empty when SectionName does not match.
    ParseSectionName();

    config = std::make_unique<Pelmar::CPelmar>(Paths::KORDAL_INI);
    config->Load();
    description = Kordal::OpenDriverDescription(type_USO, type_protocol);
}

CTagListPage::~CTagListPage() {}

// "<Trend|Attach>(USO\d{1,5})(.*)(Channel\d{1,5})"; the driver part is
// "<type_USO>(<type_protocol>)", or without parentheses its first half
// stands for both.
void CTagListPage::ParseSectionName()
{
    // The kind's pattern must match the whole name; on a mismatch all five derived fields keep
    // their empty values.
    const CRegexpT<char> section(kind.sectionPattern);
    const MatchResultT m = section.MatchExact(sectionName);
    if (!m.IsMatched()) return;
    USO = m.Group(sectionName, 1);
    // Drops the three bytes of "USO": "USO12" gives device "12".
    device = USO.substr(3);
    Channel = m.Group(sectionName, 3);

    const std::string driver = m.Group(sectionName, 2);
    // The greedy first group splits at the last "(" and the text must end with ")": "ABC(XY)"
    // gives "ABC" and "XY". Being static, it is compiled once per process.
    static const CRegexpT<char> driverPart("(.*)\\((.*)\\)");
    const MatchResultT d = driverPart.MatchExact(driver);
    if (d.IsMatched()) {
        type_USO = d.Group(driver, 1);
        type_protocol = d.Group(driver, 2);
    } else {
        // Without parentheses, the first half in bytes, rounded down, serves as both: "MBMB" gives
        // "MB" and a five-byte "ABCDE" gives "AB".
        type_USO = driver.substr(0, driver.size() / 2);
        type_protocol = type_USO;
    }
}

void CTagListPage::Build()
{
    CTolvan::Build();
    Kordal::PrintPage("<BODY>\n<div class=\"wrapper\"><div class=\"header\">" + GetTitle() + "</div>");
    // Kept as its own statement before GetRows runs: GetRows prints its rows itself, so joining
    // this line with the next would put the rows ahead of the header.
    Kordal::PrintPage("<div class=\"container\">" + GetFilterRow() + GetColumnsHeader());
    // The argument is built first, so all rows are printed before the table's end and "</div>".
    Kordal::PrintPage(GetRows() + "</div>");  // the rows are printed as they are made
    Kordal::PrintPage("<div class=\"footer\">" + GetButtons());
    Kordal::PrintPage(FooterField("typeUSO", type_USO) + FooterField("typeProtocol", type_protocol) +
                      FooterField("USO", device) + FooterField("Channel", Channel));
    Kordal::PrintPage(
        "<div id=\"cover_div\"></div><div id=\"prompt_form\"></div><div id=\"prompt_form_edit\"></div>"
        "</div></div></Body></html>");
    std::fflush(stdout);
}

std::string CTagListPage::GetPort()
{
    // A COM port wins over the network fields; without one, the parentheses hold the remote
    // address, the remote port and, if given, the local port, separated by semicolons.
    if (!com.empty()) return "Порт" + HtmlEscape(com) + " :";
    std::string port = "Порт(" + HtmlEscape(IP_addr_remote) + ";" + HtmlEscape(IP_port_remote);
    if (!IP_port_local.empty()) port += ";" + HtmlEscape(IP_port_local);
    return port + ")" + " :";
}

// The driver's description text, else type_USO with type_protocol in
// parentheses (type_USO alone when both are the same).
std::string CTagListPage::GetDriverName()
{
    const std::string text = description->GetDriverDescription();
    if (!text.empty()) return HtmlEscapeText(text);
    // Equal names print once: "X" and "X" give "X", while "X" and "Y" give "X(Y)".
    if (type_USO == type_protocol) return HtmlEscape(type_USO);
    return HtmlEscape(type_USO) + "(" + HtmlEscape(type_protocol) + ")";
}

std::string CTagListPage::GetTitle()
{
    return Kordal::DialogTitle(GetPort() + GetDriverName() + ": " + "УСО" + HtmlEscape(device) + kind.heading, "+1");
}

std::string CTagListPage::GetFilterRow()
{
    std::string row = "<Table width=\"99%\" border=\"0px\"><tr>";
    // One cell per filter box, each opened by the box's own cell markup; the fixed empty cell
    // after the loop closes the row.
    for (const TagFilterBox& box : kind.filters)
        row +=
            std::string(box.cellOpening) + ui_textbox(box.name, "", box.size, "false", "256", box.attributes) + "</td>";
    return row + "<td width=\"10%\"></td></tr></Table>";
}

std::string CTagListPage::GetColumnsHeader()
{
    return ui_columns_start(kind.headings, false, kind.tableId, kind.columnAttributes, "", "100%");
}

std::string CTagListPage::GetRows()
{
    // Every kind is loaded into one map in the kind's order; for the archive list Attach
    // descriptions come before Trend ones.
    Kordal::TagDescriptions descriptions;
    for (const std::string& descriptionKind : kind.descriptionKinds)
        description->GetParamsDescriptions(descriptionKind, descriptions);

    // The keys in display order; keys of equal weight keep the section's order.
    std::vector<std::string> keys;
    const Pelmar::KEYS* section = nullptr;
    if (!Channel.empty()) {
        // Strips the 7 bytes of "Channel": "Channel3" gives "3".
        const std::string number = Channel.substr(sizeof("Channel") - 1);
        section = Pelmar::FindSection(config->sections, kind.listSection(device, number));
    }
    // Without a channel or a matching section, the key list stays empty and the table gets no
    // rows, so section is non-null whenever the loop below runs.
    if (section)
        for (const auto& key : *section) keys.push_back(key.first);
    // A stable sort, so keys of equal weight keep the section's order.
    std::stable_sort(keys.begin(), keys.end(), kind.compareKeys);

    int r = 0;
    for (const std::string& key : keys) {
        if (Kordal::IsCommentKey(key)) continue;
        // A key can hold several entries, and each becomes its own row; at() cannot throw here
        // because every key was taken from this section.
        for (const std::string& entry : section->at(key)) {
            const Kordal::TagEntry tag = Kordal::ReadTagEntry(key, entry);
            Kordal::PrintPage(ui_table_row(r, GetRowCells(tag, "btn_EditParams" + std::to_string(r),
                                                          Kordal::FindTagDescription(descriptions, tag))));
            // r counts rows across all keys, so the buttons get distinct ids btn_EditParams0,
            // btn_EditParams1, and so on.
            ++r;
        }
    }
    return ui_columns_end();
}

// Check box; type, unit with the hidden fields, description (and group) or
// their stand-ins; binding; edit button.
std::list<std::string> CTagListPage::GetRowCells(const Kordal::TagEntry& tag, const std::string& button,
                                                 const Pelmar::PARAM_DESCRIPTION* found)
{
    std::list<std::string> cells;
    cells.push_back(ui_checkbox("status_" + tag.name + "_" + tag.key, "1", tag.name, false, "", false));
    const std::string hidden = GetHiddenFields(tag);
    // A description with empty text counts as none: type, unit and description are shown only when
    // the text is non-empty.
    if (found && !found->description.empty()) {
        cells.push_back(HtmlEscapeText(found->typeName));
        cells.push_back(HtmlEscapeText(found->unitName) + hidden);
        cells.push_back(HtmlEscapeText(found->description));
        if (kind.groupColumn) cells.push_back(HtmlEscapeText(found->groupName));
    } else {
        // Keeps the cell count of the described case: the hidden fields move to the type column,
        // the unit cell is empty and the description cell gets kNoInformation.
        cells.push_back(hidden);
        cells.push_back("");
        cells.push_back(kNoInformation);
        // The group cell is empty when a description was found without text, and a single space
        // when none was found.
        if (kind.groupColumn) cells.push_back(found ? "" : " ");
    }
    // With a group column a row has seven cells (check box, three cells, group, binding, button),
    // matching the archive list's seven headings.
    cells.push_back(BindingCell(tag.key));
    cells.push_back(GetEditButton(tag, button));
    return cells;
}

// The fields the scripts read a tag's options from: "<name>_koef" ...
std::string CTagListPage::GetHiddenFields(const Kordal::TagEntry& tag)
{
    std::string hidden = ui_hidden(tag.name + "_koef", tag.koef) + ui_hidden(tag.name + "_sch", tag.sch) +
                         ui_hidden(tag.name + "_var", tag.var) + ui_hidden(tag.name + "_per", tag.per);
    if (kind.depField) hidden += ui_hidden(tag.name + "_dep", tag.dep);
    // The start flag's field takes kind.startField as its suffix, for example
    // "<name>_OnStartDriver" in the archive list.
    return hidden + ui_hidden(tag.name + kind.startField, tag.start);
}

// The row's edit button, which hands the tag's fields to the edit call.
std::string CTagListPage::GetEditButton(const Kordal::TagEntry& tag, const std::string& button)
{
    // The call's argument order differs from the hidden fields: per comes before var here.
    std::vector<std::string> arguments = {button, tag.name, tag.key, tag.koef, tag.sch, tag.per, tag.var};
    if (kind.depField) arguments.push_back(tag.dep);
    arguments.push_back(tag.start);
    std::string call;
    // Each argument is escaped and joined by "','"; with the outer "('" and "')", the arguments a,
    // b and c become ('a','b','c').
    for (size_t i = 0; i < arguments.size(); ++i) call += (i == 0 ? "" : "','") + JsEscape(arguments[i]);
    return ui_button("Изменить", button, false,
                     std::string("onclick=\"") + kind.editCall + "('" + call + "')\" id=\"" + button + "\"");
}

std::string CTagListPage::GetButtons()
{
    // The table id in single quotes, as the argument of the selection calls, for example
    // 'TrendTable'.
    const std::string table = std::string("'") + kind.tableId + "'";
    return "<table width=\"100%\"><tr><td width=\"15%\">" +
           ui_button("Добавить", "btn_Add", false, "onclick=\"ShowDialog(event)\"") +
           "</td><td width=\"85%\"><fieldset><legend>Работа с группой параметров:</legend>"
           "<center><table width=\"100%\"><tr><td width=\"65%\">" +
           ui_button("Выделить всё", "btn_Selectall", false, "onclick=\"selectAll(true," + table + ")\"") +
           ui_button("Инвертировать", "btn_Invert", false, "onclick=\"InvertSelection(" + table + ")\"") +
           ui_button("Сбросить всё", "btn_UnSelectAll", false, "onclick=\"UnselectAll(" + table + ")\"") +
           "</td><td width=\"35%\"><center>" +
           ui_button("Изменить", "btn_EditParams", false, std::string("onclick=\"") + kind.editMultiCall + "\"") +
           ui_button("Удалить", "btn_EditParams", false, "onclick=\"removeSelected()\"") +
           "</td></tr></table></span></td></tr></table>";
}
