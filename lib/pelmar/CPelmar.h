#pragma once
// The INI file model: sections (names with brackets) of keys with value lists,
// loaded from and saved to one CP866 file.
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "IniLookup.h"

namespace Pelmar {

// The code page of every INI file on disk.
inline constexpr char CP866[] = "cp866";

// What Load makes of one line of a file, in UTF-8 without its line feed:
// the line ends at its first NUL byte or carriage return, and a ":" starts a
// comment, which takes the blanks and tabs before it along. What is left is
// a section head ("[" to "]", two characters at least, the name with its
// brackets), a key line (the key before the first "=", not empty, and the
// value after it) or nothing. The views point into line.
struct IniLine {
    enum Kind { NOTHING, SECTION, KEY };
    Kind kind = NOTHING;
    std::string_view name;   // the section's name, or the key
    std::string_view value;  // a key line's value
};
IniLine ReadIniLine(std::string_view line);

class CPelmar {
public:
    CPelmar();
    explicit CPelmar(std::string fileName);
    virtual ~CPelmar();

    int Load();
    int Save();
    // The file that Load reads and Save writes.
    const std::string& FileName() const { return fileName; }

    int GetValue(std::string section, std::string key, std::string& value);
    int GetValue(std::string section, std::string key, std::list<std::string>& values);
    int SetValue(std::string section, std::string key, std::string value);
    int RemoveValue(std::string section, std::string key);
    int GetSectionData(std::string section, std::map<std::string, std::list<std::string>>& data);
    int GetSectionData(std::string section, std::map<std::string, std::string>& data);
    int SetSectionData(std::string section, std::map<std::string, std::list<std::string>>& data);

    // kordal.ini values with a prefix, argument lists and activators.
    int SetValueKorDalIni(std::string section, std::string key, std::string prefix, std::string value);
    int GetValueKorDalIni(std::string section, std::string key, std::string prefix, std::string& value);
    int RemoveValueKorDalIni(std::string section, std::string key, std::string prefix);
    int GetArgumentValuesKorDalIni(const std::string& text, std::vector<std::string>& values);
    int GetActivatorsKorDalIni(const std::string& text, std::string& sch, std::string& per, std::string& dep,
                               std::string& var);
    void ClearModules();

    SECTIONS sections;

protected:
    std::string fileName;
};

}  // namespace Pelmar

// Next free numbers in /plx/settings/kordal.ini, as decimal text.
std::string GetUniqueSectionNumberKorDal();
std::string GetUniquePortNumberKorDal();
std::string GetUniqueUSONumberKorDal(std::string section);
