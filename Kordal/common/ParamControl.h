#pragma once
// The control of one described setting or argument: a text box, a validated
// number box, a select, a check box or a long text box, chosen by the
// description's control type ("EDIT", "NUMBER", "COMBOBOX", "CHECKBOX",
// "CONDITION"; the empty and any other type give the EDIT box).
//
// The driver page uses the plain form; the device dialog and the tag edit
// dialog differ in a few points, which ParamControlOptions carries:
// - device dialog: selectAttributes "onchange=... onclick=...", in the group
//   form groupTextBoxes, and in mode multi also currentValueOption and the grey
//   select style;
// - tag edit dialog: the grey select attributes, currentValueOption when the
//   value is CURRENT_VALUE, checkboxLabel and otherName the argument's
//   description, conditionBox false, otherByName true.
#include <map>
#include <string>

namespace Kordal {

// What a group dialog shows instead of a value, and what saving skips, so that
// each device or tag keeps its own value.
inline constexpr char CURRENT_VALUE[] = "<тек. зн.>";

// The longest COMBOBOX item read; a longer one ends the list of items.
inline constexpr size_t MAX_COMBOBOX_ITEM = 1023;

struct ParamControlOptions {
    // Group form of the text boxes (EDIT, NUMBER, CONDITION and the fallback):
    // the id attribute followed by the grey focus handlers, and a NUMBER box
    // without its validation call.
    bool groupTextBoxes = false;
    // Markup of the select's attributes, passed as it stands (none by default).
    std::string selectAttributes;
    // Puts the option CURRENT_VALUE, shown as itself, into the select ahead of
    // the data's items (an item with that value replaces its text).
    bool currentValueOption = false;
    // The check box's label (none by default).
    std::string checkboxLabel;
    // "CONDITION" gets the long text box; when false it counts as any other type.
    bool conditionBox = true;
    // When set, the empty and every unknown control type give a text box named
    // and identified by otherName instead of the control's name and id.
    bool otherByName = false;
    std::string otherName;
};

// The HTML of the control named name with the id id, showing or selecting
// value, for the control type and data of the description. Names, ids, values,
// labels and bounds are escaped here.
std::string MakeParamControl(const std::string& name, const std::string& id, const std::string& value,
                             const std::string& typeControl, const std::string& data,
                             const ParamControlOptions& options = ParamControlOptions());

// Parts of the rule, for the pages and the tests.

// The text after the first "<tag>=" in data up to the next ";" or ")" (or the
// end); false when data holds no "<tag>=".
bool FindNumberBound(const std::string& data, const std::string& tag, std::string& bound);

// The COMBOBOX options of data: items separated by ";", each "<label>,<value>"
// split at its last comma, added to options (value -> label, a later item
// replacing the label). An item without a comma gives none; an item longer
// than MAX_COMBOBOX_ITEM bytes ends the list.
void ReadComboboxOptions(const std::string& data, std::map<std::string, std::string>& options);

}  // namespace Kordal
