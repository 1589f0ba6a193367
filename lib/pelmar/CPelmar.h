#pragma once
// The INI file model: sections (names with brackets) of keys with value lists,
// loaded from and saved to one CP866 file.
#include <list>
#include <map>
#include <string>
#include <vector>

#include "IniLookup.h"

namespace Pelmar {

// The code page of every INI file on disk.
inline constexpr char CP866[] = "cp866";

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
