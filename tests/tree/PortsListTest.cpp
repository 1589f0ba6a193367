// The serial device search: the order and lines that find and sed give.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <list>
#include <string>

#include "COMPortsList.h"
#include "KordalNumbers.h"
#include "TreeWorkDir.h"

namespace {

// What the shell pipeline yields for dir, read the same way (127-character
// reads, last character dropped, number behind "ttyS").
std::list<int> FromFind(const std::string& dir)
{
    std::string command = "find '" + dir + "' -name 'ttyS[0-9]*' | sed -r 's#^" + dir + "/##'";
    std::list<int> ports;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return ports;
    char line[128];
    while (std::fgets(line, sizeof line, pipe)) {
        size_t len = std::strlen(line);
        if (len) line[len - 1] = '\0';
        ports.push_back(len > 4 ? static_cast<int>(StrToLong32(line + 4, nullptr, 10)) : 0);
    }
    pclose(pipe);
    return ports;
}

}  // namespace

TEST(TreePortsList, SameOrderAndNumbersAsFind)
{
    std::string dev = tree_test::FreshDir("ports-dev");
    for (const char* name :
         {"ttyS1", "ttyS0", "ttyS10", "ttyS", "ttySx", "xttyS4", "ttyS2x", "ttyS-3", "ttyS99999999999"})
        tree_test::WriteFile(dev + "/" + name, "");
    std::filesystem::create_directories(dev + "/usb");
    tree_test::WriteFile(dev + "/usb/ttyS3", "");
    // A matching directory is listed and searched too.
    std::filesystem::create_directories(dev + "/ttyS7");
    tree_test::WriteFile(dev + "/ttyS7/ttyS8", "");
    // A path of more than 127 characters arrives in two reads.
    std::string longDir(126, 'a');
    std::filesystem::create_directories(dev + "/" + longDir);
    tree_test::WriteFile(dev + "/" + longDir + "/ttyS9", "");
    // Links are listed, never followed.
    std::filesystem::create_directories(dev + "/real");
    tree_test::WriteFile(dev + "/real/ttyS5", "");
    symlink("real", (dev + "/ttyS6").c_str());
    symlink("real", (dev + "/linkdir").c_str());

    std::list<int> expected = FromFind(dev);
    ASSERT_EQ(expected.size(), 12u);
    COMPortsList list(dev);
    EXPECT_EQ(list.GetPorts(), expected);
    // A second search appends the same numbers again.
    list.GetPorts();
    std::list<int> twice = expected;
    twice.insert(twice.end(), expected.begin(), expected.end());
    EXPECT_EQ(list.ports, twice);
}

TEST(TreePortsList, NothingFound)
{
    std::string dev = tree_test::FreshDir("ports-empty");
    tree_test::WriteFile(dev + "/tty0", "");
    EXPECT_TRUE(COMPortsList(dev).GetPorts().empty());
    EXPECT_TRUE(COMPortsList(dev + "/missing").GetPorts().empty());
}

// The search does not depend on the working directory: files there that look
// like ports change nothing.
TEST(TreePortsList, WorkingDirectoryDoesNotMatter)
{
    std::string dev = tree_test::FreshDir("ports-cwd-dev");
    tree_test::WriteFile(dev + "/ttyS0", "");
    tree_test::WriteFile(dev + "/ttyS1", "");
    std::string cwd = tree_test::FreshDir("ports-cwd");
    tree_test::WriteFile(cwd + "/ttyS5", "");
    std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(cwd);
    std::list<int> ports = COMPortsList(dev).GetPorts();
    std::filesystem::current_path(before);
    EXPECT_EQ(ports, FromFind(dev));
    EXPECT_EQ(ports.size(), 2u);
}
