#include "TagEntry.h"

#include "CDriverDescriptionParser.h"
#include "CPelmar.h"

namespace Kordal {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A separator ("," or "+"), any white space, then "start", anywhere in the
// entry: "P(1), start" and "P(1),starting" are started, "P(1)start" is not.
bool HasStartFlag(const std::string& entry)
{
    static const std::string word = "start";
    for (size_t i = 0; i < entry.size(); ++i) {
        if (entry[i] != ',' && entry[i] != '+') continue;
        size_t j = i + 1;
        while (j < entry.size() && IsBlank(entry[j])) ++j;
        if (entry.compare(j, word.size(), word) == 0) return true;
        i = j - 1;  // the blanks skipped hold no separator
    }
    return false;
}

}  // namespace

TagEntry ReadTagEntry(const std::string& key, const std::string& entry)
{
    TagEntry tag;
    tag.key = key;

    // The name runs to the first ")" (included), else to the first ",".
    std::string::size_type options = std::string::npos;
    std::string::size_type close = entry.find(')');
    if (close != std::string::npos) {
        tag.name = entry.substr(0, close + 1);
        options = close + 1;
    } else {
        options = entry.find(',');
        tag.name = entry.substr(0, options);
    }

    // The factor runs from the first "koef=" after the name to the next ",".
    if (options != std::string::npos) {
        static const std::string koef = "koef=";
        std::string::size_type at = entry.find(koef, options);
        if (at != std::string::npos) {
            const std::string::size_type begin = at + koef.size();
            const std::string::size_type end = entry.find(',', begin);
            tag.koef = entry.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        }
    }

    if (HasStartFlag(entry)) tag.start = "start";

    // The activators are searched in the whole entry, the name included.
    static Pelmar::CPelmar model;
    model.GetActivatorsKorDalIni(entry, tag.sch, tag.per, tag.dep, tag.var);

    tag.base = tag.name.substr(0, tag.name.find('('));
    static Pelmar::CDriverDescriptionParser parser;
    tag.argumentCount = parser.GetParamArgumentCount(tag.name);
    return tag;
}

const Pelmar::PARAM_DESCRIPTION* FindTagDescription(const TagDescriptions& descriptions, const TagEntry& tag)
{
    TagDescriptions::const_iterator found =
        descriptions.find(std::make_pair(tag.base, static_cast<short>(tag.argumentCount)));
    return found == descriptions.end() ? nullptr : &found->second;
}

}  // namespace Kordal
