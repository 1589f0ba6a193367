// Tables of columns. Headings, column attributes, the table's attribute text
// and cells are markup and pass unchanged; the table id and width are escaped.
#include "libui.h"
#include "ui_util.h"

using ui_detail::Attr;
using ui_detail::Extra;

// flag: the table is drawn without a border when true. text: more attributes
// of the table tag, written last inside it.
std::string ui_columns_start(const std::list<std::string>& headings, bool flag, std::string tableId,
                             const std::list<std::string>& columnAttributes, std::string text, std::string width)
{
    std::string out = "<table class='ui_columns'";
    if (!tableId.empty()) out += Attr("id", tableId);
    if (!width.empty()) out += Attr("width", width);
    out += flag ? " border='0'" : " border='1'";
    out += Extra(text) + ">\n";
    if (headings.empty()) return out;
    out += "<tr class='ui_columns_heads'>";
    auto attr = columnAttributes.begin();
    for (const std::string& h : headings) {
        std::string extra;
        if (attr != columnAttributes.end()) extra = Extra(*attr++);
        out += "<th" + extra + ">" + h + "</th>";
    }
    return out + "</tr>\n";
}

// row: the ordinal of the row, which alternates the row's shading.
std::string ui_table_row(int row, const std::list<std::string>& cells)
{
    std::string out = (row & 1) ? "<tr class='ui_columns_row row1'>" : "<tr class='ui_columns_row row0'>";
    for (const std::string& c : cells) out += "<td>" + c + "</td>";
    return out + "</tr>\n";
}

std::string ui_columns_end()
{
    return "</table>\n";
}
