// Quorvel.cgi without mode end to end: the form of the general options and
// the overview of every channel, driver and device.
#include <gtest/gtest.h>

#include <vector>

#include "QuorvelE2E.h"

using namespace quorvel_test;
using kordal_test::CgiResult;
using kordal_test::CgiRun;
using kordal_test::MatchesGolden;
using kordal_test::RunCgi;
using kordal_test::ToCp866;

namespace {

// The positions of the parts in text, in the order given; npos for a missing one.
std::vector<size_t> Positions(const std::string& text, const std::vector<std::string>& parts)
{
    std::vector<size_t> at;
    for (const std::string& p : parts) at.push_back(text.find(p));
    return at;
}

// The rows of the overview in byte order of the section names, numbered from
// 1; names the channel pattern does not match whole are skipped.
TEST(QuorvelForm, ShowsTheOptionsAndTheOverviewInSectionOrder)
{
    CgiResult r = RunCgi(Quorvel("", Fixture("kordal-overview.ini")));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_TRUE(MatchesGolden("form-overview.html", r.out));
    EXPECT_EQ(0u, r.out.find(Frame() + "<div width=\"100%\" align=\"center\" id=\"EditDlgTitle\"><font size=\"+2\">"
                                       "Общие настройки</font> </div><body onload=\"OnPageLoad()\">"
                                       "<Div width=\"50%\">"));
    const std::string tail = "</table>\n</body></html>";
    EXPECT_EQ(r.out.size() - tail.size(), r.out.rfind(tail));

    // The stored options; a key with two values shows its first.
    EXPECT_TRUE(Has(r.out, "<option value=\"3\" selected='selected'>Режим ожидания</option>"));
    EXPECT_TRUE(Has(r.out, "<option value=\"2\" selected='selected'>Нет</option>"));
    EXPECT_TRUE(Has(r.out, "name=\"var_primary\" value=\"ВД7\" size=\"30\" maxlength=\"6\">"));
    EXPECT_TRUE(Has(r.out, "name=\"btn_apply\" value=\"Применить\" onclick=\"OnApply()\">"));
    EXPECT_TRUE(Has(r.out, "id=\"ParamsTable\""));
    // The overview's table tag carries the page's extra attribute; no title row shows it as text.
    EXPECT_TRUE(Has(r.out,
                    "<table class='ui_columns' id=\"DriversTable\" width=\"100%\" border='1' width=\"\">\n"
                    "<tr class='ui_columns_heads'>"));
    EXPECT_FALSE(Has(r.out, ">width=\"\"<"));

    const std::vector<std::string> rows = {
        "<tr class='ui_columns_row row1'><td>01</td><td>"
        "<a href=\"/Kordal/chanel/chanel.cgi?com=4&SectionName=Channel01\">"
        "Порт 4</a></td><td><br/><b>Старый Y</b><br/><br/>",
        "<tr class='ui_columns_row row0'><td>1</td><td><a href=\"/Kordal/chanel/chanel.cgi?IP_port_remote=7000&"
        "IP_addr_remote=10.0.0.7&IP_port_local=7001\">Порт(10.0.0.7;7000;7001)</a></td><td><br/><b>Modbus TCP "
        "&lt;ведущий&gt;</b><br/><br/><Div style=",
        "<tr class='ui_columns_row row1'><td>10</td><td><a href=\"/Kordal/chanel/chanel.cgi?IP_port_remote=502&"
        "IP_addr_remote=10.0.0.5&IP_port_local=\">Порт(10.0.0.5;502)</a></td>"
        "<td><br/><b>МЭК (104)</b><br/><br/></td></tr>",
        "<tr class='ui_columns_row row0'><td>2</td><td>"
        "<a href=\"/Kordal/chanel/chanel.cgi?com=3&SectionName=Channel2\">"
        "Порт 3</a></td><td><br/><b>A(B)</b><br/><br/><Div",
        "<tr class='ui_columns_row row1'><td>2</td><td><a href=\"/Kordal/chanel/chanel.cgi?IP_port_remote=23&"
        "IP_addr_remote=10.0.0.9&IP_port_local=\">Порт(10.0.0.9;23)</a></td><td><br/><b>A(B)</b><br/><br/><Div",
        "<tr class='ui_columns_row row0'><td>5</td><td><a href=\"/Kordal/chanel/chanel.cgi?IP_port_remote=&"
        "IP_addr_remote=10.0.0.8&IP_port_local=\">Порт(10.0.0.8;;)</a></td>"
        "<td><br/><b>Старый X)</b><br/><br/></td></tr>",
        "<tr class='ui_columns_row row1'><td>7</td><td>"
        "<a href=\"/Kordal/chanel/chanel.cgi?com=1&SectionName=Channel7\">"
        "Порт 1</a></td><td><br/><b>()</b><br/><br/></td></tr>",
    };
    const std::vector<size_t> at = Positions(r.out, rows);
    for (size_t i = 0; i < rows.size(); ++i) {
        ASSERT_NE(std::string::npos, at[i]) << rows[i];
        if (i > 0) {
            EXPECT_LT(at[i - 1], at[i]) << rows[i];
        }
    }
    for (const char* skipped : {"com=9", "com=8", "com=7", "com=6", "com=5"})
        EXPECT_FALSE(Has(r.out, skipped)) << skipped;

    // Devices 1 .. quan_USO, whether or not their sections are there; a TCP
    // channel's parameters end with an empty IP_port_local.
    const std::string tcpDevice2 =
        "<tr class='ui_columns_row row1'><td><a href=\"/Kordal/USO/USO.cgi?IP_port_remote=23&IP_addr_remote=10.0.0.9&"
        "IP_port_local=&SectionName=USO2A(B)Channel2\">2</a></td><td><a href=\"/Kordal/Attach/Attach.cgi?"
        "IP_port_remote=23&IP_addr_remote=10.0.0.9&IP_port_local=&SectionName=AttachUSO2A(B)Channel2\">"
        "Оперативные параметры</a>&nbsp&nbsp&nbsp&nbsp&nbsp&nbsp&nbsp<a href=\"/Kordal/Trend/Trend.cgi?"
        "IP_port_remote=23&IP_addr_remote=10.0.0.9&IP_port_local=&SectionName=TrendUSO2A(B)Channel2\">"
        "Архивные параметры</a></td></tr>";
    EXPECT_TRUE(Has(r.out, tcpDevice2));
    EXPECT_TRUE(Has(r.out,
                    "<tr class='ui_columns_row row0'><td><a href=\"/Kordal/USO/USO.cgi?com=3&SectionName="
                    "USO1A(B)Channel2\">1</a></td>"));
    EXPECT_TRUE(Has(r.out, "<a href=\"/Kordal/USO/USO.cgi?com=3&SectionName=USO3A(B)Channel2\">3</a>"));
    EXPECT_FALSE(Has(r.out, "USO4A(B)"));
    EXPECT_TRUE(Has(r.out,
                    "/Kordal/USO/USO.cgi?IP_port_remote=7000&IP_addr_remote=10.0.0.7&IP_port_local=7001&"
                    "SectionName=USO2Modbus(TCP)Channel1\">2</a>"));
    EXPECT_TRUE(Has(r.out, "/Kordal/USO/USO.cgi?com=4&SectionName=USO1Old(Y)Channel01\">1</a>"));
    EXPECT_TRUE(Has(r.out,
                    "<Div style=\"height:100px; width:70%;padding-left:50px;overflow-y: scroll;\">"
                    "<table class='ui_columns' id=\"DriversTable\" width=\"100%\" border='1'>\n"
                    "<tr class='ui_columns_heads'><th width=\"30%\">УСО</th><th width=\"70%\">Параметры</th>"));

    // Showing the overview creates the per-driver links; it writes nothing else.
    EXPECT_EQ(std::string(kDriversDir) + "modbus.ini", r.links[std::string(kDriversDir) + "ModbusTCP"]);
    EXPECT_EQ(std::string(kDriversDir) + "iec.ini", r.links[std::string(kDriversDir) + "IEC104"]);
    EXPECT_EQ(std::string(kDriversDir) + "oldx.ini", r.links[std::string(kDriversDir) + "OldX"]);
    EXPECT_EQ(std::string(kDriversDir) + "esc.ini", r.links[std::string(kDriversDir) + "EscD"]);
    EXPECT_EQ(ToCp866(Fixture("kordal-overview.ini")), r.files[kKordalIni]);
}

// Without kordal.ini (or drivers) the defaults and an empty overview; a key
// stored empty shows the empty value.
TEST(QuorvelForm, DefaultsAndEmptyValues)
{
    CgiRun run;
    run.cgi = kQuorvel;
    CgiResult none = RunCgi(run);
    ASSERT_TRUE(RanCleanly(none));
    EXPECT_TRUE(MatchesGolden("form-empty.html", none.out));
    EXPECT_TRUE(Has(none.out, "<option value=\"1\" selected='selected'>Режим опроса</option>"));
    EXPECT_TRUE(Has(none.out, "<option value=\"1\" selected='selected'>Да</option>"));
    EXPECT_TRUE(Has(none.out, "name=\"var_primary\" value=\"ВД1\""));
    EXPECT_TRUE(Has(none.out, "<th width=\"94%\">Драйвер</th></tr>\n</table>\n</body></html>"));
    EXPECT_TRUE(none.links.empty());

    CgiResult other = RunCgi(Quorvel("", "[General Options]\nquan_channels=0\n"));
    ASSERT_TRUE(RanCleanly(other));
    EXPECT_TRUE(Has(other.out, "name=\"var_primary\" value=\"ВД1\""));

    CgiResult empty = RunCgi(Quorvel("", "[General Options]\nwork_mode=\nroll_trend_conv=\nvar_primary=\n"));
    ASSERT_TRUE(RanCleanly(empty));
    EXPECT_FALSE(Has(empty.out, "selected"));
    EXPECT_TRUE(Has(empty.out, "name=\"var_primary\" value=\"\""));
}

// An empty mode shows the form and saves nothing.
TEST(QuorvelForm, AnEmptyModeShowsTheForm)
{
    CgiResult plain = RunCgi(Quorvel("", Fixture("kordal-overview.ini")));
    CgiResult empty = RunCgi(Quorvel("mode=&var_primary=X&work_mode=2", Fixture("kordal-overview.ini")));
    ASSERT_TRUE(RanCleanly(empty));
    EXPECT_EQ(plain.out, empty.out);
    EXPECT_EQ(ToCp866(Fixture("kordal-overview.ini")), empty.files[kKordalIni]);
}

// Stored addresses, ports, driver types and descriptions are escaped in the
// links and texts; the browser reads the same values, a query value's "&" and
// "=" percent-encoded. (The description loses its first "(" and the first ")"
// after it, here the one of "alert(3)".)
TEST(QuorvelForm, EscapesStoredValues)
{
    CgiResult r = RunCgi(Quorvel("", Fixture("kordal-escaping.ini")));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_TRUE(MatchesGolden("form-escaping.html", r.out));
    const std::string overview = r.out.substr(r.out.find("id=\"DriversTable\""));
    for (const char* raw : {"<script>", "<b>T", "<img", "<i>", "\"onmouseover", "a'b", "Q\"", "1&2"})
        EXPECT_FALSE(Has(overview, raw)) << raw;
    EXPECT_TRUE(Has(overview,
                    "<a href=\"/Kordal/chanel/chanel.cgi?IP_port_remote=1%262&IP_addr_remote=&quot;&gt;"
                    "&lt;script&gt;alert(1)&lt;/script&gt;&IP_port_local=\">Порт(&quot;&gt;&lt;script&gt;"
                    "alert(1)&lt;/script&gt;;1&amp;2)</a>"));
    EXPECT_TRUE(Has(overview, "<b>&lt;b&gt;T(Q&quot;)</b>"));
    EXPECT_TRUE(Has(overview, "&SectionName=USO1&lt;b&gt;T(Q&quot;)Channel3\">1</a>"));
    EXPECT_TRUE(Has(overview,
                    "<a href=\"/Kordal/chanel/chanel.cgi?com=2&quot;onmouseover%3D&quot;x&"
                    "SectionName=Channel4\">"
                    "Порт 2&quot;onmouseover=&quot;x</a>"));
    EXPECT_TRUE(Has(overview, "<b>&lt;img src=x onerror=alert(3&gt; &amp; &quot;D&quot;)</b>"));
    EXPECT_TRUE(Has(overview, "Порт(a&#39;b;&lt;i&gt;;&amp;amp;)"));
}

// Character references in a driver's description stay as they are in the
// overview's driver title; every other "&", "<" and ">" is escaped. A title
// made of the driver's types from kordal.ini stays fully escaped.
TEST(QuorvelForm, DescriptionKeepsCharacterReferences)
{
    CgiRun run = Quorvel("",
                         "[Channel1 serial]\ncom_number=1\n[Options Channel1]\ntype_USO=Merc\n"
                         "type_protocol=M230\n[Channel2 serial]\ncom_number=1\n[Options Channel2]\n"
                         "type_USO=&laquo;\ntype_protocol=&#8212;\n");
    run.files[std::string(kDriversDir) + "merc.ini"] =
        "[driver merc]\ntype_USO=Merc\ntype_protocol=M230\nDescription=(&laquo;Меркурий&raquo; &#8212; 230 & <b>)\n";
    CgiResult r = RunCgi(run);
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_TRUE(Has(r.out, "<b>&laquo;Меркурий&raquo; &#8212; 230 &amp; &lt;b&gt;</b>")) << r.out;
    EXPECT_TRUE(Has(r.out, "<b>&amp;laquo;(&amp;#8212;)</b>")) << r.out;
}

// quan_USO beyond the highest device number lists devices 1 .. 99999 only,
// every row shaded by its ordinal and linking its own device. The page is
// about 41 MB: the budget leaves room for a busy machine.
TEST(QuorvelForm, DeviceTableStopsAtTheHighestDeviceNumber)
{
    CgiRun run = Quorvel("",
                         "[Channel1 serial]\ncom_number=1\n[Options Channel1]\ntype_USO=A\n"
                         "type_protocol=B\nquan_USO=2147483647\n");
    run.timeoutMs = 60000;
    CgiResult r = RunCgi(run);
    ASSERT_TRUE(RanCleanly(r));
    const auto deviceRow = [](const std::string& shade, const std::string& k) {
        const std::string device = "USO" + k + "A(B)Channel1\">";
        return "<tr class='ui_columns_row " + shade +
               "'><td><a href=\"/Kordal/USO/USO.cgi?com=1&SectionName=" + device + k +
               "</a></td><td><a href=\"/Kordal/Attach/Attach.cgi?com=1&SectionName=Attach" + device +
               "Оперативные параметры</a>&nbsp&nbsp&nbsp&nbsp&nbsp&nbsp&nbsp<a href=\"/Kordal/Trend/Trend.cgi?com=1&"
               "SectionName=Trend" +
               device + "Архивные параметры</a></td></tr>\n";
    };
    EXPECT_TRUE(Has(r.out, "<th width=\"70%\">Параметры</th></tr>\n" + deviceRow("row0", "1") + deviceRow("row1", "2") +
                               deviceRow("row0", "3")));
    EXPECT_TRUE(Has(r.out, deviceRow("row1", "99998") + deviceRow("row0", "99999") + "</table>\n"));
    EXPECT_FALSE(Has(r.out, "SectionName=USO100000"));
    const std::string tail = "Архивные параметры</a></td></tr>\n</table>\n</Div></td></tr>\n</table>\n</body></html>";
    EXPECT_EQ(r.out.size() - tail.size(), r.out.rfind(tail));
}

}  // namespace
