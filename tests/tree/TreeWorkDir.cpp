/*
 * Per-test scratch space: FreshDir gives each test its own emptied directory below TREE_WORK_DIR,
 * and WriteFile fills files there.
 */
#include "TreeWorkDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tree_test {

std::string FreshDir(const std::string& name)
{
    // Tests run in parallel: each has a directory of its own.
    std::string test = "none";
    // Outside a running test the directory falls under "none".
    if (const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info())
        test = std::string(info->test_suite_name()) + "." + info->name();
    std::filesystem::path dir = std::filesystem::path(TREE_WORK_DIR) / test / name;
    // Old contents are removed so that stale files never count.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    // Binary mode writes the bytes unchanged; the temporary stream closes the file at the end of
    // the statement.
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace tree_test
