#pragma once
// One tag of a device's operative list ("[Attach USO<i> Channel<N>]") or
// archive list ("[Trend USO<i> Channel<N>]"): the key binds it (a controller
// variable, a recorder pen "Смп<a>.Перо<b>", or "Нет привязки<n>"), the entry
// names the driver parameter with its arguments, then its options:
//   P(1,2),koef=3,per=<x>+start
// A key that begins with ";" is a comment and is never shown.
#include <map>
#include <string>
#include <utility>

#include "ParamTypes.h"

namespace Kordal {

struct TagEntry {
    std::string key;
    std::string name;  // the parameter with its arguments: P(1,2)
    std::string base;  // the name without its arguments: P
    int argumentCount = 0;
    std::string koef;
    std::string sch;  // the values of each activator, joined by ";"
    std::string per;
    std::string dep;
    std::string var;
    std::string start;  // "start" or ""
};

// Reads one entry of a tag list; anything that does not follow the grammar
// reads as empty.
TagEntry ReadTagEntry(const std::string& key, const std::string& entry);

// Parameter descriptions by (name without arguments, argument count), as
// CDriverDescriptionParser::GetParamsDescriptions fills them.
typedef std::map<std::pair<std::string, short>, Pelmar::PARAM_DESCRIPTION> TagDescriptions;

// The description of a tag, or null when the driver does not describe it.
const Pelmar::PARAM_DESCRIPTION* FindTagDescription(const TagDescriptions& descriptions, const TagEntry& tag);

// The text of an unbound tag's key.
inline constexpr char UNBOUND[] = "Нет привязки";

// A comment key: its tags stay in the file but no page shows them.
inline bool IsCommentKey(const std::string& key)
{
    return !key.empty() && key[0] == ';';
}

// The list pages take a key for unbound when it holds "Нет привязки" anywhere.
inline bool IsUnboundKey(const std::string& key)
{
    return key.find(UNBOUND) != std::string::npos;
}

}  // namespace Kordal
