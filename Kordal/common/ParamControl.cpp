/*
 * Builds the HTML of one described control. MakeParamControl picks a builder by the control type,
 * and each builder hands the escaped id attribute and the options to the ui_ helpers. A NUMBER box
 * gets a ValidateNUMERIC call only outside the group form and only when data holds both a MIN= and
 * a MAX= bound; otherwise it is the plain text box.
 */
#include "ParamControl.h"

#include "KordalEscape.h"
#include "KordalNumbers.h"
#include "Regexp.h"
#include "libui.h"

namespace Kordal {

namespace {

std::string IdAttribute(const std::string& id)
{
    return "id=\"" + HtmlEscape(id) + "\"";
}

std::string GroupTextBoxAttributes(const std::string& id)
{
    return IdAttribute(id) + "  onFocus=\"onFocus(event)\" onblur=\"onBlur(event)\" style=\"color:grey\"";
}

// A text box of the given size and maximum length.
std::string TextBox(const std::string& name, const std::string& id, const std::string& value, const char* size,
                    const char* maxLength, const ParamControlOptions& options)
{
    const std::string attributes = options.groupTextBoxes ? GroupTextBoxAttributes(id) : IdAttribute(id);
    return ui_textbox(name, value, size, "0", maxLength, attributes);
}

// A decimal number as a script writes it: blanks around it, a sign, digits
// without a leading zero, a fraction.
bool IsPlainNumber(const std::string& text)
{
    size_t i = 0;
    // Trailing blanks lie past end; an empty or all-blank text gives end 0 and then fails for lack
    // of digits.
    const size_t end = text.find_last_not_of(' ') + 1;  // 0 for blanks only
    while (i < end && text[i] == ' ') ++i;
    if (i < end && (text[i] == '+' || text[i] == '-')) ++i;
    const size_t digits = i;
    while (i < end && text[i] >= '0' && text[i] <= '9') ++i;
    // The digit check comes first, so text[digits] is read only when a digit is there; a leading 0
    // must stand alone: "0" and "0.5" pass, "007" fails. Example: "  -12.5 " skips two blanks and
    // the sign, reads 12, then the fraction 5, and stops exactly at end.
    if (i == digits || (text[digits] == '0' && i - digits > 1)) return false;
    if (i < end && text[i] == '.') {
        const size_t fraction = ++i;
        while (i < end && text[i] >= '0' && text[i] <= '9') ++i;
        if (i == fraction) return false;
    }
    return i == end;
}

// A bound as an argument of the validation call: a number as it stands, any
// other text (an empty one too) as a script string, so the call always parses.
std::string BoundArgument(const std::string& bound)
{
    // The bound is escaped for a script string, then for the double-quoted attribute that holds
    // the call; "10" stays 10, "abc" becomes 'abc'.
    const std::string text = HtmlEscape(JsEscape(bound));
    return IsPlainNumber(bound) ? text : "'" + text + "'";
}

std::string NumberBox(const std::string& name, const std::string& id, const std::string& value, const std::string& data,
                      const ParamControlOptions& options)
{
    std::string min, max;
    if (options.groupTextBoxes || !FindNumberBound(data, "MIN", min) || !FindNumberBound(data, "MAX", max))
        return TextBox(name, id, value, "30", "256", options);
    const std::string validate =
        "onBlur=\"ValidateNUMERIC(event," + BoundArgument(min) + "," + BoundArgument(max) + ")\"";
    return ui_textbox(name, value, "30", "0", "256", IdAttribute(id) + validate);
}

std::string Select(const std::string& name, const std::string& value, const std::string& data,
                   const ParamControlOptions& options)
{
    std::map<std::string, std::string> items;
    if (options.currentValueOption) items[CURRENT_VALUE] = CURRENT_VALUE;
    ReadComboboxOptions(data, items);
    return ui_select(name, value, items, "1", "0", "0", "0", options.selectAttributes);
}

std::string CheckBox(const std::string& name, const std::string& id, const std::string& value,
                     const ParamControlOptions& options)
{
    // Any value that reads as a nonzero number checks the box; "0" leaves it unchecked.
    return ui_checkbox(name, value, options.checkboxLabel, ReadLong(value) != 0, IdAttribute(id), false);
}

}  // namespace

bool FindNumberBound(const std::string& data, const std::string& tag, std::string& bound)
{
    const std::string marker = tag + "=";
    const size_t at = data.find(marker);
    if (at == std::string::npos) return false;
    const size_t start = at + marker.size();
    // Without a ";" or ")" after it, the bound runs to the end of data; data "MIN=0;MAX=100)"
    // gives "0" for MIN and "100" for MAX.
    const size_t end = data.find_first_of(";)", start);
    bound = data.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return true;
}

void ReadComboboxOptions(const std::string& data, std::map<std::string, std::string>& options)
{
    // The first group is greedy: in "a,b,1" the label is "a,b" and the value "1".
    static const CRegexpT<char> item("(.*),(.*)");
    size_t start = 0;
    while (start < data.size()) {
        size_t end = data.find(';', start);
        if (end == std::string::npos) end = data.size();
        // Items read before the long one stay in options; an empty item between two ";" matches
        // nothing, and a trailing ";" ends the loop.
        if (end - start > MAX_COMBOBOX_ITEM) return;
        const std::string text = data.substr(start, end - start);
        const MatchResultT m = item.MatchExact(text);
        if (m.IsMatched()) options[m.Group(text, 2)] = m.Group(text, 1);
        start = end + 1;
    }
}

std::string MakeParamControl(const std::string& name, const std::string& id, const std::string& value,
                             const std::string& typeControl, const std::string& data,
                             const ParamControlOptions& options)
{
    // Types are tried in this order; a CONDITION type with conditionBox off falls through to the
    // otherByName box or the plain box.
    if (typeControl == "EDIT") return TextBox(name, id, value, "30", "256", options);
    if (typeControl == "NUMBER") return NumberBox(name, id, value, data, options);
    if (typeControl == "COMBOBOX") return Select(name, value, data, options);
    if (typeControl == "CHECKBOX") return CheckBox(name, id, value, options);
    if (typeControl == "CONDITION" && options.conditionBox) return TextBox(name, id, value, "100", "2048", options);
    if (options.otherByName) return TextBox(options.otherName, options.otherName, value, "30", "256", options);
    return TextBox(name, id, value, "30", "256", options);
}

}  // namespace Kordal
