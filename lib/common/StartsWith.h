#pragma once
// Whether a text begins with a prefix.
#include <string>
#include <string_view>

inline bool StartsWith(const std::string& text, std::string_view prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}
