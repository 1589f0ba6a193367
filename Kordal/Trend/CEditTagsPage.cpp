/*
 * Builds the tag edit dialog. The constructor reads the driver types and button name from the
 * query and sorts the request's parameters into eight lists by name prefix. It then loads
 * kordal.ini and collects the driver's "Attach" and "Trend" parameter descriptions into one
 * container. Build prints a fixed layout and fills it by calling the virtual hooks in a set order.
 * Each hook reads its value through Field, which gives a list's first value only when exactly one
 * tag is edited. That way the same layout serves CEditMultiTagsPage, which overrides the hooks.
 */
#include "CEditTagsPage.h"

#include <map>
#include <vector>

#include "DriverDescription.h"
#include "KordalEscape.h"
#include "KordalPaths.h"
#include "PageOutput.h"
#include "ParamControl.h"
#include "Regexp.h"
#include "libui.h"
#include "StartsWith.h"

namespace {

// The control of one described argument: the tag dialog's form of the rule.
std::string ArgumentControl(const Pelmar::PARAM_ARGUMENT& argument, const std::string& value)
{
    // Selects get the type-list handlers in grey. The CURRENT_VALUE option appears only when the
    // shown value already equals it. Check boxes are labelled with the argument's description;
    // there is no condition box. The "other" entry is named by the description.
    Kordal::ParamControlOptions options;
    options.selectAttributes =
        "onchange=\"onVarTypeListChanged(event)\" onclick=\"onVarTypeClick(event)\" style=\"color:grey\"";
    options.currentValueOption = value == Kordal::CURRENT_VALUE;
    options.checkboxLabel = argument.description;
    options.conditionBox = false;
    options.otherByName = true;
    options.otherName = argument.description;
    return Kordal::MakeParamControl(argument.name, argument.name, value, argument.typeControl, argument.data, options);
}

}  // namespace

CEditTagsPage::CEditTagsPage(std::string docType, std::string query, std::string headExtra)
    : CTolvan(docType, query, headExtra)
{
    // These names differ from the add-tag dialog's keys: TypeUSO and TypeProtocol start with a
    // capital letter.
    usoType = request->params["TypeUSO"];
    protocolType = request->params["TypeProtocol"];
    buttonName = request->params["buttonName"];
    ReadRequestLists();

    config = std::make_unique<Pelmar::CPelmar>(Paths::KORDAL_INI);
    config->Load();
    LoadDriverDescription();
    // Both lists go into one container, so FindTagDescription in GetRows finds a tag from either
    // list.
    description->GetParamsDescriptions("Attach", descriptions);
    description->GetParamsDescriptions("Trend", descriptions);
}

CEditTagsPage::~CEditTagsPage() {}

// Each parameter goes to the first prefix it begins with ("period" is a per).
void CEditTagsPage::ReadRequestLists()
{
    // The prefixes are tried in this order and the first match wins. For example, "tagname2" goes
    // to tagname and "period1" to per. A parameter matching no prefix is dropped.
    const std::pair<const char*, std::list<std::string>*> lists[] = {
        {"tagname", &tagname}, {"bind", &bind}, {"koef", &koef}, {"sch", &sch},
        {"var", &var},         {"per", &per},   {"dep", &dep},   {"OnStartDriver", &OnStartDriver},
    };
    for (const auto& param : request->params) {
        for (const auto& list : lists) {
            if (!StartsWith(param.first, list.first)) continue;
            list.second->push_back(param.second);
            // The break keeps each parameter in at most one list, even when a later prefix would
            // also match.
            break;
        }
    }
}

void CEditTagsPage::LoadDriverDescription()
{
    description = Kordal::OpenDriverDescription(usoType, protocolType);
}

bool CEditTagsPage::OneTag() const
{
    // An empty tagname list counts as several tags, so the dialog shows the multi-tag title and
    // empty fields.
    return tagname.size() == 1;
}

std::string CEditTagsPage::Field(const std::list<std::string>& values) const
{
    // For example, with two tags every field is empty, since no single tag's value could be shown.
    return OneTag() && !values.empty() ? values.front() : std::string();
}

void CEditTagsPage::Build()
{
    CTolvan::Build();
    Kordal::PrintPage(
        "<body><div id=\"close_button_div\" onClick=\"CloseDlgEdit()\"></div>"
        "<div width=\"70%\" style=\" text-align:left; padding-top:1px;padding-left:10px;"
        "padding-right:10px\" id=\"content\">");
    // The hooks run in this order: title, column header, rows, binding, coefficient, the four
    // conditions, start select, allow-empty box and save button. An override must return markup
    // that fits its place in this fixed table layout.
    Kordal::PrintPage(GetTitle());
    Kordal::PrintPage(
        "<table width=\"100%\">\t<tr><td>Аргументы</td><td>"
        "<div style=\"width:100%; height:100px;overflow-y: scroll;\">");
    Kordal::PrintPage(GetColumnsHeader());
    Kordal::PrintPage(GetRows());
    Kordal::PrintPage("</div></td></tr>");
    Kordal::PrintPage("<tr><td>Самописец.Перо:</td><td>" + GetBindingControls() + "</td></tr>");
    Kordal::PrintPage("<tr><td>Коэффициент</td><td>" + GetOptionBox("VarKoef", Field(koef)) + "</td></tr>");
    Kordal::PrintPage("</table><fieldset> <legend>Условия вычитки:</legend><table width=\"100%\">");
    // All four option boxes are built before any row is printed, and the rows then go out in this
    // order.
    const std::pair<const char*, std::string> conditions[] = {
        {"Расписание", GetOptionBox("VarSch", Field(sch))},
        {"Внешнее событие", GetOptionBox("Event", Field(var))},
        {"Период вычитки", GetOptionBox("Period", Field(per))},
        {"Глубина вычитки", GetOptionBox("Dep", Field(dep))},
    };
    for (const auto& row : conditions)
        Kordal::PrintPage(std::string("<tr><td>") + row.first + "</td><td>" + row.second + "</td></tr>");
    Kordal::PrintPage("<tr><td>При старте</td><td>" + GetStartSelect() + "</td></tr>");
    Kordal::PrintPage("</table></fieldset><table><tr><td>" + GetAllowEmptyValues() + "</td></tr></table>");
    Kordal::PrintPage("<p align=\"right\" width=\"80%\" style =\"margin:0 0 0 0\">" + GetSaveButton() +
                      ui_button("Отмена", "btn_Close", false, "onclick=\"CloseDlgEdit()\"") + "</p>");
    Kordal::PrintPage("</div>");
    Kordal::PrintPage(
        "<div style=\"display:none\" id=\"WaitBox\"><p align=\"center\"><b><font color=\"green\">"
        "Выполняется сохранение данных...</font></b><br><img src=\"../MsgWaitConf.gif\"></p>");
    Kordal::PrintPage("</body> </html>");
    // Flushes the dialog to the client before the page object is released.
    std::fflush(stdout);
}

std::string CEditTagsPage::GetTitle()
{
    // A single tag's name is escaped as markup, since it comes from the request.
    const std::string text =
        OneTag() ? HtmlEscape(tagname.front()) : "Редактирование " + std::to_string(tagname.size()) + " параметров";
    return "<div width=\"100%\" style =\"font-size:2em\" align=\"center\" id=\"EditDlgTitle1\">" + text + "</div>";
}

std::string CEditTagsPage::GetColumnsHeader()
{
    return ui_columns_start({"Описание", "Значение"}, false, "ArgumentsTable", {"width=\"50%\"", "width=\"50%\""}, "",
                            "100%");
}

// One row per described argument, showing the tag's own value of it, or the
// argument's default where the tag writes "%" or no value.
std::string CEditTagsPage::GetRows()
{
    // With several tags the argument table stays empty, because their arguments differ.
    if (!OneTag()) return ui_columns_end();
    std::string name = tagname.front();
    Kordal::TagEntry tag;
    // The base is the name up to its first "("; a name without one is kept whole. For example,
    // "Temp(1,2)" gives "Temp".
    tag.base = name.substr(0, name.find('('));
    tag.argumentCount = description->GetParamArgumentCount(name);
    const Pelmar::PARAM_DESCRIPTION* found = Kordal::FindTagDescription(descriptions, tag);
    std::vector<std::string> values;
    config->GetArgumentValuesKorDalIni(name, values);
    // A tag whose description is not found gets one placeholder row instead of argument controls.
    if (!found) {
        Kordal::PrintPage(ui_table_row(0, {"", "Описание отсутствует", ""}));
        return ui_columns_end();
    }
    size_t j = 0;
    for (const Pelmar::PARAM_ARGUMENT& argument : found->arguments) {
        // For example, with stored values {"5", "%"} and three arguments, the first shows 5 and
        // the second and third their defaults. Stored values beyond the described arguments are
        // not shown.
        const bool own = j < values.size() && values[j].find('%') == std::string::npos;
        const std::string value = own ? values[j] : argument.defaultValue;
        Kordal::PrintPage(ui_table_row(static_cast<int>(j),
                                       {HtmlEscapeText(argument.description), ArgumentControl(argument, value)}));
        ++j;
    }
    return ui_columns_end();
}

// A pen "Смп<a>.Перо<b>" shows a and b; an unbound "Нет привязки<n>" keeps
// its parts in the hidden fields and leaves the boxes empty.
std::string CEditTagsPage::GetBindingControls()
{
    // The patterns are built once per process; MatchExact requires the whole key to match, in any
    // letter case.
    static const CRegexpT<char> pen("Смп(\\d{1,5})\\.Перо(\\d{1,5})", IGNORECASE);
    static const CRegexpT<char> unbound("(Нет привязки)(\\d{1,5})", IGNORECASE);
    const std::string key = Field(bind);
    std::string first, second;
    if (!key.empty()) {
        // "Смп3.Перо7" gives "3" and "7". If the pen pattern fails, the unbound one is tried, so
        // "Нет привязки4" gives "Нет привязки" and "4".
        MatchResultT m = pen.MatchExact(key);
        if (!m.IsMatched()) m = unbound.MatchExact(key);
        first = m.Group(key, 1);
        second = m.Group(key, 2);
    }
    // When the first part contains Kordal::UNBOUND the visible boxes stay empty, while the hidden
    // Old fields still keep both parts.
    const bool shown = first.find(Kordal::UNBOUND) == std::string::npos;
    return ui_textbox("SmpNum", shown ? first : "", "9", "false", "256", "width=\"100%\" id=\"SmpNum\"") + "." +
           ui_textbox("PeroNum", shown ? second : "", "9", "false", "256", "width=\"100%\" id=\"PeroNum\"") +
           ui_hidden("OldSmpNum", first) + ui_hidden("OldPeroNum", second);
}

std::string CEditTagsPage::GetOptionBox(const std::string& name, const std::string& value)
{
    // The value is shown as it is; with several tags Field has already made it empty.
    return ui_textbox(name, value, "36", "false", "256", "width=\"100%\" id=\"" + name + "\"");
}

std::string CEditTagsPage::GetStartSelect()
{
    const std::map<std::string, std::string> options = {{"start", "Да"}, {"", "Нет"}};
    // With one tag the first OnStartDriver value picks the option; otherwise "" picks "Нет".
    return ui_select("OnDriverStart", Field(OnStartDriver), options, "1", "0", "0", "", "id=\"OnDriverStart\"");
}

std::string CEditTagsPage::GetAllowEmptyValues()
{
    // The single-tag dialog shows this box disabled.
    return ui_checkbox("AllowEmptyValues", "1", "Разрешить пустые значения", false, "disabled", true);
}

std::string CEditTagsPage::GetSaveButton()
{
    // buttonName comes from the query, so it is escaped for the script string inside the Save
    // call.
    return ui_button("Сохранить", "btn_Apply", false, "onclick=\"Save('" + JsEscape(buttonName) + "')\"");
}
