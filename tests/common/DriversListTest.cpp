// The driver catalogue, built from services.ini, the drivers' description
// files and olddrv.ini in a scratch directory.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "DriversList.h"
#include "ScratchDir.h"

using Catalogue = std::map<std::string, std::string>;

namespace {

// Each test gets a scratch directory holding services.ini, olddrv.ini and a drivers directory;
// files points LoadDriversList at those three places.
class ChanelDriversList : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = MakeScratchDir("chanel-drivers");
        // An empty root means no scratch directory was made, and the test stops here.
        ASSERT_FALSE(root.empty());
        files.servicesIni = root + "/services.ini";
        files.oldDriversIni = root + "/olddrv.ini";
        files.driversDir = root + "/drivers";
        // The drivers directory must exist before Description writes into it.
        mkdir(files.driversDir.c_str(), 0755);
    }
    void TearDown() override
    {
        // The error_code overload keeps a failed removal from throwing during TearDown.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // ASCII texts read the same in CP866 and UTF-8.
    void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    void Services(const std::string& text) { Write(files.servicesIni, text); }
    void OldDrivers(const std::string& text) { Write(files.oldDriversIni, text); }
    void Description(const std::string& processName, const std::string& text)
    {
        // The file is drivers/<processName>.ini, named after a service's processname.
        Write(files.driversDir + "/" + processName + ".ini", text);
    }
    Catalogue Load()
    {
        Catalogue catalogue;
        Kordal::LoadDriversList(catalogue, files);
        return catalogue;
    }

    std::string root;
    Kordal::DriverFiles files;
};

TEST_F(ChanelDriversList, NamesDriversFromTheirOwnFileOrFromOlddrvIni)
{
    Services(
        "[a]\ncategory=drivers\nprocessname=mb\n"
        "[b]\ncategory=drivers\nprocessname=old1\n"
        "[c]\ncategory=drivers\nprocessname=old2\n"
        "[d]\ncategory=web\nprocessname=mb2\n");
    Description("mb", "[driver mb]\ntype_USO=Modbus\ntype_protocol=RTU\nDescription=(Modbus RTU)\n");
    Description("mb2", "[driver mb2]\ntype_USO=X\ntype_protocol=Y\nDescription=(not a driver service)\n");
    OldDrivers(
        "[driver old1]\ntype_USO=Same\ntype_protocol=Same\n"
        "[driver old2]\ntype_USO=Dev\ntype_protocol=Proto\n");
    // Each key is "type_USO;type_protocol". A description file's Description gives the name
    // without its parentheses. From olddrv.ini the name is "Dev(Proto)", or a single "Same" when
    // both texts are equal. Service d is in category web, so mb2 adds nothing.
    Catalogue expected = {{"Modbus;RTU", "Modbus RTU"}, {"Same;Same", "Same"}, {"Dev;Proto", "Dev(Proto)"}};
    EXPECT_EQ(expected, Load());
}

TEST_F(ChanelDriversList, FallsBackToOlddrvIniOnlyWhenTheFileYieldsNoSection)
{
    Services(
        "[1]\ncategory=drivers\nprocessname=missing\n"
        "[2]\ncategory=drivers\nprocessname=empty\n"
        "[3]\ncategory=drivers\nprocessname=other\n"
        "[4]\ncategory=drivers\nprocessname=halfdone\n");
    Description("empty", "; nothing but a comment line\n\n");
    Description("other", "[driver someoneelse]\ntype_USO=O\ntype_protocol=O\n");
    Description("halfdone", "[driver halfdone]\ntype_USO=H\n");
    OldDrivers(
        "[driver missing]\ntype_USO=M\ntype_protocol=1\n"
        "[driver empty]\ntype_USO=E\ntype_protocol=2\n"
        "[driver other]\ntype_USO=NotUsed\ntype_protocol=3\n"
        "[driver halfdone]\ntype_USO=NotUsed\ntype_protocol=4\n");
    // A missing file or one with no section falls back to olddrv.ini. A file holding any section
    // blocks the fallback, even when its own section is missing ("other") or lacks type_protocol
    // ("halfdone"), and those services give no entry.
    Catalogue expected = {{"M;1", "M(1)"}, {"E;2", "E(2)"}};
    EXPECT_EQ(expected, Load());
}

TEST_F(ChanelDriversList, TakesOnlyExactDriverCategoriesAndFirstValues)
{
    Services(
        "[1]\ncategory=Drivers\nprocessname=a\n"
        "[2]\ncategory= drivers\nprocessname=a\n"
        "[3]\ncategory=drivers \nprocessname=a\n"
        "[4]\nprocessname=a\n"
        "[5]\ncategory=drivers\ncategory=other\nprocessname=b\nprocessname=a\n");
    Description("a", "[driver a]\ntype_USO=A\ntype_protocol=A\nDescription=(A)\n");
    Description("b",
                "[driver b]\ntype_USO=B1\ntype_USO=B2\ntype_protocol=P\nDescription=(B one)\n"
                "Description=(B two)\n");
    // Category must be exactly "drivers": case and blanks at either end matter, and a missing
    // category is not taken. Only the first of repeated keys counts, so service 5 reads b.ini and
    // takes "B1" and "B one".
    Catalogue expected = {{"B1;P", "B one"}};
    EXPECT_EQ(expected, Load());
}

TEST_F(ChanelDriversList, NamesFromTheFilesFirstDriverSectionAndKeysFromItsOwn)
{
    Services(
        "[1]\ncategory=drivers\nprocessname=zz\n"
        "[2]\ncategory=drivers\nprocessname=plain\n");
    // "[driver aa]" sorts before "[driver zz]": the name comes from it.
    Description("zz",
                "[driver zz]\ntype_USO=Z\ntype_protocol=Z\nDescription=(zz name)\n"
                "[driver aa]\ntype_USO=A\ntype_protocol=A\nDescription=(aa name)\n");
    Description("plain", "[driver plain]\ntype_USO=P\ntype_protocol=Q\nDescription=no parentheses\n");
    // The name comes from "[driver aa]", the first driver section in sorted order, while the keys
    // come from zz's own section. A Description without parentheses gives an empty name.
    Catalogue expected = {{"Z;Z", "aa name"}, {"P;Q", ""}};
    EXPECT_EQ(expected, Load());
}

TEST_F(ChanelDriversList, TheServiceWhoseSectionSortsLastNamesASharedKey)
{
    Services(
        "[b]\ncategory=drivers\nprocessname=second\n"
        "[a]\ncategory=drivers\nprocessname=first\n");
    Description("first", "[driver first]\ntype_USO=K\ntype_protocol=K\nDescription=(first)\n");
    Description("second", "[driver second]\ntype_USO=K\ntype_protocol=K\nDescription=(second)\n");
    Catalogue catalogue = {{"Kept;Entry", "kept"}};
    Kordal::LoadDriversList(catalogue, files);
    // Both services yield "K;K". "[b]" sorts after "[a]", so its "second" is the name that
    // remains. "Kept;Entry" survives, so loading adds to the map instead of clearing it.
    Catalogue expected = {{"K;K", "second"}, {"Kept;Entry", "kept"}};
    EXPECT_EQ(expected, catalogue);
}

TEST_F(ChanelDriversList, AnEmptyProcessNameLooksForDotIniAndABareDriverSection)
{
    // No processname acts as an empty one, so olddrv.ini is searched for "[driver ]".
    Services("[1]\ncategory=drivers\n");
    OldDrivers("[driver ]\ntype_USO=E\ntype_protocol=F\n");
    EXPECT_EQ((Catalogue{{"E;F", "E(F)"}}), Load());

    Description("", "[driver ]\ntype_USO=N\ntype_protocol=F\nDescription=(dot ini)\n");
    // Once drivers/.ini exists, it takes over from olddrv.ini.
    EXPECT_EQ((Catalogue{{"N;F", "dot ini"}}), Load());
}

TEST_F(ChanelDriversList, AProcessNameThatIsNoFileNameReadsNoFileOutsideTheDriversDirectory)
{
    // "../outside" would name root/outside.ini; it counts as a missing file.
    Services(
        "[1]\ncategory=drivers\nprocessname=../outside\n"
        "[2]\ncategory=drivers\nprocessname=dir\n");
    Write(root + "/outside.ini", "[driver ../outside]\ntype_USO=Leak\ntype_protocol=Leak\nDescription=(leak)\n");
    mkdir((files.driversDir + "/dir.ini").c_str(), 0755);  // not a regular file
    OldDrivers(
        "[driver ../outside]\ntype_USO=Old\ntype_protocol=Slash\n"
        "[driver dir]\ntype_USO=Old\ntype_protocol=Dir\n");
    // "../outside" is treated as a missing file although root/outside.ini exists, and a directory
    // named dir.ini is missing too. Both fall back to olddrv.ini.
    Catalogue expected = {{"Old;Slash", "Old(Slash)"}, {"Old;Dir", "Old(Dir)"}};
    EXPECT_EQ(expected, Load());
}

TEST_F(ChanelDriversList, MissingFilesGiveNoEntries)
{
    // Without services.ini there are no services; below, a service with neither a description nor
    // olddrv.ini still adds nothing.
    EXPECT_TRUE(Load().empty());  // no services.ini
    Services("[1]\ncategory=drivers\nprocessname=gone\n");
    EXPECT_TRUE(Load().empty());  // neither description nor olddrv.ini
}

}  // namespace
