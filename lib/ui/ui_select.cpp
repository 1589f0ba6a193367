// Drop-down lists. The option whose key equals the value, byte for byte (or
// as a number in the int forms), is selected; when no key equals the value no
// option is marked and the browser shows the first one.
//
// a is the visible size, b makes the list multiple when set; c and d are
// accepted and ignored (callers pass "0", "" or a width there), as is the
// trailing bool of the second form.
#include <string>

#include "libui.h"
#include "ui_util.h"

using ui_detail::Attr;
using ui_detail::Extra;
using ui_detail::IsSet;

namespace {

std::string Open(const std::string& name, const std::string& size, const std::string& multiple,
                 const std::string& attributes)
{
    std::string out = "<select class='ui_select'" + Attr("name", name);
    if (!size.empty()) out += Attr("size", size);
    if (IsSet(multiple)) out += " multiple='multiple'";
    return out + Extra(attributes) + ">\n";
}

std::string Option(const std::string& key, const std::string& text, bool selected)
{
    return "<option" + Attr("value", key) + (selected ? " selected='selected'" : "") + ">" + HtmlEscape(text) +
           "</option>\n";
}

const char kClose[] = "</select>";

}  // namespace

std::string ui_select(std::string name, std::string value, const std::map<std::string, std::string>& options,
                      std::string a, std::string b, std::string c, std::string d, std::string attributes)
{
    std::string out = Open(name, a, b, attributes);
    for (const auto& o : options) out += Option(o.first, o.second, o.first == value);
    return out + kClose;
}

std::string ui_select(std::string name, std::string value, const std::map<std::string, std::string>& options,
                      std::string a, std::string b, std::string c, std::string d, std::string attributes, bool flag)
{
    return ui_select(name, value, options, a, b, c, d, attributes);
}

std::string ui_select(std::string name, int value, const std::map<int, std::string>& options, std::string a,
                      std::string b, std::string c, std::string d, std::string attributes)
{
    std::string out = Open(name, a, b, attributes);
    for (const auto& o : options) out += Option(std::to_string(o.first), o.second, o.first == value);
    return out + kClose;
}

std::string ui_select(std::string name, int value, const std::map<int, int>& options, std::string a, std::string b,
                      std::string c, std::string d, std::string attributes)
{
    std::string out = Open(name, a, b, attributes);
    for (const auto& o : options) out += Option(std::to_string(o.first), std::to_string(o.second), o.first == value);
    return out + kClose;
}
