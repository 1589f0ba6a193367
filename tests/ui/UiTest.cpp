// Widgets: what they escape, what they pass unchanged, which option they select.
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <string>
#include <vector>

#include "libui.h"

namespace {

// Holds each of the five characters that must be escaped: double quote, single quote, <, > and &.
const std::string kNasty = "a\"b'<c>&d";
// The same text with each special character replaced by its entity, in the original order.
const std::string kEscaped = "a&quot;b&#39;&lt;c&gt;&amp;d";
// Attribute text with quotes, < and && that must come out raw. It does not contain kNasty, so it
// cannot trip the raw-text check.
const std::string kAttrs = "id=\"IP_port_ctrl\" onclick=\"f('<x>', 1 && 2)\"";

bool Has(const std::string& html, const std::string& part)
{
    return html.find(part) != std::string::npos;
}

// The search resumes at pos + 1, so overlapping matches count: "aa" occurs twice in "aaa".
size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
    return n;
}

// Every given text shows up escaped; the raw text never does; the attributes
// stand unchanged.
TEST(UiWidgets, FieldsEscapeTheirTextsButNotAttributes)
{
    // Each entry puts kNasty into exactly one slot and harmless text everywhere else, so a failure
    // names the slot that was not escaped.
    const std::vector<std::pair<const char*, std::string>> widgets = {
        {"textbox name", ui_textbox(kNasty, "v", "30", "0", "256", kAttrs)},
        {"textbox value", ui_textbox("n", kNasty, "30", "0", "256", kAttrs)},
        {"checkbox name", ui_checkbox(kNasty, "1", "", true, kAttrs, false)},
        {"checkbox value", ui_checkbox("n", kNasty, "", false, kAttrs, false)},
        {"checkbox label", ui_checkbox("n", "1", kNasty, false, kAttrs, false)},
        {"button label", ui_button(kNasty, "n", false, kAttrs)},
        {"button name", ui_button("l", kNasty, false, kAttrs)},
        {"select name", ui_select(kNasty, "", {{"k", "t"}}, "1", "0", "0", "0", kAttrs)},
        {"option value", ui_select("n", "", {{kNasty, "t"}}, "1", "0", "0", "0", kAttrs)},
        {"option text", ui_select("n", "", {{"k", kNasty}}, "1", "0", "0", "0", kAttrs)},
        {"int option text", ui_select("n", 1, std::map<int, std::string>{{1, kNasty}}, "1", "0", "0", "0", kAttrs)},
    };
    for (const auto& w : widgets) {
        EXPECT_TRUE(Has(w.second, kEscaped)) << w.first << ": " << w.second;
        EXPECT_FALSE(Has(w.second, kNasty)) << w.first << ": " << w.second;
        EXPECT_TRUE(Has(w.second, kAttrs)) << w.first << ": " << w.second;
    }
    // kNasty goes in as both name and value, so both must come out escaped, hence exactly two
    // copies.
    const std::string hidden = ui_hidden(kNasty, kNasty);
    EXPECT_EQ(Count(hidden, kEscaped), 2u) << hidden;
    EXPECT_FALSE(Has(hidden, kNasty));
    // The id argument is escaped, while headings, as the next test shows, are not.
    const std::string table = ui_columns_start({"h"}, false, kNasty, {}, "", "100%");
    EXPECT_TRUE(Has(table, kEscaped)) << table;
    EXPECT_FALSE(Has(table, kNasty));
    const std::string form = ui_form_start(kNasty, "GET");
    EXPECT_TRUE(Has(form, kEscaped)) << form;
    EXPECT_FALSE(Has(form, kNasty));
}

TEST(UiWidgets, HeadingsCellsAndColumnAttributesPassUnchanged)
{
    // Headings carry markup on purpose; they must appear byte for byte, including the raw & and
    // quotes.
    const std::string heading = "<b>Порт</b> & <i>'x'</i>";
    const std::string colAttr = "width=\"40%\"";
    const std::string start = ui_columns_start({heading, "second"}, false, "SerialsTable", {colAttr}, "", "70%");
    EXPECT_TRUE(Has(start, heading)) << start;
    EXPECT_TRUE(Has(start, colAttr)) << start;
    EXPECT_TRUE(Has(start, "\"SerialsTable\"")) << start;
    EXPECT_TRUE(Has(start, "\"70%\"")) << start;
    EXPECT_LT(start.find(heading), start.find("second"));

    const std::string cell1 = "<a href='chanel.cgi?com=1&SectionName=Channel1'>COM1</a>";
    const std::string cell2 = ui_checkbox("c", "1", "", true, "", false);
    // Two cells give exactly two <td, whatever the first argument is.
    const std::string row = ui_table_row(3, {cell1, cell2});
    EXPECT_TRUE(Has(row, cell1)) << row;
    EXPECT_TRUE(Has(row, cell2)) << row;
    EXPECT_LT(row.find(cell1), row.find(cell2));
    EXPECT_EQ(Count(row, "<td"), 2u);
    EXPECT_EQ(Count(ui_columns_end(), "</table>"), 1u);
    EXPECT_EQ(Count(ui_form_end(), "</form>"), 1u);
}

// The table's attribute text goes last into the table tag as it stands; an
// empty one adds nothing, and no title row is printed.
TEST(UiWidgets, TableAttributeTextGoesIntoTheTableTag)
{
    // The title row that ui_columns_start emits after the table tag when headings are given.
    const std::string heads = "<tr class='ui_columns_heads'><th>h</th></tr>\n";
    // flag true gives border='0' and false gives border='1'. Non-empty text follows one space
    // before '>', and even a second width attribute is appended rather than merged.
    const struct {
        bool flag;
        std::string text;
        std::string tag;
    } cases[] = {
        {false, "", "<table class='ui_columns' id=\"T\" width=\"100%\" border='1'>\n"},
        {true, "", "<table class='ui_columns' id=\"T\" width=\"100%\" border='0'>\n"},
        {false, "width=\"\"", "<table class='ui_columns' id=\"T\" width=\"100%\" border='1' width=\"\">\n"},
        {false, kAttrs, "<table class='ui_columns' id=\"T\" width=\"100%\" border='1' " + kAttrs + ">\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.tag + heads, ui_columns_start({"h"}, c.flag, "T", {}, c.text, "100%"));
        // With no headings, the table tag alone is returned and no title row follows.
        EXPECT_EQ(c.tag, ui_columns_start({}, c.flag, "T", {}, c.text, "100%"));
    }
}

// The option carrying the value is the one selected.
std::string SelectedValue(const std::string& html)
{
    const std::string mark = " selected='selected'";
    size_t sel = html.find(mark);
    if (sel == std::string::npos) return "<none>";
    EXPECT_EQ(Count(html, mark), 1u) << html;
    // Searching backwards finds the option tag that holds the mark; its double-quoted value
    // attribute is then read out.
    size_t open = html.rfind("<option", sel);
    size_t v = html.find("value=\"", open) + 7;
    return html.substr(v, html.find('"', v) - v);
}

TEST(UiWidgets, SelectMarksTheOptionEqualToTheValue)
{
    const std::map<std::string, std::string> text = {{"1", "one"}, {"10", "ten"}, {"A", "a"}, {"", "empty"}};
    struct Case {
        std::string value, selected;
    };
    // Matching is exact string equality: case, spaces and a leading zero all select nothing, while
    // "" selects the empty key.
    const std::vector<Case> textCases = {
        {"1", "1"},       {"10", "10"},     {"A", "A"},       {"", ""},        {"a", "<none>"},
        {"1 ", "<none>"}, {" 1", "<none>"}, {"01", "<none>"}, {"2", "<none>"},
    };
    for (const Case& c : textCases) {
        EXPECT_EQ(SelectedValue(ui_select("s", c.value, text, "1", "0", "0", "0", "")), c.selected) << c.value;
        // The extra trailing true argument must not change which option is selected.
        EXPECT_EQ(SelectedValue(ui_select("s", c.value, text, "1", "0", "0", "0", "", true)), c.selected) << c.value;
    }

    // Integer selects match the value against keys, not shown texts: in intInt, 9600 is only a
    // text, so nothing is selected.
    const std::map<int, std::string> intText = {{-1, "none"}, {0, "zero"}, {7, "seven"}};
    const std::map<int, int> intInt = {{1, 1200}, {2, 9600}, {12, 19200}};
    EXPECT_EQ(SelectedValue(ui_select("s", 7, intText, "1", "0", "0", "0", "")), "7");
    EXPECT_EQ(SelectedValue(ui_select("s", -1, intText, "1", "0", "0", "0", "")), "-1");
    EXPECT_EQ(SelectedValue(ui_select("s", 5, intText, "1", "0", "0", "0", "")), "<none>");
    EXPECT_EQ(SelectedValue(ui_select("s", 2, intInt, "1", "0", "0", "0", "")), "2");
    EXPECT_EQ(SelectedValue(ui_select("s", 9600, intInt, "1", "0", "0", "0", "")), "<none>");
}

TEST(UiWidgets, SelectListsOptionsInMapOrder)
{
    // The map is written out of order, but std::map sorts by key (1, 2, 12), so the options must
    // show 1200, 9600, 19200.
    const std::string html =
        ui_select("baud", 2, std::map<int, int>{{12, 19200}, {1, 1200}, {2, 9600}}, "1", "0", "0", "0", "id=drv");
    EXPECT_TRUE(Has(html, "name=\"baud\"")) << html;
    EXPECT_TRUE(Has(html, "id=drv")) << html;
    EXPECT_EQ(Count(html, "<option"), 3u);
    const size_t a = html.find(">1200<"), b = html.find(">9600<"), c = html.find(">19200<");
    ASSERT_NE(c, std::string::npos) << html;
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
}

TEST(UiWidgets, CheckboxTicksOnlyWhenAsked)
{
    // "checked" appears only when the fourth argument is true.
    EXPECT_TRUE(Has(ui_checkbox("c", "1", "", true, "", false), "checked"));
    EXPECT_FALSE(Has(ui_checkbox("c", "1", "", false, "", false), "checked"));
}

}  // namespace
