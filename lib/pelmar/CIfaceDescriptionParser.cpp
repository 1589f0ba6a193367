// Interface description parser: a placeholder kept for the library's interface.
#include "CIfaceDescriptionParser.h"

namespace Pelmar {

CIfaceDescriptionParser::CIfaceDescriptionParser() : CPelmar() {}

// The file name is not used: the model stays without a file.
CIfaceDescriptionParser::CIfaceDescriptionParser(std::string& /*fileName*/) : CPelmar() {}

CIfaceDescriptionParser::~CIfaceDescriptionParser() {}

int CIfaceDescriptionParser::Load()
{
    return 0;
}

int CIfaceDescriptionParser::GetDriverParamDescription(std::string /*name*/, std::string /*param*/,
                                                       std::map<std::string, std::string>& /*out*/)
{
    return 0;
}

int CIfaceDescriptionParser::GetDriverParamDescription(std::string /*name*/, int /*param*/,
                                                       std::map<std::string, std::string>& /*out*/)
{
    return 0;
}

}  // namespace Pelmar
