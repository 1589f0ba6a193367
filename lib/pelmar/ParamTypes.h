/*
 * Plain records that describe a parameter and its arguments; a PARAM_DESCRIPTION holds its
 * arguments in a list by value, so the defaulted copy and assignment copy the whole argument list
 * along with the text fields.
 */
#pragma once
#include <list>
#include <string>

namespace Pelmar {

// One described setting or argument.
struct PARAM_ARGUMENT {
    std::string typeCode;
    std::string typeName;
    std::string description;
    std::string defaultValue;
    std::string typeControl;
    std::string data;
    std::string name;
};

// One described parameter with its arguments.
struct PARAM_DESCRIPTION {
    PARAM_DESCRIPTION();
    PARAM_DESCRIPTION(const PARAM_DESCRIPTION& other);
    ~PARAM_DESCRIPTION();
    PARAM_DESCRIPTION& operator=(const PARAM_DESCRIPTION& other) = default;

    std::string signature;
    std::string name;
    std::string description;
    std::string unitCode;
    std::string unitName;
    std::string typeCode;
    std::string typeName;
    std::string reserved1;
    std::string reserved2;
    std::string groupCode;
    std::string groupName;
    std::list<PARAM_ARGUMENT> arguments;
};

}  // namespace Pelmar
