#pragma once
// The description of one driver: its per-driver description file, or its
// section of olddrv.ini.
#include <list>
#include <map>
#include <string>
#include <utility>

#include "CPelmar.h"
#include "ParamTypes.h"

namespace Pelmar {

class CDriverDescriptionParser : public CPelmar {
public:
    CDriverDescriptionParser();
    explicit CDriverDescriptionParser(std::string& fileName);
    virtual ~CDriverDescriptionParser();

    int Load();
    int Load(std::string& typeUSO, std::string typeProtocol);

    std::string GetDriverDescription();
    int GetParamArgumentCount(std::string& signature);
    int SplitKeyWord_Value(std::string& line, std::string& key, std::string& value);
    std::string NormilizeDescription(std::string text);

    int GetChanelSerialDescription(std::list<PARAM_ARGUMENT>& list);
    int GetChanelUDPDescription(std::list<PARAM_ARGUMENT>& list);
    int GetChanelTCPDescription(std::list<PARAM_ARGUMENT>& list);
    int GetOptionsChanelDescription(std::list<PARAM_ARGUMENT>& list);
    int GetChanelOptionUSODescription(std::list<PARAM_ARGUMENT>& list);
    int GetSectionDesctiption(std::string section, std::list<PARAM_ARGUMENT>& list);
    int GetArgumentsDescription(std::string& section, std::list<PARAM_ARGUMENT>& list);

    int GetParamsDescriptions(std::string kind,
                              std::map<std::pair<std::string, short>, PARAM_DESCRIPTION>& descriptions);

protected:
    // Fills dictionary from the dictionary lines of section; the first line of a code wins.
    void LoadDictionary(std::string section, std::map<std::string, std::string>& dictionary);
    void LoadUnitDictionary();
    void LoadParamGroupDictionary();
    void InitDataTypeTable();
    void InitAccessrightsTable();
    int GetDriverSettings(const char* kind, std::list<PARAM_ARGUMENT>& list);

    std::string driverName;                                   // the driver the last Load found; empty before
    bool newFormat;                                           // true after Load(): per-driver file line forms
    std::map<std::string, std::string> dataTypeTable;         // data-type code -> type name
    std::map<std::string, std::string> accessRightsTable;     // access code -> text
    std::map<std::string, std::string> unitDictionary;        // unit code -> text
    std::map<std::string, std::string> paramGroupDictionary;  // group code -> text
};

}  // namespace Pelmar
