// Form fields: text box, check box, button, hidden field, form.
#include "libui.h"
#include "ui_util.h"

using ui_detail::Attr;
using ui_detail::Extra;
using ui_detail::IsSet;

// flag: the field is disabled when set.
std::string ui_textbox(std::string name, std::string value, std::string size, std::string flag, std::string maxLength,
                       std::string attributes)
{
    std::string out = "<input class='ui_textbox' type='text'" + Attr("name", name) + Attr("value", value);
    if (!size.empty()) out += Attr("size", size);
    if (!maxLength.empty()) out += Attr("maxlength", maxLength);
    if (IsSet(flag)) out += " disabled='disabled'";
    return out + Extra(attributes) + ">";
}

// flag: the box is disabled when true. A label stands after the box, both in
// one label element so that clicking the text ticks the box.
std::string ui_checkbox(std::string name, std::string value, std::string label, bool ticked, std::string attributes,
                        bool flag)
{
    std::string box = "<input class='ui_checkbox' type='checkbox'" + Attr("name", name) + Attr("value", value);
    if (ticked) box += " checked='checked'";
    if (flag) box += " disabled='disabled'";
    box += Extra(attributes) + ">";
    if (label.empty()) return box;
    return "<label>" + box + " " + HtmlEscape(label) + "</label>";
}

// flag: the button is disabled when true.
std::string ui_button(std::string label, std::string name, bool flag, std::string attributes)
{
    std::string out = "<input class='ui_button' type='button'";
    if (!name.empty()) out += Attr("name", name);
    out += Attr("value", label);
    if (flag) out += " disabled='disabled'";
    return out + Extra(attributes) + ">";
}

std::string ui_hidden(std::string name, std::string value)
{
    return "<input class='ui_hidden' type='hidden'" + Attr("name", name) + Attr("value", value) + ">";
}

std::string ui_form_start(std::string action, std::string method)
{
    std::string out = "<form class='ui_form'" + Attr("action", action);
    if (!method.empty()) out += Attr("method", method);
    return out + ">\n";
}

std::string ui_form_end()
{
    return "</form>\n";
}
