#pragma once
// Looking sections and keys up in a loaded INI model without creating them.
// A missing section, key or value reads as the empty text.
#include <list>
#include <map>
#include <string>

namespace Pelmar {

typedef std::map<std::string, std::list<std::string>> KEYS;
typedef std::map<std::string, KEYS> SECTIONS;

// The section named name, or null.
inline const KEYS* FindSection(const SECTIONS& sections, const std::string& name)
{
    SECTIONS::const_iterator it = sections.find(name);
    return it == sections.end() ? nullptr : &it->second;
}

// The values of a key, or null when the section (null) or the key is missing.
inline const std::list<std::string>* FindValues(const KEYS* keys, const std::string& key)
{
    if (!keys) return nullptr;
    KEYS::const_iterator it = keys->find(key);
    return it == keys->end() ? nullptr : &it->second;
}

// True when the key is there with at least one value (an empty text counts).
inline bool HasValue(const KEYS* keys, const std::string& key)
{
    const std::list<std::string>* values = FindValues(keys, key);
    return values && !values->empty();
}

// The first value of a value list; "" for an empty one.
inline const std::string& FirstValue(const std::list<std::string>& values)
{
    static const std::string empty;
    return values.empty() ? empty : values.front();
}

// The first value of the key; "" when the section (null), key or value is missing.
inline const std::string& FirstValue(const KEYS* keys, const std::string& key)
{
    static const std::string empty;
    const std::list<std::string>* values = FindValues(keys, key);
    return values ? FirstValue(*values) : empty;
}

inline const std::string& FirstValue(const SECTIONS& sections, const std::string& section, const std::string& key)
{
    return FirstValue(FindSection(sections, section), key);
}

}  // namespace Pelmar
