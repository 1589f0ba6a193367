// The channel rebuild on its own: which sections are carried over under which
// numbers, which old names are passed on, what is saved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "CPelmar.h"
#include "ChanelSections.h"
#include "ConfigChange.h"
#include "RebuildChannels.h"
#include "ScratchDir.h"

using namespace Kordal;
namespace fs = std::filesystem;

namespace {

class RebuildChannelsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string made = MakeScratchDir("rebuild");
        ASSERT_FALSE(made.empty());
        dir = made;
        path = (dir / "kordal.ini").string();
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    void Write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::string Read()
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Loads the file, rebuilds it with keep and saves it; returns the old
    // names of the kept channel sections, a line each, in the order they
    // were copied.
    std::string Rebuild(const KeepChanel& keep)
    {
        Pelmar::CPelmar ini(path);
        EXPECT_TRUE(LoadForChange(ini, path));
        std::string named;
        long expected = 0;
        AfterCopy name = [&](const std::string& oldName, long number) {
            EXPECT_EQ(++expected, number) << oldName;
            named += oldName + "\n";
        };
        EXPECT_TRUE(RebuildChannels(ini, keep, name));
        EXPECT_EQ(0, ini.Save());
        return named;
    }

    fs::path dir;
    std::string path;
};

const char kConfiguration[] =
    "[General Options]\n"
    "quan_channels=5\n"
    "work_mode=2\n"
    "roll_trend_conv=1\n"
    "var_primary=X\n"
    "[MODULE Modbus]\n"
    "port=502\n"
    "[Channel1 tcp]\n"
    "IP_addr_remote=10.0.0.1\n"
    "IP_port=1\n"
    "[Options Channel1]\n"
    "type_USO=A\n"
    "type_protocol=P\n"
    "quan_USO=1\n"
    "[Options USO1 Channel1]\n"
    "address=11\n"
    "[Channel2 tcp]\n"
    "IP_addr_remote=10.0.0.2\n"
    "IP_port=2\n"
    "[Options Channel2]\n"
    "type_USO=B\n"
    "type_protocol=P\n"
    "quan_USO=2\n"
    "[Options USO1 Channel2]\n"
    "address=21\n"
    "[Attach USO1 Channel2]\n"
    "tag=t21\n"
    "tag=t21b\n"
    "[Trend USO1 Channel2]\n"
    "tag=r21\n"
    "[Options USO2 Channel2]\n"
    "address=22\n"
    "[Trend USO2 Channel2]\n"
    "tag=r22\n"
    "[Options USO3 Channel2]\n"
    "address=23\n"
    "[Channel10 udp]\n"
    "IP_addr_remote=10.0.0.10\n"
    "IP_port_remote=10\n"
    "IP_port_local=11\n"
    "[Options Channel10]\n"
    "type_USO=C\n"
    "type_protocol=P\n"
    "quan_USO=1\n"
    "[Options USO1 Channel10]\n"
    "address=101\n"
    "[Options USO01 Channel10]\n"
    "address=bad\n"
    "[Channel02 serial]\n"
    "com_number=5\n"
    "[Options Channel02]\n"
    "type_USO=D\n"
    "type_protocol=P\n"
    "[Channel3 serial]\n"
    "com_number=3\n"
    "[Channel3 tcp]\n"
    "IP_addr_remote=10.0.0.3\n"
    "IP_port=3\n"
    "[Options Channel3]\n"
    "type_USO=E\n"
    "type_protocol=P\n"
    "[Channel4 tcp]\n"
    "IP_addr_remote=10.0.0.4\n"
    "IP_port=4\n"
    "[Options Channel7]\n"
    "type_USO=F\n"
    "type_protocol=P\n";

// Channel 1 dropped. The rest are numbered in name order (02, 10, 2, 3 serial,
// 3 tcp, 4), each with its driver section and its devices 1 .. quan_USO with
// their tag lists; 02 takes the driver section written 02; both channels 3
// take a copy of driver section 3; channel 4 has none and gets none. Device 3
// of channel 2 (above quan_USO), the device written USO01, the orphan driver
// section 7 and everything of channel 1 are gone; device 2 of channel 2 has
// no Attach section and gets none. Other sections and keys stay.
TEST_F(RebuildChannelsTest, RenumbersKeptChannelsInNameOrderWithTheirDevices)
{
    Write(kConfiguration);
    const std::string printed = Rebuild([](const std::string&, const std::string& number, Kind kind, const KEYS&) {
        return !(number == "1" && kind == Kind::Tcp);
    });
    EXPECT_EQ(
        "[Channel02 serial]\n[Channel10 udp]\n[Channel2 tcp]\n[Channel3 serial]\n[Channel3 tcp]\n"
        "[Channel4 tcp]\n",
        printed);
    EXPECT_EQ(
        "[Attach USO1 Channel3]\n"
        "tag=t21\n"
        "tag=t21b\n"
        "[Channel1 serial]\n"
        "com_number=5\n"
        "[Channel2 udp]\n"
        "IP_addr_remote=10.0.0.10\n"
        "IP_port_local=11\n"
        "IP_port_remote=10\n"
        "[Channel3 tcp]\n"
        "IP_addr_remote=10.0.0.2\n"
        "IP_port=2\n"
        "[Channel4 serial]\n"
        "com_number=3\n"
        "[Channel5 tcp]\n"
        "IP_addr_remote=10.0.0.3\n"
        "IP_port=3\n"
        "[Channel6 tcp]\n"
        "IP_addr_remote=10.0.0.4\n"
        "IP_port=4\n"
        "[General Options]\n"
        "quan_channels=6\n"
        "roll_trend_conv=1\n"
        "var_primary=X\n"
        "work_mode=2\n"
        "[MODULE Modbus]\n"
        "port=502\n"
        "[Options Channel1]\n"
        "type_USO=D\n"
        "type_protocol=P\n"
        "[Options Channel2]\n"
        "quan_USO=1\n"
        "type_USO=C\n"
        "type_protocol=P\n"
        "[Options Channel3]\n"
        "quan_USO=2\n"
        "type_USO=B\n"
        "type_protocol=P\n"
        "[Options Channel4]\n"
        "type_USO=E\n"
        "type_protocol=P\n"
        "[Options Channel5]\n"
        "type_USO=E\n"
        "type_protocol=P\n"
        "[Options USO1 Channel2]\n"
        "address=101\n"
        "[Options USO1 Channel3]\n"
        "address=21\n"
        "[Options USO2 Channel3]\n"
        "address=22\n"
        "[Trend USO1 Channel3]\n"
        "tag=r21\n"
        "[Trend USO2 Channel3]\n"
        "tag=r22\n",
        Read());
}

TEST_F(RebuildChannelsTest, DroppingEveryChannelKeepsOnlyTheOtherSections)
{
    Write(kConfiguration);
    EXPECT_EQ("", Rebuild([](const std::string&, const std::string&, Kind, const KEYS&) { return false; }));
    EXPECT_EQ(
        "[General Options]\nquan_channels=0\nroll_trend_conv=1\nvar_primary=X\nwork_mode=2\n"
        "[MODULE Modbus]\nport=502\n",
        Read());
}

// Devices are visited up to quan_USO, but only those that are there are
// copied: a huge count creates no empty sections and stops at the highest
// device number; a count that is negative, zero or no number copies none. A
// section with a six-digit device number belongs to no channel and stays.
TEST_F(RebuildChannelsTest, CopiesOnlyTheDevicesThatExistUpToTheCount)
{
    struct Case {
        const char* count;
        const char* attach;   // the Attach sections expected after the rebuild
        const char* options;  // the Options device sections expected
    };
    const Case cases[] = {
        {"99999999999", "[Attach USO99999 Channel1]\ntag=t\n",
         "[Options USO1 Channel1]\naddress=1\n[Options USO500 Channel1]\naddress=500\n"},
        {" 500x", "", "[Options USO1 Channel1]\naddress=1\n[Options USO500 Channel1]\naddress=500\n"},
        {"-1", "", ""},
        {"0", "", ""},
        {"many", "", ""},
    };
    for (const Case& c : cases) {
        Write(std::string("[Channel7 serial]\ncom_number=1\n[Options Channel7]\nquan_USO=") + c.count +
              "\n[Options USO1 Channel7]\naddress=1\n[Options USO500 Channel7]\naddress=500\n"
              "[Attach USO99999 Channel7]\ntag=t\n[Trend USO100000 Channel7]\ntag=x\n");
        EXPECT_EQ("[Channel7 serial]\n",
                  Rebuild([](const std::string&, const std::string&, Kind, const KEYS&) { return true; }));
        EXPECT_EQ(std::string(c.attach) + "[Channel1 serial]\ncom_number=1\n[General Options]\nquan_channels=1\n" +
                      "[Options Channel1]\nquan_USO=" + c.count + "\n" + c.options +
                      "[Trend USO100000 Channel7]\ntag=x\n",
                  Read())
            << "quan_USO=" << c.count;
    }
}

TEST(BindLoadForChange, RefusesOnlyAFileThatIsThereButCannotBeRead)
{
    const std::string made = MakeScratchDir("load");
    ASSERT_FALSE(made.empty());
    const fs::path dir = made;

    Pelmar::CPelmar missing((dir / "none.ini").string());
    EXPECT_TRUE(LoadForChange(missing, (dir / "none.ini").string()));
    EXPECT_TRUE(missing.sections.empty());

    std::ofstream(dir / "ok.ini") << "[General Options]\nquan_channels=1\n";
    Pelmar::CPelmar ok((dir / "ok.ini").string());
    EXPECT_TRUE(LoadForChange(ok, (dir / "ok.ini").string()));
    EXPECT_EQ(1u, ok.sections.size());

    fs::create_symlink("b.ini", dir / "a.ini");
    fs::create_symlink("a.ini", dir / "b.ini");
    Pelmar::CPelmar loop((dir / "a.ini").string());
    EXPECT_FALSE(LoadForChange(loop, (dir / "a.ini").string()));

    fs::create_symlink("nowhere.ini", dir / "dangling.ini");
    Pelmar::CPelmar dangling((dir / "dangling.ini").string());
    EXPECT_FALSE(LoadForChange(dangling, (dir / "dangling.ini").string()));

    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
