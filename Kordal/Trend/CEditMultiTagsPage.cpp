/*
 * Edits several tags at once by overriding the builder hooks of CEditTagsPage. Its Build prints
 * the same layout and calls these hooks in the same order. Every control starts at
 * Kordal::CURRENT_VALUE in grey, with the onFocus and onBlur handlers. The argument table offers
 * one unnamed box per argument position, up to the largest argument count among the chosen tags.
 * The save button calls SaveMulti(event) instead of the single-tag Save.
 */
#include "CEditMultiTagsPage.h"

#include <algorithm>
#include <map>

#include "PageOutput.h"
#include "ParamControl.h"
#include "libui.h"

namespace {

// The cap is applied after the largest count is found, so one oversized description cannot make
// the page print more rows than this.
const int kMaxArgumentRows = 2048;  // more than a 4 KB description line declares; bounds the page

const char kGreyHandlers[] = "onFocus=\"onFocus(event)\" onblur=\"onBlur(event)\" style=\"color:grey\"";

// A text box's attributes: its id, the gap the dialog writes after it, the
// grey focus handlers.
std::string GreyBoxAttributes(const std::string& id, const char* gap)
{
    // For example, GreyBoxAttributes("Dep", "  ") gives width="100%" id="Dep", two spaces, then
    // the grey handlers.
    return "width=\"100%\" id=\"" + id + "\"" + gap + kGreyHandlers;
}

// One option of the start select.
std::string StartOption(const std::string& value, const std::string& text)
{
    // Only the CURRENT_VALUE option is preselected and grey; every other option is black.
    const bool current = value == Kordal::CURRENT_VALUE;
    return "<option value=\"" + value + "\"" + (current ? "selected" : " ") + " " +
           (current ? "style=\"color: grey;\"" : "style=\"color: black;\"") + ">" + text + "\n</option>\n";
}

}  // namespace

CEditMultiTagsPage::CEditMultiTagsPage(std::string docType, std::string query, std::string headExtra)
    : CEditTagsPage(docType, query, headExtra)
{
}

CEditMultiTagsPage::~CEditMultiTagsPage() {}

std::string CEditMultiTagsPage::GetTitle()
{
    // The count is the number of tagname values in the request.
    return "<div width=\"100%\" style =\"font-size:2em\" align=\"center\" id=\"EditDlgTitle1\">"
           "Редактирование " +
           std::to_string(tagname.size()) + " параметров" + "</div>";
}

// One nameless box per argument position, up to the largest argument count.
std::string CEditMultiTagsPage::GetRows()
{
    // For example, tags with 2 and 3 arguments give largest = 3, so the rows are "Аргумент 1" to
    // "Аргумент 3".
    int largest = 0;
    for (std::string name : tagname) largest = std::max(largest, description->GetParamArgumentCount(name));
    largest = std::min(largest, kMaxArgumentRows);
    // The same box markup serves every row; the boxes have no name and an empty id, so only their
    // row tells them apart.
    const std::string box =
        ui_textbox("", Kordal::CURRENT_VALUE, "30", "0", "256", std::string("id=\"\" ") + kGreyHandlers);
    for (int i = 0; i < largest; ++i) Kordal::PrintPage(ui_table_row(i, {"Аргумент " + std::to_string(i + 1), box}));
    return ui_columns_end();
}

std::string CEditMultiTagsPage::GetBindingControls()
{
    // The hidden "old" fields also hold CURRENT_VALUE, since several tags have no single pen to
    // show.
    return ui_textbox("SmpNum", Kordal::CURRENT_VALUE, "9", "false", "256", GreyBoxAttributes("SmpNum", "  ")) +
           ui_hidden("OldSmpNum", Kordal::CURRENT_VALUE) + "." +
           ui_textbox("PeroNum", Kordal::CURRENT_VALUE, "9", "false", "256", GreyBoxAttributes("PeroNum", "  ")) +
           ui_hidden("OldPeroNum", Kordal::CURRENT_VALUE);
}

std::string CEditMultiTagsPage::GetOptionBox(const std::string& name, const std::string& value)
{
    // The passed value is ignored: each option box starts at CURRENT_VALUE for every tag. "Dep"
    // gets a two-space gap, the other boxes one.
    return ui_textbox(name, Kordal::CURRENT_VALUE, "36", "false", "256",
                      GreyBoxAttributes(name, name == "Dep" ? "  " : " "));
}

// Printed as text, not by libUI: the value CURRENT_VALUE is selected and grey.
std::string CEditMultiTagsPage::GetStartSelect()
{
    // "" stands for no and "start" for yes; CURRENT_VALUE is the third choice, offered only in
    // this dialog.
    const std::map<std::string, std::string> options = {
        {"", "Нет"}, {Kordal::CURRENT_VALUE, Kordal::CURRENT_VALUE}, {"start", "Да"}};
    // The select's own value attribute and grey colour start at CURRENT_VALUE, matching the
    // preselected option.
    std::string select = std::string("<select class=\"ui_select\" name=\"OnDriverStart\" value=\"") +
                         Kordal::CURRENT_VALUE + "\" size=\"1\" " +
                         "id=\"OnDriverStart\" onchange=\"onVarTypeListChanged(event)\" style=\"color:grey\">";
    for (const auto& option : options) select += StartOption(option.first, option.second);
    return select + "</select>";
}

std::string CEditMultiTagsPage::GetAllowEmptyValues()
{
    // Unlike the base version, the box is not given the disabled attribute and reports clicks to
    // OnAllowEmptyValuesClick.
    return ui_checkbox("AllowEmptyValues", "1", "Разрешить пустые значения", false,
                       "onclick=\"OnAllowEmptyValuesClick(event)\"", false);
}

std::string CEditMultiTagsPage::GetSaveButton()
{
    return ui_button("Сохранить", "btn_Apply", false, "onclick=\"SaveMulti(event)\"");
}
