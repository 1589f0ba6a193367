/*
 * The add-tag dialog lists the operative parameters of one driver. The constructor takes typeUSO
 * and typeProtocol from the query. Build prints, in order, the dialog frame, a row of three filter
 * boxes and a scrolling table header. It then prints the rows, then the table end, the buttons and
 * the document close. GetRows opens the driver description itself and prints every row as it makes
 * it, returning only the table's closing markup. Every row pairs a check box with a count box
 * through the parameter's signature.
 */
#include "CAddTagPage.h"

#include <list>

#include "DriverDescription.h"
#include "KordalEscape.h"
#include "PageOutput.h"
#include "TagEntry.h"
#include "libui.h"

CAddTagPage::CAddTagPage(std::string docType, std::string query, std::string headExtra)
    : CTolvan(docType, query, headExtra)
{
    typeUSO = request->params["typeUSO"];
    typeProtocol = request->params["typeProtocol"];
}

CAddTagPage::~CAddTagPage() {}

void CAddTagPage::Build()
{
    CTolvan::Build();
    Kordal::PrintPage(
        "<body><div id=\"close_button_div\" onClick=\"CloseDlg()\"></div>"
        "<div width=\"70%\" style=\" text-align:left; padding-top:10px;padding-left:10px;"
        "padding-right:10px\">");
    Kordal::PrintPage(GetFilterRow());
    Kordal::PrintPage("<div style=\"width:100%; height:250px;overflow-y: scroll;\"><div style=\"width:95%\">");
    Kordal::PrintPage(GetColumnsHeader());
    // GetRows prints its rows as a side effect and returns only the end of the table. The header
    // must therefore already be printed, and the returned string closes the table after the rows.
    Kordal::PrintPage(GetRows());
    Kordal::PrintPage("</div></div>" + GetButtons() + "</div></body> </html>");
    // Flushes the whole dialog to the client before the page object is released.
    std::fflush(stdout);
}

std::string CAddTagPage::GetFilterRow()
{
    std::string row = "<Table width=\"100%\" border=\"0px\"><tr>";
    // Each box is named and identified as addfilter_name, addfilter_type or addfilter_unit, and
    // each calls OnAddFilter() on every key release.
    for (const std::string x : {"name", "type", "unit"}) {
        const std::string box = "addfilter_" + x;
        row +=
            "<td width=\"15%\">" +
            ui_textbox(box, "", "10", "false", "256", "width=\"100%\" id=\"" + box + "\" onkeyup=\"OnAddFilter();\"") +
            "</td>";
    }
    // Three 15% filter cells plus the 40% and 15% spacers fill the row's full width, matching the
    // widths of the table's columns.
    return row + "<td width=\"40%\"></td><td width=\"15%\"></td></tr></Table>";
}

std::string CAddTagPage::GetColumnsHeader()
{
    return ui_columns_start({"Имя", "Тип данных", "Единицы измерения", "Описание", "Количество"}, false, "AddTagsTable",
                            {"width=\"18%\"", "width=\"12%\"", "width=\"15%\"", "width=\"40%\"", "width=\"10%\""}, "",
                            "100%");
}

// Prints one row per operative parameter of the driver, in the order of
// (name, argument count), and returns the end of the table.
std::string CAddTagPage::GetRows()
{
    const auto description = Kordal::OpenDriverDescription(typeUSO, typeProtocol);
    Kordal::TagDescriptions descriptions;
    description->GetParamsDescriptions("Attach", descriptions);

    // The ordinal starts at 0 and grows per printed row, so libUI's row shading alternates through
    // the table.
    int i = 0;
    for (const auto& entry : descriptions) {
        const Pelmar::PARAM_DESCRIPTION& d = entry.second;
        std::list<std::string> cells;
        // The check box and the count box are named status_<signature> and count_<signature>,
        // which ties the two controls of one row together.
        cells.push_back(ui_checkbox("status_" + d.signature, "1", d.signature, false, "", false));
        // A parameter without description text still gets its row, with empty type and unit cells
        // and a placeholder text.
        if (!d.description.empty()) {
            cells.push_back(HtmlEscapeText(d.typeName));
            cells.push_back(HtmlEscapeText(d.unitName));
            cells.push_back(HtmlEscapeText(d.description));
        } else {
            cells.push_back("");
            cells.push_back("");
            cells.push_back("Информация отсутствует");
        }
        // The count starts at "1", so a checked parameter adds one tag unless the user changes it.
        cells.push_back(ui_textbox("count_" + d.signature, "1", "9", "false", "256", "width=\"100%\""));
        Kordal::PrintPage(ui_table_row(i++, cells));
    }
    return ui_columns_end();
}

std::string CAddTagPage::GetButtons()
{
    // The wait banner starts hidden (display:none).
    return "<div id=\"buttonsPanel\"><table width=\"100%\"><tr><td width=\"100%\"><fieldset><legend></legend>"
           "<center><table width=\"100%\"><tr><td width=\"65%\">" +
           ui_button("Выделить всё", "btn_Selectall", false, "onclick=\"selectAll(true,'AddTagsTable')\"") +
           ui_button("Инвертировать", "btn_Invert", false, "onclick=\"InvertSelection('AddTagsTable')\"") +
           ui_button("Сбросить всё", "btn_UnSelectAll", false, "onclick=\"UnselectAll('AddTagsTable')\"") +
           "</td><td width=\"35%\"><center>" +
           ui_button("Применить", "btn_EditParams", false, "onclick=\"AddParams()\"") +
           ui_button("Отменить", "btn_EditParams", false, "onclick=\"CloseDlg()\"") +
           "</td></tr></table></span></td></tr></table></div>"
           "<div align=\"center\" width=\"60%\" id=\"banner\" style=\"display:none\"> "
           "<img src=\"./MsgWaitConf.gif\"/></div>";
}
