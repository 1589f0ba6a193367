#pragma once
// Description files for the tests: UTF-8 text written as CP866 into a
// directory of the test's own below the build tree.
#include <string>

namespace description_test {

// The directory of the running test (created on first use).
std::string WorkDir();

// Writes text (UTF-8) as CP866 to WorkDir()/name; returns the path.
std::string WriteCp866(const std::string& name, const std::string& utf8);

// Copies fixtures/<name> (UTF-8) as CP866 into WorkDir(); returns the path.
std::string Fixture(const std::string& name);

}  // namespace description_test
