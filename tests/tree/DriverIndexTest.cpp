// The driver index: what it reads from the description files and which
// per-driver links it makes.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CDriversDescriptionParser.h"
#include "CEncodingConverter.h"
#include "TreeWorkDir.h"

namespace {

std::string Cp866(const std::string& utf8)
{
    CEncodingConverter converter;
    converter.Init("cp866");
    return converter.From_UTF8(utf8.c_str());
}

std::string LinkTarget(const std::string& path)
{
    std::error_code ec;
    std::filesystem::path target = std::filesystem::read_symlink(path, ec);
    return ec ? std::string("(no link)") : target.string();
}

// Names of the directory in the order the directory lists them.
std::vector<std::string> DirectoryOrder(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

typedef std::pair<std::string, std::string> Pair;

}  // namespace

TEST(TreeDriverIndex, ReadsDriverSectionsAndMakesLinks)
{
    std::string dir = tree_test::FreshDir("index-basic");
    tree_test::WriteFile(dir + "/modbus.ini",
                         Cp866("; описание\r\n[Unit Dictionary]\r\ntype_USO=Wrong\r\n[driver modbus]\r\n"
                               "type_USO=MB\r\ntype_protocol=RTU\r\nDescription=(Счётчик [v2])\r\n"
                               "[OptionUSO modbus]\r\ntype_protocol=Wrong\r\n"));
    CDriversDescriptionParser index(dir);
    EXPECT_EQ(index.GetDescription("MB", "RTU"), "(Счётчик [v2])");
    EXPECT_EQ(index.GetDescription("MB", "rtu"), "");
    EXPECT_EQ(index.descriptions.size(), 1u);
    EXPECT_EQ(LinkTarget(dir + "/MBRTU"), dir + "/modbus.ini");
}

// Each case is one description file's text (UTF-8, stored in CP866) and the
// entry it must give.
TEST(TreeDriverIndex, LineRules)
{
    struct Case {
        const char* name;
        const char* text;
        Pair pair;
        const char* description;
    } cases[] = {
        {"key ending in type_USO=", "[driver a]\nold_type_USO=A\ntype_protocol=B\n", {"A", "B"}, ""},
        {"values kept as they stand",
         "x [driver y\ntype_USO= A \"q\"\ntype_protocol=B;c\nDescription=(d) ; n\n",
         {" A \"q\"", "B;c"},
         "(d) ; n"},
        {"later line replaces", "[driver a]\ntype_USO=A\ntype_USO=C\ntype_protocol=B\n", {"C", "B"}, ""},
        {"empty lines pass, bracket ends", "[driver a]\n\ntype_USO=A\n[next]\ntype_protocol=B\n", {"A", ""}, ""},
        {"type_USO= is tested first", "[driver a]\ntype_protocol=P type_USO=U\n", {"U", ""}, ""},
        {"last line without line feed", "[driver a]\ntype_USO=A\ntype_protocol=B", {"A", "B"}, ""},
    };
    for (const Case& c : cases) {
        std::string dir = tree_test::FreshDir("index-rules");
        tree_test::WriteFile(dir + "/d.ini", Cp866(c.text));
        CDriversDescriptionParser index(dir);
        ASSERT_EQ(index.descriptions.size(), 1u) << c.name;
        EXPECT_EQ(index.descriptions.begin()->first, c.pair) << c.name;
        EXPECT_EQ(index.descriptions.begin()->second, c.description) << c.name;
    }
}

// Which entries of the directory are read.
TEST(TreeDriverIndex, FileSelection)
{
    std::string dir = tree_test::FreshDir("index-names");
    const std::string body = "[driver x]\ntype_USO=";
    tree_test::WriteFile(dir + "/.hidden.ini", body + "H\ntype_protocol=1\n");
    tree_test::WriteFile(dir + "/notes.txt", body + "N\ntype_protocol=1\n");
    tree_test::WriteFile(dir + "/old.ini.bak", body + "B\ntype_protocol=1\n");
    tree_test::WriteFile(dir + "/nodriver.ini", "[other]\ntype_USO=Z\n");
    CDriversDescriptionParser index(dir);
    EXPECT_EQ(index.descriptions.count(Pair("B", "1")), 1u);
    EXPECT_EQ(index.descriptions.count(Pair("H", "1")), 0u);
    EXPECT_EQ(index.descriptions.count(Pair("N", "1")), 0u);
    // A file without a driver section gives the empty pair and no link.
    EXPECT_EQ(index.descriptions.count(Pair("", "")), 1u);
    EXPECT_EQ(index.descriptions.size(), 2u);
    EXPECT_EQ(LinkTarget(dir + "/B1"), dir + "/old.ini.bak");
    EXPECT_EQ(LinkTarget(dir + "/H1"), "(no link)");
}

// The first file in directory order keeps the pair and makes the link; an
// existing name that resolves is left alone; (AB, C) and (A, BC) share the
// name ABC.
TEST(TreeDriverIndex, FirstFileWinsAndLinksStay)
{
    std::string dir = tree_test::FreshDir("index-first");
    tree_test::WriteFile(dir + "/one.ini", "[driver a]\ntype_USO=AB\ntype_protocol=C\nDescription=(one)\n");
    tree_test::WriteFile(dir + "/two.ini", "[driver a]\ntype_USO=A\ntype_protocol=BC\nDescription=(two)\n");
    tree_test::WriteFile(dir + "/three.ini", "[driver a]\ntype_USO=AB\ntype_protocol=C\nDescription=(three)\n");
    tree_test::WriteFile(dir + "/four.ini", "[driver a]\ntype_USO=K\ntype_protocol=L\n");
    tree_test::WriteFile(dir + "/kept.txt", "");
    symlink((dir + "/kept.txt").c_str(), (dir + "/KL").c_str());

    std::string first;
    for (const std::string& name : DirectoryOrder(dir))
        if (first.empty() && name != "two.ini" && name.find(".ini") != std::string::npos && name != "four.ini")
            first = name;
    std::string firstABC;
    for (const std::string& name : DirectoryOrder(dir))
        if (firstABC.empty() && (name == "one.ini" || name == "two.ini" || name == "three.ini")) firstABC = name;

    CDriversDescriptionParser index(dir);
    EXPECT_EQ(index.GetDescription("AB", "C"), "(" + first.substr(0, first.size() - 4) + ")");
    EXPECT_EQ(index.GetDescription("A", "BC"), "(two)");
    EXPECT_EQ(LinkTarget(dir + "/ABC"), dir + "/" + firstABC);
    EXPECT_EQ(LinkTarget(dir + "/KL"), dir + "/kept.txt");

    // A second scan finds the same and changes no link.
    CDriversDescriptionParser again(dir);
    EXPECT_EQ(again.descriptions, index.descriptions);
    EXPECT_EQ(LinkTarget(dir + "/ABC"), dir + "/" + firstABC);
}

// Driver names that would leave the directory make no link; entries that are
// not regular files neither block nor break the scan.
TEST(TreeDriverIndex, UnsafeNamesAndEntries)
{
    std::string dir = tree_test::FreshDir("index-unsafe");
    std::string outside = tree_test::FreshDir("index-unsafe-outside");
    tree_test::WriteFile(dir + "/evil.ini", "[driver a]\ntype_USO=../../index-unsafe-outside/x\ntype_protocol=y\n");
    tree_test::WriteFile(dir + "/slash.ini", "[driver a]\ntype_USO=a/b\ntype_protocol=c\n");
    ASSERT_EQ(mkfifo((dir + "/pipe.ini").c_str(), 0644), 0);
    std::filesystem::create_directories(dir + "/sub.ini");
    symlink("/nonexistent/file.ini", (dir + "/dangling.ini").c_str());
    tree_test::WriteFile(dir + "/long.ini",
                         "[driver a]\ntype_USO=L\n" + std::string(4096, 'x') + "\ntype_protocol=never\n");
    tree_test::WriteFile(dir + "/edge.ini",
                         "[driver a]\ntype_USO=E\n" + std::string(4095, 'x') + "\ntype_protocol=F\n");

    CDriversDescriptionParser index(dir);
    EXPECT_EQ(index.descriptions.count(Pair("../../index-unsafe-outside/x", "y")), 1u);
    EXPECT_EQ(index.descriptions.count(Pair("a/b", "c")), 1u);
    EXPECT_TRUE(std::filesystem::is_empty(outside));
    EXPECT_FALSE(std::filesystem::exists(dir + "/a"));
    // The long line ends the reading of its file.
    EXPECT_EQ(index.descriptions.count(Pair("L", "")), 1u);
    EXPECT_EQ(index.descriptions.count(Pair("E", "F")), 1u);
    // The pipe and the directory read as files without lines.
    EXPECT_EQ(index.descriptions.count(Pair("", "")), 1u);
    EXPECT_EQ(index.descriptions.size(), 5u);
}

TEST(TreeDriverIndex, MissingDirectory)
{
    CDriversDescriptionParser index(tree_test::FreshDir("index-missing") + "/none");
    EXPECT_TRUE(index.descriptions.empty());
    EXPECT_EQ(index.GetDescription("", ""), "");
}

// A link whose file was renamed is pointed at the file that now names the
// driver; a link that resolves stays, even to another file; nothing is left
// behind under a temporary name.
TEST(TreeDriverIndex, RepointsDanglingLinksOnly)
{
    std::string dir = tree_test::FreshDir("index-repair");
    tree_test::WriteFile(dir + "/modbus_v2.ini", "[driver a]\ntype_USO=MB\ntype_protocol=RTU\n");
    tree_test::WriteFile(dir + "/iec.ini", "[driver a]\ntype_USO=IEC\ntype_protocol=104\n");
    tree_test::WriteFile(dir + "/iec_old.txt", "kept\n");
    tree_test::WriteFile(dir + "/plain.ini", "[driver a]\ntype_USO=PL\ntype_protocol=N\n");
    tree_test::WriteFile(dir + "/PLN", "a file, not a link\n");
    tree_test::WriteFile(dir + "/loop.ini", "[driver a]\ntype_USO=LO\ntype_protocol=OP\n");
    ASSERT_EQ(0, symlink((dir + "/modbus_v1.ini").c_str(), (dir + "/MBRTU").c_str()));
    ASSERT_EQ(0, symlink((dir + "/iec_old.txt").c_str(), (dir + "/IEC104").c_str()));
    ASSERT_EQ(0, symlink("LOOP", (dir + "/LOOP").c_str()));

    CDriversDescriptionParser index(dir);
    EXPECT_EQ(LinkTarget(dir + "/MBRTU"), dir + "/modbus_v2.ini");
    EXPECT_EQ(LinkTarget(dir + "/IEC104"), dir + "/iec_old.txt");
    EXPECT_EQ(LinkTarget(dir + "/PLN"), "(no link)");
    EXPECT_EQ(ReadText(dir + "/PLN"), "a file, not a link\n");
    EXPECT_EQ(LinkTarget(dir + "/LOOP"), dir + "/loop.ini");

    std::vector<std::string> names = DirectoryOrder(dir);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "IEC104", "LOOP", "MBRTU", "PLN", "iec.ini", "iec_old.txt",
                                               "loop.ini", "modbus_v2.ini", "plain.ini"}));
}
