// The description of one driver: the driver section, the dictionaries, the
// described settings and the parameter descriptions.
//
// A description line's first value is a list of items separated by ",": a
// name (or code, or signature) first, then keyword items. Plain items
// ("TypeControl=EDIT") run to the next ","; bracketed items
// ("Description=(text)") run from the first "(" after the keyword to the
// first ")" after it. Keywords are plain substring searches from the start
// of the value; the first occurrence counts.
#include "CDriverDescriptionParser.h"

#include "Regexp.h"

namespace Pelmar {

namespace {

// Marks a missing "Type=" or "Unit=" item: one byte, not the text "-1".
const std::string kNoCode(1, '\xFF');

// The group name given to descriptions of kind "Attach" that have no "Group=" item.
const char* const kAttachGroup = "Оперативные";
// The group name given to descriptions of every other kind that have no "Group=" item.
const char* const kTrendGroup = "Архивные";

// The text before the first "," (all of the value without one).
std::string ItemName(const std::string& value)
{
    // With no ",", find gives npos and substr takes the whole value. Both "Speed" and
    // "Speed,Type=2" give "Speed".
    return value.substr(0, value.find(','));
}

// A plain item: the text after keyword up to the next ",", or to the end.
// False when the keyword is absent.
bool PlainItem(const std::string& value, const std::string& keyword, std::string& item)
{
    // The first occurrence anywhere in the value counts, and the name item is searched as well.
    size_t pos = value.find(keyword);
    if (pos == std::string::npos) return false;
    size_t begin = pos + keyword.size();
    // Take "Speed,Type=2,Unit=5" with "Type=": pos is 6, begin is 11 and end is 12, so item is
    // "2". An empty item such as ",Type=," still returns true, with item set to "".
    size_t end = value.find(',', pos);
    item = (end == std::string::npos) ? value.substr(begin) : value.substr(begin, end - begin);
    return true;
}

// The text between the first "(" at or after from and the first ")" after
// that "("; "" when either is missing.
std::string BracketedFrom(const std::string& value, size_t from)
{
    // Brackets do not nest. "(a (b) c)" gives "a (b", because the first ")" after the "(" ends the
    // text.
    size_t open = value.find('(', from);
    if (open == std::string::npos) return std::string();
    size_t close = value.find(')', open + 1);
    if (close == std::string::npos) return std::string();
    return value.substr(open + 1, close - open - 1);
}

// A bracketed item; "" when the keyword is absent.
std::string BracketedItem(const std::string& value, const std::string& keyword)
{
    size_t pos = value.find(keyword);
    if (pos == std::string::npos) return std::string();
    return BracketedFrom(value, pos + keyword.size());
}

// The text of a dictionary line or of the driver's display text: between the
// first "(" and the first ")" of the whole value. A ")" before the "(" gives
// the rest of the value after the "("; a missing one gives "".
std::string ParenthesizedText(const std::string& value)
{
    // Unlike BracketedFrom, the ")" is searched from the start of the value, not from after the
    // "(".
    size_t open = value.find('(');
    size_t close = value.find(')');
    if (open == std::string::npos || close == std::string::npos) return std::string();
    // For "x)(y", close is 1 and open is 2, so the result is "y".
    if (close < open) return value.substr(open + 1);
    return value.substr(open + 1, close - open - 1);
}

// Code lookup: a code not yet known is added with an empty text.
const std::string& LookUpCode(std::map<std::string, std::string>& table, const std::string& code)
{
    // operator[] inserts an unknown code, so the table grows with each new code. Later lookups of
    // that code find it with its empty text. The reference stays valid because std::map never
    // moves its elements.
    return table[code];
}

}  // namespace

// Both constructors fill the fixed code tables. newFormat stays false until a Load picks the line
// form.
CDriverDescriptionParser::CDriverDescriptionParser() : CPelmar(), newFormat(false)
{
    InitDataTypeTable();
    InitAccessrightsTable();
}

// Same as the default constructor, with the file name passed on to CPelmar.
CDriverDescriptionParser::CDriverDescriptionParser(std::string& fileName) : CPelmar(fileName), newFormat(false)
{
    InitDataTypeTable();
    InitAccessrightsTable();
}

CDriverDescriptionParser::~CDriverDescriptionParser() {}

void CDriverDescriptionParser::InitDataTypeTable()
{
    // Keys are decimal code texts. "0" and "1" share the unset name, and old-format arguments use
    // "0".
    dataTypeTable["0"] = "Не задан";
    dataTypeTable["1"] = "Не задан";
    dataTypeTable["2"] = "Цел16";
    dataTypeTable["3"] = "Цел32";
    dataTypeTable["4"] = "Вещ32";
    dataTypeTable["8"] = "Строка";
    dataTypeTable["11"] = "Лог";
    dataTypeTable["16"] = "Цел8";
    dataTypeTable["17"] = "Цел8 (без знака)";
    dataTypeTable["18"] = "Цел16 (без знака)";
    dataTypeTable["19"] = "Цел32 (без знака)";
}

void CDriverDescriptionParser::InitAccessrightsTable()
{
    // Access codes 1 to 3; this file never reads the table.
    accessRightsTable["1"] = "Чтение";
    accessRightsTable["2"] = "Запись";
    accessRightsTable["3"] = "Чтение/Запись";
}

int CDriverDescriptionParser::Load()
{
    // CPelmar::Load's result is ignored; the return value is only the number of sections read.
    CPelmar::Load();
    newFormat = true;

    // The spaces are optional here, so "[driver]" gives an empty name. The first matching section
    // in the iteration order of sections wins. If none matches, driverName keeps its previous
    // value.
    static const CRegexpT<char> driverSection("\\[driver[ \\t\\r\\n]{0,}(.*)\\]");
    for (const auto& section : sections) {
        MatchResultT m = driverSection.MatchExact(section.first);
        if (m.IsMatched()) {
            driverName = m.Group(section.first, 1);
            break;
        }
    }

    // The group dictionary's section name is built from driverName, so both loads must follow the
    // search.
    LoadUnitDictionary();
    LoadParamGroupDictionary();
    return static_cast<int>(sections.size());
}

// This is the olddrv.ini form. It loads no dictionaries and leaves newFormat false, so
// GetParamsDescriptions reads lines in the old form.
int CDriverDescriptionParser::Load(std::string& typeUSO, std::string typeProtocol)
{
    newFormat = false;
    CPelmar::Load();

    // At least one space or line break must follow "driver" here, unlike in Load().
    static const CRegexpT<char> driverSection("\\[driver[ \\t\\r\\n]{1,}(.*)\\]");
    for (const auto& section : sections) {
        MatchResultT m = driverSection.MatchExact(section.first);
        if (!m.IsMatched()) continue;
        const KEYS& keys = section.second;
        auto type = keys.find("type_USO");
        auto protocol = keys.find("type_protocol");
        // Sections that lack either key, or have no value for it, are skipped, so front() is never
        // called on an empty list.
        if (type == keys.end() || type->second.empty() || protocol == keys.end() || protocol->second.empty()) continue;
        if (type->second.front() == typeUSO && protocol->second.front() == typeProtocol) {
            driverName = m.Group(section.first, 1);
            break;
        }
    }
    return static_cast<int>(sections.size());
}

void CDriverDescriptionParser::LoadDictionary(std::string section, std::map<std::string, std::string>& dictionary)
{
    auto found = sections.find(section);
    if (found == sections.end()) return;
    for (const auto& key : found->second) {
        const std::string& value = FirstValue(key.second);
        // Only lines with a "Description=" item enter the dictionary. The code is the name item
        // and the text is the first parenthesized text.
        if (value.find("Description=") == std::string::npos) continue;
        dictionary.insert(std::make_pair(ItemName(value), ParenthesizedText(value)));
    }
}

void CDriverDescriptionParser::LoadUnitDictionary()
{
    LoadDictionary("[Unit Dictionary]", unitDictionary);
}

void CDriverDescriptionParser::LoadParamGroupDictionary()
{
    // The section is "[Group <driver>]", so the dictionary depends on the driver found by Load().
    LoadDictionary("[Group " + driverName + "]", paramGroupDictionary);
}

std::string CDriverDescriptionParser::GetDriverDescription()
{
    // The text is taken from the first value of the "Description" key of "[driver <name>]".
    auto section = sections.find("[driver " + driverName + "]");
    if (section == sections.end()) return std::string();
    auto key = section->second.find("Description");
    if (key == section->second.end() || key->second.empty()) return std::string();
    return NormilizeDescription(ParenthesizedText(key->second.front()));
}

// The count is the number of "," between the first "(" and the next ")", plus one, so
// "Read(a,b,c)" gives 3. If either bracket is missing, the count is 0.
int CDriverDescriptionParser::GetParamArgumentCount(std::string& signature)
{
    size_t open = signature.find('(');
    if (open == std::string::npos) return 0;
    size_t close = signature.find(')', open);
    if (close == std::string::npos) return 0;
    int count = 1;
    for (size_t i = open + 1; i < close; ++i)
        if (signature[i] == ',') ++count;
    return count;
}

int CDriverDescriptionParser::SplitKeyWord_Value(std::string& line, std::string& key, std::string& value)
{
    // The lazy first group ends the key at the first "=", so "a=b=c" gives key "a" and value
    // "b=c". A line with no "=" returns -1 and leaves key and value untouched.
    static const CRegexpT<char> keyValue("(.*?)=(.*)");
    MatchResultT m = keyValue.MatchExact(line);
    if (!m.IsMatched()) return -1;
    key = m.Group(line, 1);
    value = m.Group(line, 2);
    return 0;
}

std::string CDriverDescriptionParser::NormilizeDescription(std::string text)
{
    // Every description passes through here and currently comes back unchanged.
    return text;
}

int CDriverDescriptionParser::GetChanelSerialDescription(std::list<PARAM_ARGUMENT>& list)
{
    return GetDriverSettings("ChannelSerial", list);
}

int CDriverDescriptionParser::GetChanelUDPDescription(std::list<PARAM_ARGUMENT>& list)
{
    return GetDriverSettings("ChannelUDP", list);
}

// TCP channels share the settings of UDP channels.
int CDriverDescriptionParser::GetChanelTCPDescription(std::list<PARAM_ARGUMENT>& list)
{
    return GetChanelUDPDescription(list);
}

int CDriverDescriptionParser::GetOptionsChanelDescription(std::list<PARAM_ARGUMENT>& list)
{
    return GetDriverSettings("OptionChannel", list);
}

int CDriverDescriptionParser::GetChanelOptionUSODescription(std::list<PARAM_ARGUMENT>& list)
{
    return GetDriverSettings("OptionUSO", list);
}

// The settings of the driver's section "[<kind> <driver>]"; -1 when it is missing.
int CDriverDescriptionParser::GetDriverSettings(const char* kind, std::list<PARAM_ARGUMENT>& list)
{
    std::string section = std::string("[") + kind + " " + driverName + "]";
    // A missing section gives -1 here, whereas GetSectionDesctiption returns 0 for it.
    if (sections.find(section) == sections.end()) return -1;
    return GetSectionDesctiption(section, list);
}

int CDriverDescriptionParser::GetSectionDesctiption(std::string section, std::list<PARAM_ARGUMENT>& list)
{
    auto found = sections.find(section);
    if (found == sections.end()) return 0;
    // One setting is appended per key, built from that key's first value. Entries already in the
    // list are kept.
    for (const auto& key : found->second) {
        const std::string& value = FirstValue(key.second);
        PARAM_ARGUMENT setting;
        setting.name = ItemName(value);
        setting.description = NormilizeDescription(BracketedItem(value, "Description="));
        // An absent "TypeControl=" leaves typeControl as PARAM_ARGUMENT constructs it.
        PlainItem(value, "TypeControl=", setting.typeControl);
        setting.defaultValue = BracketedItem(value, "DefaultValue=");
        setting.data = BracketedItem(value, "Data=");
        list.push_back(setting);
    }
    return 0;
}

int CDriverDescriptionParser::GetArgumentsDescription(std::string& section, std::list<PARAM_ARGUMENT>& list)
{
    auto found = sections.find(section);
    if (found == sections.end()) return -1;
    for (const auto& key : found->second) {
        const std::string& value = FirstValue(key.second);
        PARAM_ARGUMENT argument;
        argument.name = ItemName(value);
        // An unknown type code gets an empty name, and that code is added to dataTypeTable. A
        // missing item sets typeCode to kNoCode and leaves typeName as constructed.
        if (PlainItem(value, "Type=", argument.typeCode))
            argument.typeName = LookUpCode(dataTypeTable, argument.typeCode);
        else
            argument.typeCode = kNoCode;
        PlainItem(value, "TypeControl=", argument.typeControl);
        argument.description = NormilizeDescription(BracketedItem(value, "Description="));
        argument.defaultValue = BracketedItem(value, "DefaultValue=");
        argument.data = BracketedItem(value, "Data=");
        list.push_back(argument);
    }
    return 0;
}

int CDriverDescriptionParser::GetParamsDescriptions(
    std::string kind, std::map<std::pair<std::string, short>, PARAM_DESCRIPTION>& descriptions)
{
    auto found = sections.find("[" + kind + " " + driverName + "]");
    if (found == sections.end()) return -1;
    // Any kind other than "Attach" gets the second group name.
    const std::string defaultGroup = (kind == "Attach") ? kAttachGroup : kTrendGroup;

    for (const auto& key : found->second) {
        const std::string& value = FirstValue(key.second);
        PARAM_DESCRIPTION d;
        int count = 0;

        if (newFormat) {
            // The signature is everything before ",Description", or the whole value if that text
            // is absent. The name is the signature up to its "(".
            size_t items = value.find(",Description");
            d.signature = value.substr(0, items);
            d.name = d.signature.substr(0, d.signature.find('('));
            if (items != std::string::npos) {
                size_t keyword = value.find("Description=", items);
                if (keyword != std::string::npos)
                    d.description = NormilizeDescription(BracketedFrom(value, keyword + sizeof("Description=") - 1));
            }
            // Unit codes resolve through the dictionary read from "[Unit Dictionary]".
            if (PlainItem(value, "Unit=", d.unitCode))
                d.unitName = LookUpCode(unitDictionary, d.unitCode);
            else
                d.unitCode = kNoCode;
            if (PlainItem(value, "Type=", d.typeCode))
                d.typeName = LookUpCode(dataTypeTable, d.typeCode);
            else
                d.typeCode = kNoCode;
            if (PlainItem(value, "Group=", d.groupCode)) {
                d.groupName = LookUpCode(paramGroupDictionary, d.groupCode);
            } else {
                // A missing group is marked by the text "-1", not by kNoCode as type and unit are.
                d.groupCode = "-1";
                d.groupName = defaultGroup;
            }
            // Arguments come from a section named after the key, for example "[Attach Drv P1]". If
            // that section is missing, its -1 is ignored and the arguments stay empty, so count is
            // 0.
            std::string argumentSection = "[" + kind + " " + driverName + " " + key.first + "]";
            GetArgumentsDescription(argumentSection, d.arguments);
            count = static_cast<int>(d.arguments.size());
        } else {
            // In the old form the whole value is the signature. Arguments are made up from the
            // signature's argument count: unset type, numbered description and an "EDIT" control.
            d.signature = value;
            d.name = value.substr(0, value.find('('));
            d.groupCode = "-1";
            d.groupName = defaultGroup;
            count = GetParamArgumentCount(d.signature);
            const std::string& unset = LookUpCode(dataTypeTable, "0");
            for (int j = 1; j <= count; ++j) {
                PARAM_ARGUMENT argument;
                argument.typeCode = "0";
                argument.typeName = unset;
                argument.description = "Аргумент " + std::to_string(j);
                argument.typeControl = "EDIT";
                d.arguments.push_back(argument);
            }
        }

        // The map key is the name plus the argument count, so names with different counts coexist.
        // For a repeated name and count, insert keeps the first description.
        descriptions.insert(std::make_pair(std::make_pair(d.name, static_cast<short>(count)), d));
    }
    // Returns 0 even when the section has no keys.
    return 0;
}

}  // namespace Pelmar
