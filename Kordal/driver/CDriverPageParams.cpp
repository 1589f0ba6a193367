// The channel and driver parameter tables of the driver page.
#include <list>
#include <map>
#include <string>

#include "CDriverPage.h"
#include "IniLookup.h"
#include "KordalEscape.h"
#include "KordalNumbers.h"
#include "ParamControl.h"
#include "libui.h"

using Pelmar::PARAM_ARGUMENT;

namespace {

typedef std::map<std::string, std::string> TextOptions;

std::string TableStart(const char* id)
{
    // Both parameter tables use the same two columns and differ only in id, which the page scripts
    // use to pick out a table.
    return ui_columns_start({"Параметр", "Значение"}, false, id, {"width=\"50%\"", "width=\"50%\""}, "", "70%");
}

// Options whose values are their labels.
TextOptions SameTextOptions(std::initializer_list<const char*> values)
{
    // The map keeps the options in text order, not in the order given. For example, {"MS", "HD",
    // "FD"} is held as FD, HD, MS.
    TextOptions options;
    for (const char* v : values) options[v] = v;
    return options;
}

// The first value of the key, or fallback when that is empty or missing.
std::string ValueOr(const Pelmar::KEYS* keys, const std::string& key, const char* fallback)
{
    const std::string& value = Pelmar::FirstValue(keys, key);
    return value.empty() ? std::string(fallback) : value;
}

}  // namespace

std::string CDriverPage::DescribedRow(int row, const std::string& section, const PARAM_ARGUMENT& setting)
{
    const Pelmar::KEYS* keys = Pelmar::FindSection(config->sections, section);
    // Unlike ValueOr, the choice between the stored value and the default rests on HasValue, not
    // on the first value being empty.
    const std::string value =
        Pelmar::HasValue(keys, setting.name) ? Pelmar::FirstValue(keys, setting.name) : setting.defaultValue;
    // Both the control's name and its id are the section name followed by the key, for example
    // "[Options Channel2]timeout".
    const std::string name = section + setting.name;
    return ui_table_row(row, {HtmlEscapeText(setting.description),
                              Kordal::MakeParamControl(name, name, value, setting.typeControl, setting.data)});
}

std::string CDriverPage::GetChanelParamsTable()
{
    std::list<PARAM_ARGUMENT> settings;
    // Described channel settings come only from a description file; without one the list stays
    // empty.
    if (description) description->GetChanelSerialDescription(settings);
    const bool serial = chanelType == "serial";
    // A network channel with no described settings gets no table at all, while a serial channel
    // always shows its five fixed rows.
    if (!serial && settings.empty()) return "";

    const std::string section = ChanelSection();
    const Pelmar::KEYS* keys = Pelmar::FindSection(config->sections, section);
    std::string out = "<font color=\"blue\"><b>Параметры канала:</b></font>";
    out += TableStart("ChanelParamsTable");
    int row = 1;
    if (serial) {
        // The defaults shown for a missing or empty key are: data flow HD, parity not, baud 9600,
        // 8 data bits and 1 stop bit.
        out += ui_table_row(row++, {"Режим обмена данными:",
                                    ui_select(section + "data_flow", ValueOr(keys, "data_flow", "HD"),
                                              SameTextOptions({"MS", "HD", "FD"}), "1", "0", "0", "0", "", true)});
        out += ui_table_row(
            row++, {"Режим контроля чётности:",
                    ui_select(section + "com_parity", ValueOr(keys, "com_parity", "not"),
                              SameTextOptions({"not", "odd", "even", "mark", "space"}), "1", "0", "0", "0", "", true)});
        std::map<int, int> rates;
        for (int rate : {300, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200}) rates[rate] = rate;
        // The baud rate is read as a number and given to the select of nine rates as an int; a
        // missing key selects 9600.
        out += ui_table_row(
            row++, {"Скорость обмена:",
                    ui_select(section + "com_baud", static_cast<int>(ReadLong(ValueOr(keys, "com_baud", "9600"))),
                              rates, "1", "0", "0", "0", "")});
        out += ui_table_row(row++, {"Количество бит данных:",
                                    ui_select(section + "com_databits", ValueOr(keys, "com_databits", "8"),
                                              SameTextOptions({"5", "6", "7", "8"}), "1", "0", "0", "0", "")});
        out += ui_table_row(
            row++, {"Количество стоп-бит:", ui_select(section + "com_stopbits", ValueOr(keys, "com_stopbits", "1"),
                                                      SameTextOptions({"1", "2"}), "1", "0", "0", "0", "")});
    }
    // Described rows follow the fixed ones, and the row numbering continues from them.
    for (const PARAM_ARGUMENT& setting : settings) out += DescribedRow(row++, section, setting);
    out += ui_columns_end();
    return out;
}

std::string CDriverPage::GetOptionsChanelParamsTable()
{
    std::list<PARAM_ARGUMENT> settings;
    if (description) description->GetOptionsChanelDescription(settings);

    const std::string section = OptionsSection();
    const Pelmar::KEYS* keys = Pelmar::FindSection(config->sections, section);
    std::string out = "<font color=\"blue\"><b>Параметры драйвера:</b></font>";
    out += TableStart("OptionsChanelParamsTable");
    // The two types are shown as plain text, not as controls; this table's rows count from 0,
    // while the channel table's rows count from 1.
    out += ui_table_row(0, {"Тип устройства:", HtmlEscape(Pelmar::FirstValue(keys, "type_USO"))});
    out += ui_table_row(1, {"Тип протокола:", HtmlEscape(Pelmar::FirstValue(keys, "type_protocol"))});
    int row = 2;

    // A serial driver always shows these five textboxes. Each is named after the section and key,
    // and its id is the bare key.
    if (chanelType == "serial") {
        static const struct {
            const char* label;
            const char* key;
            const char* fallback;
        } fixed[] = {
            {"Время ожидания ответа от устройства (мс):", "timeout", "500"},
            {"Количество попыток опроса:", "quan_retry", "3"},
            {"Время исключения устройства из опроса при обрыве связи (с):", "time_reconnect", "0"},
            {"Пауза перед запросом (мс):", "time_busy", "0"},
            {"Время цикла канала (мс):", "sendpause", "0"},
        };
        // For example, a missing timeout shows 500 in the field "[Options Channel<N>]timeout" with
        // id "timeout".
        for (const auto& f : fixed)
            out += ui_table_row(row++, {f.label, ui_textbox(section + f.key, ValueOr(keys, f.key, f.fallback), "30",
                                                            "0", "256", "id=\"" + std::string(f.key) + "\"")});
    } else if (keys) {
        // Every further key of a network driver, to be edited, added and removed freely.
        for (const auto& key : *keys) {
            // These three keys are left out: the two types already fill rows 0 and 1, and quan_USO
            // is the device count behind the list below.
            if (key.first == "type_USO" || key.first == "type_protocol" || key.first == "quan_USO") continue;
            // Each remaining key gets a checkbox named "<key>_status", labelled with the key, and
            // a textbox showing only the key's first value.
            out += ui_table_row(row++, {ui_checkbox(key.first + "_status", "1", key.first, false, "", false),
                                        ui_textbox(section + key.first, Pelmar::FirstValue(key.second), "30", "0",
                                                   "256", "id=\"" + HtmlEscape(key.first) + "\"")});
        }
    }

    // Described settings are added after the free keys, so a key that is both listed and described
    // appears twice, once from each loop.
    for (const PARAM_ARGUMENT& setting : settings) out += DescribedRow(row++, section, setting);
    out += ui_columns_end();
    out += ui_hidden("FullSectionName", section);

    // The panel for adding and removing parameters appears only for a network driver without a
    // description file. A network driver that has a description still lists its free keys above,
    // but gets no panel.
    if (!description && chanelType != "serial") {
        out += "<fieldset style=\" -moz-border-radius:5px;   border-radius: 5px;   -webkit-border-radius: 5px; \">";
        out += "<legend>";
        out += "Операции с параметрами</legend>";
        out += "Параметр:";
        out += ui_textbox("new_param", "", "60", "0", "256", "id=\"new_param\"");
        out += "<br/><br/>";
        out +=
            ui_button("Выделить всё", "btn_Selectall", false, "onclick=\"selectAll(true,'OptionsChanelParamsTable')\"");
        out +=
            ui_button("Инвертировать", "btn_Invert", false, "onclick=\"InvertSelection('OptionsChanelParamsTable')\"");
        out +=
            ui_button("Сбросить всё", "btn_UnSelectAll", false, "onclick=\"UnselectAll('OptionsChanelParamsTable')\"");
        out += "&nbsp&nbsp&nbsp&nbsp";
        out += ui_button("Добавить параметр", "AddNew", false, "onclick=\"AddNewParam()\"");
        out += ui_button("Удалить выбранные параметры", "remove_param", false, "onclick=\"RemoveParam1()\"");
        out += "</fieldset>";
    }
    return out;
}
