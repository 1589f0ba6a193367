#include "CUSOPage.h"

#include <list>

#include "ChanelSections.h"
#include "DeviceSections.h"
#include "DialogTitle.h"
#include "DriverDescription.h"
#include "DriverSectionName.h"
#include "KordalEscape.h"
#include "KordalLimits.h"
#include "KordalNumbers.h"
#include "KordalPaths.h"
#include "PageOutput.h"
#include "ParamControl.h"
#include "libui.h"

using namespace Kordal;

namespace {

// What follows the id attribute of a text box in the group form.
const char GROUP_HANDLERS[] = "onFocus=\"onFocus(event)\" onblur=\"onBlur(event)\" style=\"color:grey\"";

// The four keys every device has, with their labels, in row order.
struct StandardKey {
    const char* name;
    const char* label;
    const char* groupGap;  // the blanks between the id and the group handlers
};

const StandardKey STANDARD_KEYS[] = {
    {"addressUSO", "Сетевой адрес устройства", " "},
    {"var_statusUSO", "Состояние связи", "  "},
    {"var_exchange", "Контроль обмена", "  "},
    {"var_control", "Контроль управления", "  "},
};

bool IsStandardKey(const std::string& key)
{
    for (const StandardKey& standard : STANDARD_KEYS)
        if (key == standard.name) return true;
    return false;
}

std::string IdAttribute(const std::string& id)
{
    return "id=\"" + HtmlEscape(id) + "\"";
}

std::string Row(int number, const std::string& label, const std::string& control)
{
    return ui_table_row(number, std::list<std::string>{label, control});
}

}  // namespace

CUSOPage::CUSOPage(std::string docType, std::string query, std::string headExtra) : CTolvan(docType, query, headExtra)
{
    sectionName = request->params["SectionName"];
    usoType = request->params["type_USO"];
    protocolType = request->params["type_protocol"];
    comPort = request->params["com"];
    ipAddrRemote = request->params["IP_addr_remote"];
    ipPortRemote = request->params["IP_port_remote"];
    ipPortLocal = request->params["IP_port_local"];
    mode = request->params["mode"];
    if (mode.empty()) mode = "single";

    config = new Pelmar::CPelmar(Paths::KORDAL_INI);
    config->Load();

    // A name that does not match leaves the request's driver and no numbers.
    if (mode == "single")
        ParseDeviceSectionName(sectionName, usoNumber, usoType, protocolType, chanelNumber);
    else if (mode == "multi")
        ParseDriverSectionName(sectionName, usoType, protocolType, chanelNumber);
    description = OpenDriverDescriptionFile(usoType, protocolType);
}

CUSOPage::~CUSOPage()
{
    delete config;
}

void CUSOPage::Build()
{
    CTolvan::Build();
    const int group = mode == "single" ? 0 : 1;
    std::string page = "<div align=\"left\">";
    if (mode == "single") page += GetTitle(false);
    if (mode == "multi") page += GetTitle(true);
    page += "<div style=\"width:100%; height:200px;overflow-y:auto;\">";
    page +=
        ui_columns_start({"Параметр", "Значение"}, false, "USO_PARAMS", {"width=\"50%\"", "width=\"30%\""}, "", "100%");
    page += ui_hidden("mode", mode);
    page += ui_hidden("SectionName", sectionName);
    page += ui_hidden("type_USO", usoType);
    page += ui_hidden("type_protocol", protocolType);
    page += ui_hidden("com", comPort);
    page += ui_hidden("IP_addr_remote", ipAddrRemote);
    page += ui_hidden("IP_port_remote", ipPortRemote);
    page += ui_hidden("IP_port_local", ipPortLocal);
    page += GetStandardRows(group);
    page += GetParamRows(group);
    page += ui_columns_end();
    page += "</div>";
    if (!description) page += FreeParamTools();
    page += Buttons();
    page += "</div>";
    page += "</BODY>";
    PrintPage(page);
}

// "Порт<com> :", "Порт(<addr>;<remote>;<local>) :" or "Порт(<addr>;<port>) :",
// then the driver's description (or its type and protocol), ":УСО" and i.
std::string CUSOPage::GetTitle(bool group)
{
    if (group) return DialogTitle("Редактирование параметров УСО");
    std::string port;
    if (!comPort.empty())
        port = "Порт" + comPort + " :";
    else if (!ipPortLocal.empty())
        port = "Порт(" + ipAddrRemote + ";" + ipPortRemote + ";" + ipPortLocal + ")" + " :";
    else
        port = "Порт(" + ipAddrRemote + ";" + ipPortRemote + ")" + " :";
    // A description's character references stay; the fallback names are plain text.
    std::string driver = description ? HtmlEscapeText(description->GetDriverDescription()) : std::string();
    if (driver.empty()) driver = HtmlEscape(usoType == protocolType ? usoType : usoType + "(" + protocolType + ")");
    return DialogTitle(HtmlEscape(port) + driver + HtmlEscape(":УСО" + usoNumber));
}

std::string CUSOPage::DeviceSection() const
{
    return DeviceOptionsSectionName(usoNumber, chanelNumber);
}

// addressUSO, var_statusUSO, var_exchange and var_control: the device's
// values, or CURRENT_VALUE in grey for a group.
std::string CUSOPage::GetStandardRows(int group)
{
    const std::string section = DeviceSection();
    std::string rows;
    int number = 0;
    for (const StandardKey& key : STANDARD_KEYS) {
        const std::string value = group ? CURRENT_VALUE : FirstValue(config->sections, section, key.name);
        std::string attributes = IdAttribute(key.name);
        if (group) attributes += key.groupGap + std::string(GROUP_HANDLERS);
        rows += Row(number++, key.label, ui_textbox(key.name, value, "30", "0", "30", attributes));
    }
    return rows;
}

std::string CUSOPage::GetParamRows(int group)
{
    return description ? DescribedRows(group) : FreeKeyRows(group);
}

// One row per device parameter of the description, in its order: the
// device's value, the default when the device lacks the key.
std::string CUSOPage::DescribedRows(int group)
{
    std::list<Pelmar::PARAM_ARGUMENT> params;
    description->GetChanelOptionUSODescription(params);
    const std::string section = DeviceSection();
    std::string rows;
    int number = 0;
    for (const Pelmar::PARAM_ARGUMENT& param : params) {
        std::string value = CURRENT_VALUE;
        if (!group && config->GetValue(section, param.name, value) == 255) value = param.defaultValue;
        rows += Row(number++, HtmlEscapeText(param.description), ParamControl(param, value));
    }
    return rows;
}

// The control of a described parameter, named and identified by its name.
// Text boxes take the group form in every mode but "single"; the select gets
// the CURRENT_VALUE option and grey only in "multi".
std::string CUSOPage::ParamControl(const Pelmar::PARAM_ARGUMENT& param, const std::string& value) const
{
    ParamControlOptions options;
    options.groupTextBoxes = mode != "single";
    options.selectAttributes = "onchange=\"onVarTypeListChanged(event)\" onclick=\"onVarTypeClick(event)\"";
    if (mode == "multi") {
        options.currentValueOption = true;
        options.selectAttributes += " style=\"color:grey\"";
    }
    return MakeParamControl(param.name, param.name, value, param.typeControl, param.data, options);
}

// One row per free key in key order, the standard keys left out: a check box
// that selects the key for removal, and its value.
std::string CUSOPage::FreeKeyRows(int group)
{
    std::string rows;
    int number = 0;
    for (const auto& key : FreeKeys(group)) {
        if (IsStandardKey(key.first)) continue;
        const std::string value = group ? CURRENT_VALUE : Pelmar::FirstValue(key.second);
        std::string attributes = IdAttribute(key.first);
        if (group) attributes += " " + std::string(GROUP_HANDLERS);
        rows += Row(number++, ui_checkbox(key.first + "_status", "1", key.first, false, "", false),
                    ui_textbox(key.first, value, "30", "0", "2048", attributes));
    }
    return rows;
}

// The device's section; for a group the union of the sections of devices 1
// to quan_USO, the lowest device that has a key giving its values.
Pelmar::KEYS CUSOPage::FreeKeys(int group)
{
    if (!group) {
        const Pelmar::KEYS* keys = FindSection(config->sections, DeviceSection());
        return keys ? *keys : Pelmar::KEYS();
    }
    Pelmar::KEYS keys;
    const long count = ReadLong(FirstValue(config->sections, OptionsSectionName(chanelNumber), "quan_USO"));
    for (long d = 1; d <= count && d <= Limits::MAX_SECTION_NUMBER; ++d) {
        const Pelmar::KEYS* device =
            FindSection(config->sections, DeviceOptionsSectionName(std::to_string(d), chanelNumber));
        if (device) keys.insert(device->begin(), device->end());
    }
    return keys;
}

std::string CUSOPage::FreeParamTools() const
{
    std::string tools =
        "<fieldset style=\" -moz-border-radius:5px;   border-radius: 5px;   -webkit-border-radius: 5px; \">"
        "<legend>Операции с параметрами</legend>Параметр:";
    tools += ui_textbox("new_param", "", "60", "0", "256", "id=\"new_param\"");
    tools += "<br/><br/>";
    tools += ui_button("Выделить всё", "btn_Selectall", false, "onclick=\"selectAll(true,'USO_PARAMS')\"");
    tools += ui_button("Инвертировать", "btn_Invert", false, "onclick=\"InvertSelection('USO_PARAMS')\"");
    tools += ui_button("Сбросить всё", "btn_UnSelectAll", false, "onclick=\"UnselectAll('USO_PARAMS')\"");
    tools += "&nbsp&nbsp&nbsp&nbsp";
    tools += ui_button("Добавить параметр", "add_param", false, "onclick=\"AddParam()\"");
    tools += ui_button("Удалить выбранные параметры", "remove_param", false,
                       mode == "single" ? "onclick=\"RemoveParam()\"" : "onclick=\"RemoveParamMulti()\"");
    tools += "</fieldset>";
    return tools;
}

std::string CUSOPage::Buttons() const
{
    if (mode != "multi")
        return "<p align=\"center\">" + ui_button("Применить", "btnApply", false, "onclick=\"Save()\"") + "</p>";
    return ui_checkbox("EnableEmptyValues", "1", "Разрешить пустые значения", false,
                       "onclick=\"OnAllowEmptyValuesClick(event)\"", false) +
           "<p align=\"center\">" + ui_button("Применить", "btnApply", false, "onclick=\"SaveMulti()\"") +
           "&nbsp&nbsp" + ui_button("Закрыть", "btnClose", false, "onclick=\"CloseDlg()\"") + "</p>";
}
