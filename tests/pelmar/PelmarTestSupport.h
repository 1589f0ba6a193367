#pragma once
// Small helpers of the configuration library's tests: code-page conversion
// through the C library (independent of the converter under test), files in
// a scratch directory below the build tree, and child processes.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace pelmar_test {

std::string ToCp866(const std::string& utf8);
std::string FromCp866(const std::string& cp866);

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
// Names in a directory, "." and ".." left out, sorted.
std::vector<std::string> ListDir(const std::string& dir);
// A text file of the test's own source directory.
std::string Fixture(const std::string& relativePath);

// text equals the golden file golden/<name>; KORDAL_UPDATE_GOLDEN=1 writes it instead.
::testing::AssertionResult MatchesGolden(const std::string& name, const std::string& text);

// A fresh directory below the build tree, removed with its content at the end.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Runs body in a forked child; the child's exit status (body's result), or
// -1 when it did not exit normally.
int RunInChild(const std::function<int()>& body);
// False where a forked child cannot run (some user-mode emulators, a
// process limit).
bool ForkWorks();

}  // namespace pelmar_test
