// Markup of the tree nodes, piece by piece as the browser scripts expect it.
#include <gtest/gtest.h>

#include <string>

#include "CAttachNode.h"
#include "CDriverNode.h"
#include "CEthChanelListNode.h"
#include "CQuorvelNode.h"
#include "CSerialChanelListNode.h"
#include "CSerialChanelNode.h"
#include "CTCPChanelNode.h"
#include "CTree.h"
#include "CTrendNode.h"
#include "CUDPChanelNode.h"
#include "CUSONode.h"

namespace {

// Fixed pieces that every node's markup is built from. OPEN has two spaces after "Node" where the
// last-item marker would go, and OPEN_LAST puts IsLast there. END closes the content div, the item
// and the list.
const std::string UL = "<ul class=\"Container\">";
const std::string CONTENT = "    <div class=\"Expand\"></div>    <div class=\"Content\">";
const std::string END = "\t   </div>  </li></ul>";
const std::string OPEN = "  <li class=\"Node  ExpandOpen\">";
const std::string OPEN_LAST = "  <li class=\"Node IsLast ExpandOpen\">";

// A driver with one device and its two leaves below the given port.
CDriverNode* AddBranch(CTreeNode* port, const std::string& u, const std::string& t, const std::string& n)
{
    // Driver pointed at its port. Its description keeps brackets so that the shown text becomes
    // Описание. With u "M", t "RTU" and n "7", s is "USO1M(RTU)Channel7", and the leaves' sections
    // prefix Attach or Trend to it.
    auto driver = new CDriverNode(port, u, t, "Channel" + n, "(Описание)", false);
    port->children.push_back(driver);
    std::string s = "USO1" + u + "(" + t + ")Channel" + n;
    auto device = new CUSONode(driver, s, 1, true);
    driver->children.push_back(device);
    auto attach = new CAttachNode(device);
    attach->section = "Attach" + s;
    auto trend = new CTrendNode(device);
    trend->section = "Trend" + s;
    device->children.push_back(attach);
    device->children.push_back(trend);
    return driver;
}

}  // namespace

TEST(TreeNodes, RootsAndEmptyTree)
{
    // A tree without nodes renders only the wrapper that carries the click handler.
    EXPECT_EQ(CTree().Render(), "<div onclick=\"tree_toggle(arguments[0])\"></div>");

    // The three roots differ only in their item classes: general settings is a leaf, and the
    // network list alone is IsLast.
    EXPECT_EQ(CQuorvelNode().Render(),
              UL + "  <li class=\"Node IsRoot ExpandLeaf\">" + CONTENT +
                  "\t\t\t<a href=\"./Quorvel/Quorvel.cgi\" target=\"MainFrm\">Общие настройки</a>" + END);
    EXPECT_EQ(CSerialChanelListNode().Render(),
              UL + "  <li class=\"Node IsRoot ExpandOpen\">" + CONTENT +
                  "\t\t\t<a href=\"./chanel/serials.cgi\" target=\"MainFrm\">Последовательные интерфейсы</a>" + END);
    EXPECT_EQ(CEthChanelListNode().Render(),
              UL + "  <li class=\"Node IsRoot IsLast ExpandOpen\">" + CONTENT +
                  "\t\t\t<a href=\"./chanel/eth.cgi\" target=\"MainFrm\">Сетевые интерфейсы</a>" + END);
}

TEST(TreeNodes, SerialPortPresentAndAbsent)
{
    // The first argument counts from zero, and the link shows it plus one: 0 gives com=1 and
    // Порт&nbsp1, 4 gives com=5.
    EXPECT_EQ(CSerialChanelNode(0, "Channel1", false, false).Render(),
              UL + OPEN + CONTENT +
                  "\t\t\t<a class=\"\" href=\"./chanel/chanel.cgi?com=1&SectionName=Channel1\" "
                  "target=\"MainFrm\">Порт&nbsp1</a>" +
                  END);
    // With both flags set, the item gets IsLast, and the anchor gets the IsAbsent class and the
    // (Отсутствует) suffix.
    EXPECT_EQ(CSerialChanelNode(4, "Channel3", true, true).Render(),
              UL + OPEN_LAST + CONTENT +
                  "\t\t\t<a class=\"IsAbsent\" href=\"./chanel/chanel.cgi?com=5&SectionName=Channel3\" "
                  "target=\"MainFrm\">Порт&nbsp5(Отсутствует)</a>" +
                  END);
}

TEST(TreeNodes, NetworkRootMarksOnlyItsLastEndpoint)
{
    // Only the second endpoint gets IsLast. TCP sends an empty local port, while UDP adds its
    // local port to the query and the caption.
    CEthChanelListNode root;
    root.children.push_back(new CTCPChanelNode("502", "10.0.0.1", "", false));
    root.children.push_back(new CUDPChanelNode("7000", "7001", "10.0.0.2", "", false));
    EXPECT_EQ(
        root.Render(),
        UL + "  <li class=\"Node IsRoot IsLast ExpandOpen\">" + CONTENT +
            "\t\t\t<a href=\"./chanel/eth.cgi\" target=\"MainFrm\">Сетевые интерфейсы</a>" + UL + OPEN + CONTENT +
            "\t\t\t<a  href=\"./chanel/chanel.cgi?IP_addr_remote=10.0.0.1&IP_port_remote=502&IP_port_local=\" "
            "target=\"MainFrm\">Порт (10.0.0.1;502)</a>" +
            END + UL + OPEN_LAST + CONTENT +
            "\t\t\t<a  href=\"./chanel/chanel.cgi?IP_addr_remote=10.0.0.2&IP_port_remote=7000&IP_port_local=7001\" "
            "target=\"MainFrm\">Порт (10.0.0.2;7000;7001)</a>" +
            END + END);
}

TEST(TreeNodes, PortMarksOnlyItsLastDriver)
{
    // Three drivers under one port; their positions in the markup show which item carries the last
    // marker.
    CSerialChanelNode port(0, "Channel1", false, false);
    for (const char* n : {"1", "2", "3"})
        port.children.push_back(new CDriverNode(&port, "A", "B", std::string("Channel") + n, "", false));
    std::string html = port.Render();
    const std::string item = "<ul class=\"Container\">  <li class=\"Node ";
    // Searching from position 1 skips the port's own list at position 0, so first, second and
    // third are the three drivers' items.
    size_t first = html.find(item, 1), second = html.find(item, first + 1), third = html.find(item, second + 1);
    ASSERT_NE(third, std::string::npos);
    // item ends after "Node ", so the next 13 characters hold the empty marker slot followed by
    // ExpandOpen; only the third item has IsLast there.
    EXPECT_EQ(html.compare(first + item.size(), 13, " ExpandOpen\">"), 0);
    EXPECT_EQ(html.compare(second + item.size(), 13, " ExpandOpen\">"), 0);
    EXPECT_EQ(html.compare(third + item.size(), 6, "IsLast"), 0);
}

// The whole branch below each kind of port: driver, device and both leaves.
TEST(TreeNodes, BranchLinksByPortKind)
{
    CSerialChanelNode serial(2, "Channel7", true, false);
    CTCPChanelNode tcp("502", "10.0.0.1", "", false);
    CUDPChanelNode udp("7000", "7001", "10.0.0.2", "", false);
    const std::string tcpQuery = "&IP_addr_remote=10.0.0.1&IP_port_remote=502&IP_port_local=";
    const std::string udpQuery = "&IP_addr_remote=10.0.0.2&IP_port_remote=7000&IP_port_local=7001";

    // Each kind of port gets the same branch; only the query in each link depends on the port.
    for (CTreeNode* port :
         {static_cast<CTreeNode*>(&serial), static_cast<CTreeNode*>(&tcp), static_cast<CTreeNode*>(&udp)}) {
        CDriverNode* driver = AddBranch(port, "M", "RTU", "7");
        // A serial port puts com (index 2 plus one, so 3) before SectionName. A network port
        // appends its endpoint fields after SectionName.
        auto link = [&](const std::string& script, const std::string& sectionName) {
            if (port == &serial) return script + "?com=3&SectionName=" + sectionName;
            return script + "?SectionName=" + sectionName + (port == &tcp ? tcpQuery : udpQuery);
        };
        std::string expected =
            UL + OPEN_LAST + CONTENT + "\t\t\t<a title='Описание' href=\"" +
            link("./driver/Driver.cgi", "M(RTU)Channel7") + "\" target=\"MainFrm\">Описание</a>" + UL + OPEN_LAST +
            CONTENT + "\t\t\t<a href=\"" + link("./USO/USO.cgi", "USO1M(RTU)Channel7") +
            "\" target=\"MainFrm\">УСО1</a>" + UL + "  <li class=\"Node ExpandLeaf\">" + CONTENT + "\t\t\t<a href=\"" +
            link("./Attach/Attach.cgi", "AttachUSO1M(RTU)Channel7") +
            "\" target=\"MainFrm\">Оперативные параметры</a>" + END + UL + "  <li class=\"Node ExpandLeaf IsLast\">" +
            CONTENT + "\t\t\t<a href=\"" + link("./Trend/Trend.cgi", "TrendUSO1M(RTU)Channel7") +
            "\" target=\"MainFrm\">Архивные параметры</a>" + END + END + END;
        // The driver is rendered on its own rather than through its port, so the last-item flag is
        // set by hand to match OPEN_LAST in the expected markup.
        driver->isLast = true;
        EXPECT_EQ(driver->Render(), expected) << port->Render();
    }
}

TEST(TreeNodes, DriverDescriptionShownAndCaption)
{
    // By the cases below, the first "(" is removed, and so is the first ")" after it if there is
    // one. A ")" before any "(" and later pairs stay.
    struct Case {
        const char* description;
        const char* shown;
    } cases[] = {
        {"(Modbus RTU)", "Modbus RTU"}, {"Счётчик (ver 2) (old)", "Счётчик ver 2 (old)"},
        {"a)b(c)d", "a)bcd"},           {"x(y(z))", "xy(z)"},
        {"no bracket)", "no bracket)"}, {"open( only", "open only"},
    };
    // For example, in "x(y(z))" the "(" at index 1 and the ")" at index 5 are removed, leaving
    // "xy(z)".
    for (const Case& c : cases) EXPECT_EQ(CDriverNode::ShownDescription(c.description), c.shown) << c.description;

    CSerialChanelNode port(0, "Channel1", false, false);
    // Empty description: the caption is the link text, the title stays empty;
    // equal types give a one-word caption but the full section name.
    auto same = new CDriverNode(&port, "ABC", "ABC", "Channel4", "", false);
    // The port has index 0, so the link has com=1, and ABC(ABC)Channel4 stays the full section
    // name.
    port.children.push_back(same);
    EXPECT_NE(same->Render().find("\t\t\t<a title='' href=\"./driver/Driver.cgi?com=1&SectionName=ABC(ABC)Channel4\" "
                                  "target=\"MainFrm\">ABC</a>"),
              std::string::npos);
    CDriverNode differ(&port, "A", "B", "Channel4", "", false);
    // Different types give the caption A(B).
    EXPECT_NE(differ.Render().find(">A(B)</a>"), std::string::npos);
}

TEST(TreeNodes, NoPortNoAnchorButChildren)
{
    // Without a port, the driver and the device render no anchor. The leaves, which have no
    // section, render empty content, yet all levels and their last markers remain.
    CDriverNode orphan(nullptr, "A", "B", "Channel1", "(d)", false);
    auto device = new CUSONode(&orphan, "USO1A(B)Channel1", 1, false);
    orphan.children.push_back(device);
    device->children.push_back(new CAttachNode(device));
    device->children.push_back(new CTrendNode(device));
    EXPECT_EQ(orphan.Render(), UL + OPEN + CONTENT + UL + OPEN + CONTENT + UL + "  <li class=\"Node ExpandLeaf\">" +
                                   CONTENT + END + UL + "  <li class=\"Node ExpandLeaf IsLast\">" + CONTENT + END +
                                   END + END);
}

// Values from kordal.ini and the descriptions are escaped; the browser
// decodes them back to the same URL and text, and a query value's "&" or "="
// is percent-encoded so that it cannot split the query.
TEST(TreeNodes, ConfigurationValuesAreEscaped)
{
    CTCPChanelNode tcp("1&2", "\"><script>", "", true);
    auto driver = new CDriverNode(&tcp, "A'<", "B", "Channel1", "(<b>\"x\"</b>')", false);
    tcp.children.push_back(driver);
    std::string html = tcp.Render();
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    // In the query the port's "&" becomes %26, while the address's markup characters become
    // entities, not percent codes.
    EXPECT_NE(html.find("href=\"./chanel/chanel.cgi?IP_addr_remote=&quot;&gt;&lt;script&gt;&IP_port_remote=1%262"
                        "&IP_port_local=\""),
              std::string::npos)
        << html;
    // The caption is text, so the port's "&" becomes &amp; there instead.
    EXPECT_NE(html.find(">Порт (&quot;&gt;&lt;script&gt;;1&amp;2)</a>"), std::string::npos) << html;
    // The title drops the description's outer brackets and writes the apostrophe as &#39;, and the
    // section name is escaped the same way inside the href.
    EXPECT_NE(
        html.find("title='&lt;b&gt;&quot;x&quot;&lt;/b&gt;&#39;' href=\"./driver/Driver.cgi?SectionName=A&#39;&lt;(B)"
                  "Channel1&IP_addr_remote=&quot;&gt;&lt;script&gt;&IP_port_remote=1%262&IP_port_local=\""),
        std::string::npos)
        << html;

    CSerialChanelNode serial(0, "Channel1&x=\"", false, false);
    // In the section name, "&" becomes %26, "=" becomes %3D and the quote becomes &quot;, so the
    // value stays one query parameter.
    EXPECT_NE(serial.Render().find("?com=1&SectionName=Channel1%26x%3D&quot;\" target"), std::string::npos);
}
