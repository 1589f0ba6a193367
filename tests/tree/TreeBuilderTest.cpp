// Which nodes the tree holds, under which node and in which order.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <sstream>
#include <list>
#include <string>

#include "CDriversDescriptionParser.h"
#include "CTree.h"
#include "CTreeBuilder.h"
#include "TimeScale.h"
#include "TreeMarkup.h"
#include "TreeOutline.h"
#include "TreeWorkDir.h"

using tree_test::Model;
using tree_test::Outline;

namespace {

// Fixture for each builder test: a device directory of its own and a description index whose
// drivers directory does not exist. The outlines expect the M/RTU pair to carry a description and
// every other driver to show ''.
class TreeBuilder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // FreshDir wipes and recreates the directory, so ttyS files written by an earlier run or
        // another test never count as present devices.
        dev = tree_test::FreshDir("builder-dev");
        // The key pairs type_USO with type_protocol; a driver node with type_USO=M and
        // type_protocol=RTU shows '(Modbus RTU)' as its description.
        index.descriptions[{"M", "RTU"}] = "(Modbus RTU)";
    }
    // Devices ttyS<n> for the given n exist; the tree is built with them as
    // the port list.
    std::string Build(const std::string& ini, std::list<int> ports = {})
    {
        // Each listed number gets a device file before the build. The outline shows device n as
        // com=n+1, so {0, 1} gives com=1 and com=2.
        for (int n : ports) tree_test::WriteFile(dev + "/ttyS" + std::to_string(n), "");
        Pelmar::SECTIONS sections = Model(ini);
        CTree tree;
        // The same list goes to Build as the port list; ports from it come out in list order, and
        // only the final port is marked last.
        CTreeBuilder(sections, index, dev).Build(tree, ports);
        return Outline(tree);
    }

    std::string dev;
    CDriversDescriptionParser index{"/nonexistent-drivers-dir"};
};

}  // namespace

TEST_F(TreeBuilder, DevicesWithoutConfiguration)
{
    // With an empty configuration each device still gets a serial port, named Channel<com>, with
    // no drivers. No "--" line appears because the network root stays empty.
    EXPECT_EQ(Build("", {0, 1}),
              "serial com=1 Channel1\n"
              "serial com=2 Channel2 last\n");
}

TEST_F(TreeBuilder, PortNamedOnlyInConfiguration)
{
    // ttyS0 gives com=1. com_number=5 has no device file, so port 5 is added after it, marked
    // absent, and holds Channel3's driver.
    EXPECT_EQ(Build("[Channel3 serial]\ncom_number=5\n"
                    "[Options Channel3]\ntype_USO=M\ntype_protocol=RTU\n",
                    {0}),
              "serial com=1 Channel1\n"
              "serial com=5 Channel3 last absent\n"
              "  M(RTU) Channel3 '(Modbus RTU)'\n");
}

// Ports compare by number; every serial channel gets its own driver node and
// the last channel in section order names the port's section.
TEST_F(TreeBuilder, SerialChannelsOnOnePort)
{
    // "03" and "3" both read as 3, so both channels land on the one port, which ttyS2 makes
    // present. Channel10 precedes Channel2 in section order, so Channel2 names the port while each
    // channel keeps its own driver node and devices.
    EXPECT_EQ(Build("[Channel10 serial]\ncom_number=03\n"
                    "[Channel2 serial]\ncom_number=3\n"
                    "[Options Channel10]\ntype_USO=M\ntype_protocol=RTU\nquan_USO=1\n"
                    "[Options Channel2]\ntype_USO=M\ntype_protocol=RTU\nquan_USO=1\n"
                    "[Options USO1 Channel10]\nx=1\n"
                    "[Options USO1 Channel2]\nx=1\n",
                    {2}),
              "serial com=3 Channel2 last\n"
              "  M(RTU) Channel10 '(Modbus RTU)'\n"
              "    USO1M(RTU)Channel10 last\n"
              "  M(RTU) Channel2 '(Modbus RTU)'\n"
              "    USO1M(RTU)Channel2 last\n");
}

// Channels with one driver on one endpoint share a driver node, which keeps
// the first channel's section and lists the devices channel after channel.
TEST_F(TreeBuilder, TcpChannelsShareEndpointAndDriver)
{
    // All three channels share one endpoint. Channel12 and Channel3 share the M/RTU driver node,
    // captioned by Channel12, which holds USO1 and USO2 of Channel12 and then USO1 of Channel3,
    // each run ending in "last". Channel4's X/Y driver gets a node of its own with an empty
    // description.
    EXPECT_EQ(Build("[Channel12 tcp]\nIP_addr_remote=10.0.0.5\nIP_port=502\n"
                    "[Channel3 tcp]\nIP_addr_remote=10.0.0.5\nIP_port=502\n"
                    "[Channel4 tcp]\nIP_addr_remote=10.0.0.5\nIP_port=502\n"
                    "[Options Channel12]\ntype_USO=M\ntype_protocol=RTU\nquan_USO=2\n"
                    "[Options Channel3]\ntype_USO=M\ntype_protocol=RTU\nquan_USO=1\n"
                    "[Options Channel4]\ntype_USO=X\ntype_protocol=Y\n"
                    "[Options USO1 Channel12]\nx=1\n[Options USO2 Channel12]\nx=1\n"
                    "[Options USO1 Channel3]\nx=1\n"),
              "--\n"
              "tcp 10.0.0.5;502\n"
              "  M(RTU) Channel12 '(Modbus RTU)'\n"
              "    USO1M(RTU)Channel12\n"
              "    USO2M(RTU)Channel12 last\n"
              "    USO1M(RTU)Channel3 last\n"
              "  X(Y) Channel4 ''\n");
}

// Endpoints whose values only run together alike are different endpoints.
TEST_F(TreeBuilder, EndpointsCompareKeyByKey)
{
    EXPECT_EQ(Build("[Channel1 tcp]\nIP_addr_remote=10.0.0.1\nIP_port=12\n"
                    "[Channel2 tcp]\nIP_addr_remote=10.0.0.11\nIP_port=2\n"
                    "[Channel3 udp]\nIP_addr_remote=1\nIP_port_remote=23\nIP_port_local=4\n"
                    "[Channel4 udp]\nIP_addr_remote=1\nIP_port_remote=2\nIP_port_local=34\n"
                    "[Options Channel1]\ntype_USO=A\ntype_protocol=B\n"
                    "[Options Channel2]\ntype_USO=C\ntype_protocol=D\n"
                    "[Options Channel3]\ntype_USO=E\ntype_protocol=F\n"
                    "[Options Channel4]\ntype_USO=G\ntype_protocol=H\n"),
              "--\n"
              "tcp 10.0.0.1;12\n"
              "  A(B) Channel1 ''\n"
              "tcp 10.0.0.11;2\n"
              "  C(D) Channel2 ''\n"
              "udp 1;23;4\n"
              "  E(F) Channel3 ''\n"
              "udp 1;2;34\n"
              "  G(H) Channel4 ''\n");
}

// Serial and TCP channels show only devices whose section exists; UDP
// channels show 1 .. quan_USO.
TEST_F(TreeBuilder, DeviceTestByPortKind)
{
    // USO01 Channel3 and USO1 Channel03 are not Channel3's USO1, so Channel3 shows no devices:
    // device and channel numbers match as written.
    const std::string devices =
        "[Options USO1 Channel1]\nx=1\n[Options USO2 Channel1]\nx=1\n"
        "[Options USO1 Channel2]\nx=1\n[Options USO2 Channel2]\nx=1\n"
        "[Options USO01 Channel3]\nx=1\n[Options USO1 Channel03]\nx=1\n";
    const std::string options =
        "[Options Channel1]\ntype_USO=M\ntype_protocol=RTU\nquan_USO=3\n"
        "[Options Channel2]\ntype_USO=M\ntype_protocol=RTU\nquan_USO=3\n"
        "[Options Channel3]\ntype_USO=M\ntype_protocol=RTU\nquan_USO=3\n";
    // quan_USO=3 is only an upper bound for the serial and TCP channels. They show USO1 and USO2,
    // and neither is marked last, because only device 3, which has no section, would be. The UDP
    // channel lists USO1..USO3 with no device sections at all.
    EXPECT_EQ(Build("[Channel1 serial]\ncom_number=1\n"
                    "[Channel2 tcp]\nIP_addr_remote=a\nIP_port=1\n"
                    "[Channel3 tcp]\nIP_addr_remote=b\nIP_port=1\n"
                    "[Channel4 udp]\nIP_addr_remote=c\nIP_port_remote=1\nIP_port_local=2\n"
                    "[Options Channel4]\ntype_USO=M\ntype_protocol=RTU\nquan_USO=3\n" +
                        devices + options,
                    {0}),
              "serial com=1 Channel1 last\n"
              "  M(RTU) Channel1 '(Modbus RTU)'\n"
              "    USO1M(RTU)Channel1\n"
              "    USO2M(RTU)Channel1\n"
              "--\n"
              "tcp a;1\n"
              "  M(RTU) Channel2 '(Modbus RTU)'\n"
              "    USO1M(RTU)Channel2\n"
              "    USO2M(RTU)Channel2\n"
              "tcp b;1\n"
              "  M(RTU) Channel3 '(Modbus RTU)'\n"
              "udp c;1;2\n"
              "  M(RTU) Channel4 '(Modbus RTU)'\n"
              "    USO1M(RTU)Channel4\n"
              "    USO2M(RTU)Channel4\n"
              "    USO3M(RTU)Channel4 last\n");
}

TEST_F(TreeBuilder, DeviceCountsWithoutDevices)
{
    // An empty count, zero, a negative count, text, and a missing key all leave the UDP driver
    // without devices. The trailing << q names the failing case.
    for (const char* q : {"", "0", "-2", "abc", "quan_USO_missing"}) {
        // The sentinel drops the quan_USO line entirely instead of writing a value.
        std::string count = std::string(q) == "quan_USO_missing" ? "" : std::string("quan_USO=") + q + "\n";
        EXPECT_EQ(Build("[Channel1 udp]\nIP_addr_remote=c\nIP_port_remote=1\nIP_port_local=2\n"
                        "[Options Channel1]\ntype_USO=M\ntype_protocol=RTU\n" +
                        count),
                  "--\nudp c;1;2\n  M(RTU) Channel1 '(Modbus RTU)'\n")
            << q;
    }
}

// Sections that only resemble channels, channels without a driver, and
// serial channels without a usable port number.
TEST_F(TreeBuilder, IrregularChannels)
{
    // ttyS0 gives the only present port, com=1. An empty com_number and "abc" both read as 0 and
    // share a port named by Channel3 that holds both drivers. Channel4 has no com_number, so it
    // makes no port and its C/D driver is not shown. Channel5 lacks type_protocol and gets no
    // driver node. Channel6 shows only its endpoint, with an empty address.
    EXPECT_EQ(Build("[Channel123456 serial]\ncom_number=1\n"
                    "[Channel1 Serial]\ncom_number=1\n"
                    "[Channel2 serial]\ncom_number=\n"
                    "[Channel3 serial]\ncom_number=abc\n"
                    "[Channel4 serial]\nbaud=1\n"
                    "[Channel5 serial]\ncom_number=2\n"
                    "[Channel6 tcp]\nIP_port=1\n"
                    "[Options Channel2]\ntype_USO=M\ntype_protocol=RTU\n"
                    "[Options Channel3]\ntype_USO=A\ntype_protocol=B\n"
                    "[Options Channel4]\ntype_USO=C\ntype_protocol=D\n"
                    "[Options Channel5]\ntype_USO=M\n"
                    "[Options Channel6]\ntype_USO=M\ntype_protocol=RTU\n",
                    {0}),
              "serial com=1 Channel1\n"
              "serial com=0 Channel3 absent\n"
              "  M(RTU) Channel2 '(Modbus RTU)'\n"
              "  A(B) Channel3 ''\n"
              "serial com=2 Channel5 last absent\n"
              "--\n"
              "tcp ;1\n");
}

// Port numbers at the limits of a 32-bit long neither overflow nor collide.
TEST_F(TreeBuilder, PortNumbersAtTheLimits)
{
    // The two out-of-range values land on the same ports as the in-range limits, so there are two
    // ports rather than four. They are named by the later channels, Channel3 and Channel4, and
    // both are absent because no device list was given.
    EXPECT_EQ(Build("[Channel1 serial]\ncom_number=2147483647\n"
                    "[Channel2 serial]\ncom_number=-2147483648\n"
                    "[Channel3 serial]\ncom_number=99999999999\n"
                    "[Channel4 serial]\ncom_number=-99999999999\n"),
              "serial com=2147483647 Channel3 absent\n"
              "serial com=-2147483648 Channel4 last absent\n");
}

// A huge device count costs only the device sections present (serial, TCP):
// looking up every number up to 2^31 - 1 takes minutes. UDP stops at 99999
// devices.
TEST_F(TreeBuilder, HugeDeviceCountIsBounded)
{
    // Only USO7 exists under a count of 2147483647, so the time measures whether the build probes
    // every number or only the sections present.
    Pelmar::SECTIONS tcp = Model(
        "[Channel1 tcp]\nIP_addr_remote=a\nIP_port=1\n"
        "[Options Channel1]\ntype_USO=M\ntype_protocol=RTU\nquan_USO=2147483647\n"
        "[Options USO7 Channel1]\nx=1\n");
    CTree tcpTree;
    const auto start = std::chrono::steady_clock::now();
    CTreeBuilder(tcp, index, dev).Build(tcpTree, {});
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // The bound is five seconds passed through kordal_test::Scaled; the message labels the count
    // as milliseconds.
    EXPECT_LT(elapsed.count(), kordal_test::Scaled(std::chrono::seconds(5)).count()) << "milliseconds";
    // USO7 is not marked last, since last goes only to device number quan_USO.
    EXPECT_EQ(Outline(tcpTree), "--\ntcp a;1\n  M(RTU) Channel1 '(Modbus RTU)'\n    USO7M(RTU)Channel1\n");

    // UDP lists devices without sections, so this count is capped instead, at 99999.
    Pelmar::SECTIONS sections = Model(
        "[Channel1 udp]\nIP_addr_remote=a\nIP_port_remote=1\nIP_port_local=1\n"
        "[Options Channel1]\ntype_USO=M\ntype_protocol=RTU\nquan_USO=99999999999\n");
    CTree tree;
    CTreeBuilder(sections, index, dev).Build(tree, {});
    // Third root (network), its first port, that port's first driver.
    CTreeNode* driver = tree.children.back()->children.front()->children.front();
    ASSERT_EQ(driver->children.size(), 99999u);
    EXPECT_EQ(driver->children.back()->section, "USO99999M(RTU)Channel1");
}

// Network endpoints keep the order in which their first channel appears,
// TCP and UDP interleaved; a channel without driver still shows its endpoint.
TEST_F(TreeBuilder, NetworkEndpointOrder)
{
    // Channel3 reuses Channel1's UDP endpoint, so its driver sits under the first line. Channel2
    // and Channel4 have no Options section, yet their TCP endpoints still appear in order of first
    // mention.
    EXPECT_EQ(Build("[Channel1 udp]\nIP_addr_remote=u\nIP_port_remote=1\nIP_port_local=1\n"
                    "[Channel2 tcp]\nIP_addr_remote=t\nIP_port=1\n"
                    "[Channel3 udp]\nIP_addr_remote=u\nIP_port_remote=1\nIP_port_local=1\n"
                    "[Channel4 tcp]\nIP_addr_remote=s\nIP_port=1\n"
                    "[Options Channel3]\ntype_USO=M\ntype_protocol=RTU\n"),
              "--\n"
              "udp u;1;1\n"
              "  M(RTU) Channel3 '(Modbus RTU)'\n"
              "tcp t;1\n"
              "tcp s;1\n");
}

// A large tree goes out port by port while it renders; what goes out and
// what is left make exactly the tree rendered in one piece.
TEST_F(TreeBuilder, LargeTreeGoesOutInPiecesUnchanged)
{
    std::string ini;
    for (int n = 1; n <= 4000; ++n) {
        const std::string num = std::to_string(n);
        if (n % 2)
            ini += "[Channel" + num + " tcp]\nIP_addr_remote=10.0." + std::to_string(n / 250) + "." +
                   std::to_string(n % 250) + "\nIP_port=502\n";
        else
            ini += "[Channel" + num + " serial]\ncom_number=" + std::to_string(n % 4 + 1) + "\n";
        ini += "[Options Channel" + num + "]\ntype_USO=M\ntype_protocol=RTU\nquan_USO=8\n";
    }
    Pelmar::SECTIONS sections = Model(ini);
    CTree tree;
    CTreeBuilder(sections, index, dev).Build(tree, {0, 1});
    // The single-piece rendering is the reference for the spilled output.
    const std::string whole = tree.Render();
    // More than three spill thresholds of text, so several pieces must go out.
    ASSERT_GT(whole.size(), 3 * TreeMarkup::SPILL_AT);

    std::ostringstream spilled;
    // Spilled pieces go to std::cout; they are captured here, and the console buffer is put back
    // before any assertion.
    std::streambuf* const console = std::cout.rdbuf(spilled.rdbuf());
    std::string rest;
    {
        // SpillTo names rest as the buffer to spill from, only while spill lives; the inner scope
        // ends it before cout is restored.
        TreeMarkup::SpillTo spill(rest);
        tree.RenderTo(rest);
    }
    std::cout.rdbuf(console);
    EXPECT_GE(spilled.str().size(), 2 * TreeMarkup::SPILL_AT);
    EXPECT_LT(rest.size(), whole.size() / 2);
    // Spilled text followed by what was left must equal the whole rendering, with nothing lost,
    // repeated or reordered.
    EXPECT_EQ(spilled.str() + rest, whole);

    std::string other;  // a buffer that was not named spills nothing
    // No SpillTo is alive now, so the whole tree stays in the buffer.
    tree.RenderTo(other);
    EXPECT_EQ(other, whole);
}
