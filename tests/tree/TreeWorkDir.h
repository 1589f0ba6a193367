#pragma once
// A fresh directory below the build tree for one test.
#include <string>

namespace tree_test {

// Removes and recreates TREE_WORK_DIR/<current test>/<name>; returns its path.
std::string FreshDir(const std::string& name);
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace tree_test
