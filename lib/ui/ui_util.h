#pragma once
// Small pieces shared by the widget sources.
#include <string>

#include "KordalEscape.h"

namespace ui_detail {

// An attribute written as name="escaped value".
inline std::string Attr(const char* name, const std::string& value)
{
    return std::string(" ") + name + "=\"" + HtmlEscape(value) + "\"";
}

// Caller markup appended inside a tag as it stands.
inline std::string Extra(const std::string& attributes)
{
    return attributes.empty() ? std::string() : " " + attributes;
}

// A flag passed as text is set unless it is "", "0" or "false".
inline bool IsSet(const std::string& flag)
{
    return !flag.empty() && flag != "0" && flag != "false";
}

}  // namespace ui_detail
