/*
 * Compares a test's output text with a stored golden file below testDir/golden, or rewrites that
 * file when KORDAL_UPDATE_GOLDEN is 1. On a mismatch the failure message gives the first differing
 * byte, its line number in the golden file, both sizes and the whole line around that byte in each
 * text.
 */
#include "Sandbox.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace kordal_test {

namespace {

std::string Line(const std::string& text, size_t pos)
{
    // Returns the line holding byte pos: for "ab\ncd" and pos 3 the newline before is at 2, so the
    // line starts at 3 and runs to the end, giving "cd"; pos 0 always starts at 0.
    size_t begin = text.rfind('\n', pos == 0 ? 0 : pos - 1);
    begin = (begin == std::string::npos || pos == 0) ? 0 : begin + 1;
    size_t end = text.find('\n', pos);
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

}  // namespace

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as empty, just like an empty file, which is why
    // MatchesGolden checks for the file on its own.
    if (!in) return "";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

::testing::AssertionResult MatchesGolden(const std::string& name, const std::string& text, const std::string& testDir)
{
    if (testDir.empty()) return ::testing::AssertionFailure() << "MatchesGolden: no test directory given";
    std::filesystem::path path = std::filesystem::path(testDir) / "golden" / name;
    const char* update = std::getenv("KORDAL_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) return ::testing::AssertionFailure() << "cannot write golden file " << path;
        return ::testing::AssertionSuccess() << "golden file " << path << " written";
    }
    std::ifstream probe(path, std::ios::binary);
    if (!probe)
        return ::testing::AssertionFailure()
               << "golden file " << path << " is missing (run with KORDAL_UPDATE_GOLDEN=1 to write it)";
    std::string expected = ReadFile(path.string());
    if (expected == text) return ::testing::AssertionSuccess();
    size_t pos = 0;
    while (pos < expected.size() && pos < text.size() && expected[pos] == text[pos]) ++pos;
    size_t line = 1;
    for (size_t i = 0; i < pos; ++i) line += expected[i] == '\n';
    return ::testing::AssertionFailure() << "differs from golden file " << path << " at byte " << pos << " (line "
                                         << line << "; sizes " << expected.size() << " expected, " << text.size()
                                         << " actual)\n"
                                         << "  expected line: " << Line(expected, pos) << "\n"
                                         << "  actual line:   " << Line(text, pos) << "\n"
                                         << "(KORDAL_UPDATE_GOLDEN=1 rewrites the golden file)";
}

}  // namespace kordal_test
