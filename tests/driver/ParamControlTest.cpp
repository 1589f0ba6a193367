// The control of a described setting: each case names the widget call the rule
// must make, so the expectation is the rule's choice of control, sizes, names,
// ids and attributes, whatever markup the widget library writes around them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ParamControl.h"
#include "libui.h"

using Kordal::CURRENT_VALUE;
using Kordal::MakeParamControl;
using Kordal::ParamControlOptions;

namespace {

// Keyed by the option's value and mapped to its label. "Нет,0" becomes {"0", "Нет"}. As a std::map
// it iterates keys in byte order, and the "ordered by value bytes" case relies on that.
typedef std::map<std::string, std::string> Options;

// One text serves as both name and id in the driver page cases. kId is the attribute the rule must
// write for it: brackets and the space pass through as they are.
const char kName[] = "[Channel2 serial]baud";
const char kId[] = "id=\"[Channel2 serial]baud\"";

// The ordinary text box most types must produce, with "30", "0" and "256". Only CONDITION's long
// box uses "100" and "2048". The default attributes are the id alone, and NUMBER bounds are
// appended right after it with no space between.
std::string Box(const std::string& value, const std::string& attributes = kId)
{
    return ui_textbox(kName, value, "30", "0", "256", attributes);
}

// Driver page selects get no attributes, not even the id that text boxes and check boxes carry.
std::string Select(const std::string& value, const Options& options, const std::string& attributes = "")
{
    return ui_select(kName, value, options, "1", "0", "0", "0", attributes);
}

// Each expected string is built with the same widget calls the rule makes, so a row fails only on
// a different choice of call or argument, never on markup.
struct Case {
    const char* what;
    std::string type;
    std::string data;
    std::string value;
    std::string expected;
};

// The driver page's form: name and id the same text.
TEST(MakeParamControl, DriverPageForm)
{
    // Traces: "a,b,c;d" splits "a,b,c" at its last comma into label "a,b" and value "c", while "d"
    // has no comma and is dropped. MIN=a is quoted as 'a' but 5 stays bare. A single bound gives
    // no onBlur at all. " +7x" ticks the check box while "yes" does not.
    const std::vector<Case> cases = {
        {"EDIT", "EDIT", "", "abc", Box("abc")},
        {"lower-case edit falls to the last row", "edit", "", "x", Box("x")},
        {"empty type", "", "MIN=1;MAX=2", "x", Box("x")},
        {"unknown type", "SPIN", "", "x", Box("x")},
        {"CONDITION long box", "CONDITION", "", "a>b", ui_textbox(kName, "a>b", "100", "0", "2048", kId)},
        {"NUMBER with both bounds", "NUMBER", "MIN=0;MAX=100", "5",
         Box("5", std::string(kId) + "onBlur=\"ValidateNUMERIC(event,0,100)\"")},
        {"NUMBER bounds in any order", "NUMBER", "MAX=9;MIN=1", "5",
         Box("5", std::string(kId) + "onBlur=\"ValidateNUMERIC(event,1,9)\"")},
        {"NUMBER bound ends at )", "NUMBER", "MIN=-5)x;MAX=7", "",
         Box("", std::string(kId) + "onBlur=\"ValidateNUMERIC(event,-5,7)\"")},
        {"NUMBER empty bound is an empty script string", "NUMBER", "MIN=;MAX=", "",
         Box("", std::string(kId) + "onBlur=\"ValidateNUMERIC(event,'','')\"")},
        {"NUMBER bounds are not trimmed", "NUMBER", "MIN= 1;MAX=2 ", "",
         Box("", std::string(kId) + "onBlur=\"ValidateNUMERIC(event, 1,2 )\"")},
        {"NUMBER signed and fractional bounds stay numbers", "NUMBER", "MIN=-0.25;MAX=+10.5", "",
         Box("", std::string(kId) + "onBlur=\"ValidateNUMERIC(event,-0.25,+10.5)\"")},
        {"NUMBER bound that is no number is a script string", "NUMBER", "MIN=a;MAX=5", "",
         Box("", std::string(kId) + "onBlur=\"ValidateNUMERIC(event,'a',5)\"")},
        {"NUMBER quote and backslash stay inside the string", "NUMBER", "MIN=a'b;MAX=c\\d", "",
         Box("", std::string(kId) + "onBlur=\"ValidateNUMERIC(event,'a\\x27b','c\\\\d')\"")},
        {"NUMBER leading zero and exponent are strings", "NUMBER", "MIN=07;MAX=1e3", "",
         Box("", std::string(kId) + "onBlur=\"ValidateNUMERIC(event,'07','1e3')\"")},
        {"NUMBER sign apart from its digits, point without digits", "NUMBER", "MIN=- 1;MAX=1.", "",
         Box("", std::string(kId) + "onBlur=\"ValidateNUMERIC(event,'- 1','1.')\"")},
        {"NUMBER with one bound", "NUMBER", "MIN=5", "5", Box("5")},
        {"NUMBER without data", "NUMBER", "", "5", Box("5")},
        {"COMBOBOX", "COMBOBOX", "Нет,0;Да,1", "1", Select("1", {{"0", "Нет"}, {"1", "Да"}})},
        {"COMBOBOX splits at the last comma", "COMBOBOX", "a,b,c;d", "c", Select("c", {{"c", "a,b"}})},
        {"COMBOBOX later label wins", "COMBOBOX", "x,1;y,1", "1", Select("1", {{"1", "y"}})},
        {"COMBOBOX ordered by value bytes", "COMBOBOX", "z,b;y,a;x,B;w,10;v,9", "",
         Select("", {{"B", "x"}, {"10", "w"}, {"9", "v"}, {"a", "y"}, {"b", "z"}})},
        {"COMBOBOX keeps blanks and empty parts", "COMBOBOX", " a , b ;,;", "", Select("", {{" b ", " a "}, {"", ""}})},
        {"COMBOBOX without data", "COMBOBOX", "", "1", Select("1", {})},
        {"COMBOBOX value not among options", "COMBOBOX", "a,1", "7", Select("7", {{"1", "a"}})},
        {"CHECKBOX ticked", "CHECKBOX", "", "1", ui_checkbox(kName, "1", "", true, kId, false)},
        {"CHECKBOX any non-zero number", "CHECKBOX", "", " +7x", ui_checkbox(kName, " +7x", "", true, kId, false)},
        {"CHECKBOX zero", "CHECKBOX", "", "0", ui_checkbox(kName, "0", "", false, kId, false)},
        {"CHECKBOX empty value", "CHECKBOX", "", "", ui_checkbox(kName, "", "", false, kId, false)},
        {"CHECKBOX no digits", "CHECKBOX", "", "yes", ui_checkbox(kName, "yes", "", false, kId, false)},
        {"CHECKBOX huge number", "CHECKBOX", "", "99999999999",
         ui_checkbox(kName, "99999999999", "", true, kId, false)},
    };
    // The same text goes in as name and id, and c.what names the failing row.
    for (const Case& c : cases)
        EXPECT_EQ(MakeParamControl(kName, kName, c.value, c.type, c.data), c.expected) << c.what;
}

// A COMBOBOX item of 1023 bytes is read; a longer one ends the list, and the
// options read before it stay.
TEST(MakeParamControl, LongComboboxItemEndsTheList)
{
    // 1021 letters plus ",1" is exactly 1023 bytes, the largest item still read, so both it and
    // "b,2" appear.
    const std::string longest = std::string(1021, 'a') + ",1";  // 1023 bytes
    EXPECT_EQ(MakeParamControl(kName, kName, "", "COMBOBOX", longest + ";b,2"),
              Select("", {{"1", std::string(1021, 'a')}, {"2", "b"}}));
    // One byte more, 1024, stops the list at that item. "b,2" read before it stays, but "c,4"
    // after it is lost.
    const std::string tooLong = std::string(1022, 'a') + ",3";  // 1024 bytes
    EXPECT_EQ(MakeParamControl(kName, kName, "", "COMBOBOX", "b,2;" + tooLong + ";c,4"), Select("", {{"2", "b"}}));
    // A megabyte of data without separators ends at once.
    EXPECT_EQ(MakeParamControl(kName, kName, "", "COMBOBOX", std::string(1 << 20, ',')), Select("", {}));
}

// Text from files and requests cannot leave its attribute: the widget library
// escapes names and values, the rule escapes ids and bounds.
TEST(MakeParamControl, EscapesIdsAndBounds)
{
    // The name is passed raw to the widget call, which escapes it itself. The expected id must
    // already hold &quot;, &gt; and &lt; because the rule escapes it.
    const std::string name = "[Channel1 tcp]k\"><b>";
    const std::string id = "id=\"[Channel1 tcp]k&quot;&gt;&lt;b&gt;\"";
    EXPECT_EQ(MakeParamControl(name, name, "v", "EDIT", ""), ui_textbox(name, "v", "30", "0", "256", id));
    // MIN's text ends at its first ')', as in the "bound ends at )" row, leaving 1" which becomes
    // '1\x22'. MAX "<2>" is no number, so it is quoted with its angle brackets hex-escaped.
    EXPECT_EQ(MakeParamControl(name, name, "v", "NUMBER", "MIN=1\");alert(1;MAX=<2>"),
              ui_textbox(name, "v", "30", "0", "256", id + "onBlur=\"ValidateNUMERIC(event,'1\\x22','\\x3c2\\x3e')\""));
}

// The device dialog: name and id are the parameter's name; the group form has
// grey text boxes without validation and, in mode multi, the CURRENT_VALUE option.
TEST(MakeParamControl, DeviceDialogForms)
{
    const std::string events = "onchange=\"onVarTypeListChanged(event)\" onclick=\"onVarTypeClick(event)\"";
    // Expected attributes of a group text box: the id, two spaces, focus and blur handlers and
    // grey colour, with no ValidateNUMERIC even for NUMBER.
    const std::string group = "id=\"addr\"  onFocus=\"onFocus(event)\" onblur=\"onBlur(event)\" style=\"color:grey\"";
    // With only selectAttributes set, selects get exactly those attributes and no id, while NUMBER
    // keeps its validation as on the driver page.
    ParamControlOptions single;
    single.selectAttributes = events;
    EXPECT_EQ(MakeParamControl("mode", "mode", "1", "COMBOBOX", "a,0;b,1", single),
              ui_select("mode", "1", Options{{"0", "a"}, {"1", "b"}}, "1", "0", "0", "0", events));
    EXPECT_EQ(MakeParamControl("addr", "addr", "5", "NUMBER", "MIN=1;MAX=2", single),
              ui_textbox("addr", "5", "30", "0", "256", "id=\"addr\"onBlur=\"ValidateNUMERIC(event,1,2)\""));

    ParamControlOptions multi;
    multi.groupTextBoxes = true;
    multi.currentValueOption = true;
    multi.selectAttributes = events + " style=\"color:grey\"";
    // Every type gets the same data. COMBOBOX keeps only "a,0", since "MIN=1" and "MAX=2" have no
    // comma, and gains the CURRENT_VALUE option. NUMBER ignores its bounds here. The check box
    // stays unticked, with no grey and no group handlers.
    const std::vector<std::pair<std::string, std::string>> boxes = {
        {"EDIT", ui_textbox("addr", CURRENT_VALUE, "30", "0", "256", group)},
        {"NUMBER", ui_textbox("addr", CURRENT_VALUE, "30", "0", "256", group)},
        {"", ui_textbox("addr", CURRENT_VALUE, "30", "0", "256", group)},
        {"CONDITION", ui_textbox("addr", CURRENT_VALUE, "100", "0", "2048", group)},
        {"CHECKBOX", ui_checkbox("addr", CURRENT_VALUE, "", false, "id=\"addr\"", false)},
        {"COMBOBOX", ui_select("addr", CURRENT_VALUE, Options{{CURRENT_VALUE, CURRENT_VALUE}, {"0", "a"}}, "1", "0",
                               "0", "0", events + " style=\"color:grey\"")},
    };
    for (const auto& b : boxes)
        EXPECT_EQ(MakeParamControl("addr", "addr", CURRENT_VALUE, b.first, "a,0;MIN=1;MAX=2", multi), b.second)
            << b.first;
}

// The tag edit dialog: the check box carries the description as its label;
// CONDITION, the empty and unknown types give a box named and identified by
// the description; an item with the CURRENT_VALUE value replaces its text.
TEST(MakeParamControl, TagDialogForm)
{
    // Tag dialog select attributes: the same handlers as the device dialog plus grey, passed
    // through unchanged.
    const std::string grey =
        "onchange=\"onVarTypeListChanged(event)\" onclick=\"onVarTypeClick(event)\" "
        "style=\"color:grey\"";
    ParamControlOptions tag;
    tag.selectAttributes = grey;
    tag.checkboxLabel = "Фаза";
    tag.conditionBox = false;
    tag.otherByName = true;
    tag.otherName = "Фаза";
    // The label comes from checkboxLabel, while name and id stay the parameter's own.
    EXPECT_EQ(MakeParamControl("Phase", "Phase", "1", "CHECKBOX", "", tag),
              ui_checkbox("Phase", "1", "Фаза", true, "id=\"Phase\"", false));
    // EDIT keeps the parameter's name even though otherByName is set.
    EXPECT_EQ(MakeParamControl("Phase", "Phase", "x", "EDIT", "", tag),
              ui_textbox("Phase", "x", "30", "0", "256", "id=\"Phase\""));
    // With conditionBox off, CONDITION falls in with the empty and unmatched types. It gets the
    // short 30/256 box, named and identified by otherName instead of "Phase".
    for (const char* type : {"CONDITION", "", "edit"})
        EXPECT_EQ(MakeParamControl("Phase", "Phase", "x", type, "", tag),
                  ui_textbox("Фаза", "x", "30", "0", "256", "id=\"Фаза\""))
            << type;
    tag.currentValueOption = true;
    // The expected map has only two entries, so the item's value is the CURRENT_VALUE key itself.
    // Its own label "все" replaces the one the added option would carry.
    EXPECT_EQ(MakeParamControl("Phase", "Phase", CURRENT_VALUE, "COMBOBOX", "A,1;все,<тек. зн.>", tag),
              ui_select("Phase", CURRENT_VALUE, Options{{"1", "A"}, {CURRENT_VALUE, "все"}}, "1", "0", "0", "0", grey));
}

}  // namespace
