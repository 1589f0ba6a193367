#pragma once
// Reading a request parameter without adding it to the map.
#include <map>
#include <string>

// The request parameter named name; "" when there is none.
inline const std::string& ParamValue(const std::map<std::string, std::string>& params, const std::string& name)
{
    static const std::string empty;
    const auto it = params.find(name);
    return it == params.end() ? empty : it->second;
}
