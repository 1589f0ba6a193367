#pragma once
// Interface description parser: kept for the library's interface; does nothing.
#include <map>
#include <string>

#include "CPelmar.h"

namespace Pelmar {

class CIfaceDescriptionParser : public CPelmar {
public:
    CIfaceDescriptionParser();
    explicit CIfaceDescriptionParser(std::string& fileName);
    virtual ~CIfaceDescriptionParser();

    int Load();
    int GetDriverParamDescription(std::string name, std::string param, std::map<std::string, std::string>& out);
    int GetDriverParamDescription(std::string name, int param, std::map<std::string, std::string>& out);
};

}  // namespace Pelmar
