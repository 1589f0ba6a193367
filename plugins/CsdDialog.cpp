/*
 * Builds the HTML of the dialog that edits one CSD channel. ReadChannel loads the ini file at path
 * and fills every key of CSD_KEYS, with defaults where a value is empty; CControls turns each key
 * into a control named by the key and the section. CsdDialog joins the page header, script, title,
 * a GET form with hidden size and section fields, the control table and two buttons into one
 * string. On click the buttons evaluate the text of the elements with ids _onApply_ and _onClose_,
 * so the page must supply those elements.
 */
#include "CsdDialog.h"

#include <map>

#include "CPelmar.h"
#include "CsdChannel.h"
#include "CsdTexts.h"
#include "KordalEscape.h"
#include "KordalNumbers.h"
#include "libui.h"

namespace {

typedef std::map<std::string, std::string> VALUES;

// The channel's values, one per key, with the defaults where a value is
// missing or empty.
VALUES ReadChannel(const std::string& section, const std::string& path)
{
    Pelmar::CPelmar ini(path);
    ini.Load();
    VALUES values;
    // The section is looked up by its bracketed name, "[ttyS2_add]" for "ttyS2_add".
    ini.GetSectionData(CsdSectionName(section), values);
    for (const char* key : CSD_KEYS) {
        // operator[] inserts a missing key, so every CSD_KEYS entry exists and the later values.at
        // calls cannot throw.
        std::string& value = values[key];
        if (value.empty()) value = CsdDefault(key);
    }
    return values;
}

// The controls of a channel are named by their key followed by the section,
// and identified by the same text.
class CControls {
public:
    // Keeps references only; in CsdDialog both section and values are locals that outlive the
    // controls object.
    CControls(const std::string& section, const VALUES& values) : section(section), values(values) {}

    // For key "tty" and section "ttyS2_add" both the name and the id are "ttyttyS2_add".
    std::string Name(const std::string& key) const { return key + section; }
    std::string Id(const std::string& key) const { return "id=\"" + HtmlEscape(Name(key)) + "\""; }

    std::string TextBox(const std::string& key, const std::string& maxLength) const
    {
        // Flag "0" leaves the box enabled, and the id text passes into the tag as attribute
        // markup, which is why Id escapes it.
        return ui_textbox(Name(key), values.at(key), "30", "0", maxLength, Id(key));
    }

    std::string Choice(const std::string& key, std::initializer_list<const char*> items) const
    {
        return ui_select(Name(key), values.at(key), Options(items), "1", "0", "0", "0", Id(key));
    }

    std::string Baud() const
    {
        static const std::map<int, int> rates = {{300, 300},     {1200, 1200},   {2400, 2400},
                                                 {4800, 4800},   {9600, 9600},   {19200, 19200},
                                                 {38400, 38400}, {57600, 57600}, {115200, 115200}};
        // A rate not in the table, such as 14400, marks no option, so the browser shows 300, the
        // lowest key.
        const int value = static_cast<int>(ReadLong(values.at("com_baud")));
        return ui_select(Name("com_baud"), value, rates, "1", "0", "0", "0", Id("com_baud"));
    }

    std::string Parity() const
    {
        // The options come out in std::map order, so the list reads even, mark, not, odd, space;
        // the trailing true is ignored.
        return ui_select(Name("com_parity"), values.at("com_parity"), Options({"not", "odd", "even", "mark", "space"}),
                         "1", "0", "0", "0", Id("com_parity"), true);
    }

private:
    static std::map<std::string, std::string> Options(std::initializer_list<const char*> items)
    {
        std::map<std::string, std::string> options;
        for (const char* item : items) options[item] = item;
        return options;
    }

    const std::string& section;
    const VALUES& values;  // every key of CSD_KEYS, defaults applied
};

}  // namespace

std::string CsdDialog(const std::string& section, const std::string& path)
{
    VALUES values = ReadChannel(section, path);
    const CControls c(section, values);
    // An empty name leaves the name attribute out, and an input of type button does not submit the
    // form.
    const std::string apply =
        ui_button("Применить", "", false, "onclick=\"eval(document.getElementById('_onApply_').innerHTML)\"");
    const std::string close =
        ui_button("Закрыть", "", false, "onclick=\"eval(document.getElementById('_onClose_').innerHTML)\"");

    std::string out;
    out += PAGE_HEADER + "\n";
    out += JAVASCRIPT + "\n";
    out += "<p align=\"center\"> <h2>" + CsdTitle(section) + "</h2></p>" + ui_form_start("", "GET") + "\n";
    out +=
        ui_hidden("dlg_width", "550px") + ui_hidden("dlg_height", "400px") + "<div align=\"left\" id=\"parametras\">\n";
    out += ui_hidden("section", section) + "<table width=\"100%\">" + "<tr width=\"50%\">" + "<td>Mодем: </td><td>" +
           "<div style=\"width:100%\">" + "<table width=\"100%\">" + "<tr>" + "<td width=\"50%\">Порт:</td><td>" +
           "(ttyS<номер>)<br>" + c.TextBox("tty", "50") + "</td>" + "</tr>" + "<tr>" +
           "<td width=\"50%\">Скорость:</td><td>" + c.Baud() + "</td>\n";
    out += "</tr><tr><td width=\"50%\">Кол-во бит данных:</td><td>" + c.Choice("com_databits", {"5", "6", "7", "8"}) +
           "</td>\n";
    out += "</tr><tr><td width=\"50%\">Чётность:</td><td>" + c.Parity() + "</td>\n";
    out += "</tr><tr><td width=\"50%\">Кол-во стоп-бит:</td><td>" + c.Choice("com_stopbits", {"1", "2"}) + "</td>\n";
    out += "</tr><tr><td width=\"50%\">Стр. инициализации:</td><td>" + c.TextBox("Init_str", "256") + "</td>\n";
    out += "</tr></table></div></td>\n";
    out += "</tr><tr width=\"40%\"><td>Телефонный номер:</td><td>" + c.TextBox("tel", "50") + "</td>\n";
    out += "</tr><tr width=\"40%\"><td>Таймаут CSD-канала (с):</td><td>" + c.TextBox("tout", "50") + "</td>\n";
    out += "</tr></table><p align=\"center\">\n";
    out += "<table width=\"100%\">\n";
    out += "\t <tr>\n";
    out += "\t<td align=\"center\">\n";
    out += apply + "\n";
    out += "\t</td>\n";
    out += "\t<td align=\"center\">\n";
    out += close + "\n";
    out += "\t</td>\n";
    out += "\t</tr>\n";
    out += "</table>\n";
    out += "\t</p>\n";
    out += "</div>\n";
    out += ui_form_end() + "\n";
    out += "<div id=\"status\"></div>\n";
    out += "</body>\n";
    out += "</html>\n";
    return out;
}
