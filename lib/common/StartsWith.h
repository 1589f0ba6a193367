#pragma once
// Whether a text begins with a prefix.
#include <string>

inline bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}
