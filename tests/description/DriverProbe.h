#pragma once
// The parser with read access to the driver it picked, for the tests.
#include <string>

#include "CDriverDescriptionParser.h"

namespace description_test {

class DriverProbe : public Pelmar::CDriverDescriptionParser {
public:
    explicit DriverProbe(std::string path) : Pelmar::CDriverDescriptionParser(path) {}
    const std::string& Driver() const { return driverName; }
    bool NewFormat() const { return newFormat; }
};

}  // namespace description_test
