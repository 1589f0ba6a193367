/*
 * Builds the general options page from a CPelmar model of kordal.ini that the page owns and
 * deletes in its destructor. Build prints the base frame, then the title and the form, then the
 * channel overview from the same model's sections, then closes the document. The form's three
 * controls take their starting values through ShownValue, so a stored key wins over the default.
 * The LoadLater constructor leaves the model unloaded, for a subclass that loads it itself.
 */
#include "CQuorvelPage.h"

#include <list>
#include <map>

#include "DialogTitle.h"
#include "IniLookup.h"
#include "KordalPaths.h"
#include "PageOutput.h"
#include "QuorvelOverview.h"
#include "libui.h"

namespace {

const char GENERAL_OPTIONS[] = "[General Options]";

}  // namespace

CQuorvelPage::CQuorvelPage(std::string docType, std::string query, std::string headExtra)
    : CTolvan(docType, query, headExtra)
{
    kordalIni = new Pelmar::CPelmar(Paths::KORDAL_INI);
    kordalIni->Load();  // a file that cannot be read shows the defaults and no channel
}

// Creates the model without calling Load, so its sections stay empty until the subclass loads
// them.
CQuorvelPage::CQuorvelPage(std::string docType, std::string query, std::string headExtra, LoadLater)
    : CTolvan(docType, query, headExtra)
{
    kordalIni = new Pelmar::CPelmar(Paths::KORDAL_INI);
}

CQuorvelPage::~CQuorvelPage()
{
    delete kordalIni;
}

std::string CQuorvelPage::GetTitle()
{
    return Kordal::DialogTitle("Общие настройки");
}

void CQuorvelPage::Build()
{
    CTolvan::Build();
    // The base frame must go out before the body; the overview follows the form so it is printed
    // below it.
    Kordal::PrintPage(GetTitle() + "<body onload=\"OnPageLoad()\">" + "<Div width=\"50%\">" + Form() + "</div>");
    PrintChanelOverview(kordalIni->sections);
    Kordal::PrintPage("</body></html>");
}

// The three options and the apply button; the script Quorvel.js sends them.
std::string CQuorvelPage::Form()
{
    // The option keys are the stored values and the mapped texts are what the user sees; a
    // std::map keeps "1", "2", "3" in that order.
    const std::map<std::string, std::string> workModes = {
        {"1", "Режим опроса"}, {"2", "Режим подслушивания"}, {"3", "Режим ожидания"}};
    const std::map<std::string, std::string> yesNo = {{"1", "Да"}, {"2", "Нет"}};

    std::string out = ui_columns_start({"Параметр", "Значение"}, false, "ParamsTable",
                                       {"width=\"40%\"", "width=\"30%\""}, "", "100%");
    out += ui_table_row(
        1, {"Режим работы", ui_select("work_mode", ShownValue("work_mode", "1"), workModes, "1", "0", "0", "0", "")});
    out += ui_table_row(
        2, {"Контроль преобразования типов данных в трендах",
            ui_select("roll_trend_conv", ShownValue("roll_trend_conv", "1"), yesNo, "1", "0", "0", "0", "")});
    out += ui_table_row(3, {"Переменная, определяющая режим работы контроллера",
                            ui_textbox("var_primary", ShownValue("var_primary", "ВД1"), "30", "", "6", "")});
    out += ui_columns_end();
    out += "<p align=\"center\">" + ui_button("Применить", "btn_apply", false, "onclick=\"OnApply()\"") + "</p>";
    return out;
}

// For example, if "[General Options]" has no work_mode key, or the key has an empty value list,
// FindValues yields null or an empty list and "1" is shown.
std::string CQuorvelPage::ShownValue(const std::string& key, const std::string& fallback)
{
    const std::list<std::string>* values =
        Pelmar::FindValues(Pelmar::FindSection(kordalIni->sections, GENERAL_OPTIONS), key);
    return values && !values->empty() ? values->front() : fallback;
}
