// addTag end to end: the operative parameters of a driver, one row each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TagsE2E.h"

using kordal_test::CgiResult;
using kordal_test::CgiRun;
using kordal_test::MatchesGolden;
using kordal_test::RunCgi;
using tags_test::AfterSetup;
using tags_test::Between;
using tags_test::Body;
using tags_test::Count;
using tags_test::kAddTag;
using tags_test::RanCleanly;
using tags_test::Request;

namespace {

// The check box names of the rows, in page order.
std::vector<std::string> RowNames(const std::string& body)
{
    std::vector<std::string> names;
    const std::string marker = "type='checkbox' name=\"";
    for (size_t at = body.find(marker); at != std::string::npos; at = body.find(marker, at + 1)) {
        const size_t start = at + marker.size();
        names.push_back(body.substr(start, body.find('"', start) - start));
    }
    return names;
}

// Rows in the order of (name, argument count): a name described twice with
// the same count once (the first description), with two counts twice; only
// the operative group is listed.
TEST(AddTag, ListsTheDriversOperativeParametersInMapOrder)
{
    CgiResult r = RunCgi(Request(kAddTag, "typeUSO=DRV&typeProtocol=P"));
    ASSERT_TRUE(RanCleanly(r));
    const std::string body = Body(r);
    EXPECT_TRUE(MatchesGolden("addtag-drv.html", r.out));
    EXPECT_EQ((std::vector<std::string>{"status_Current", "status_Current(Phase)",
                                        "status_Mode(Kind,Level,Flag,Cond,Other,Plain)", "status_Quoted",
                                        "status_Status", "status_Voltage(Phase)"}),
              RowNames(body));
    EXPECT_EQ(std::string::npos, body.find("Второе напряжение"));
    EXPECT_EQ(std::string::npos, body.find("Counter"));
    EXPECT_NE(
        std::string::npos,
        body.find("<tr class='ui_columns_row row1'><td><label><input class='ui_checkbox' type='checkbox' "
                  "name=\"status_Current(Phase)\" value=\"1\"> Current(Phase)</label></td><td>Вещ32</td>"
                  "<td>А</td><td>Ток фазы</td><td><input class='ui_textbox' type='text' "
                  "name=\"count_Current(Phase)\" value=\"1\" size=\"9\" maxlength=\"256\" width=\"100%\"></td></tr>"));
    EXPECT_NE(std::string::npos, body.find("> Status</label></td><td></td><td></td><td>Информация отсутствует</td>"));
    EXPECT_NE(
        std::string::npos,
        body.find(
            "<td>&laquo;Текст&raquo; &lt;b&gt;&quot;жирный&quot;&lt;/b&gt; &amp; &#39;кавычки&#39; &#8212;</td>"));
    EXPECT_EQ(6u, Count(body, "value=\"1\" size=\"9\""));
    EXPECT_EQ(0u, Count(body, "checked"));
}

// olddrv.ini drivers carry no texts; missing parameters read no description.
TEST(AddTag, OldDriversAndMissingDrivers)
{
    CgiResult r = RunCgi(Request(kAddTag, "typeUSO=OLD&typeProtocol=X"));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_TRUE(MatchesGolden("addtag-olddrv.html", r.out));
    EXPECT_EQ((std::vector<std::string>{"status_Energy(a,b)", "status_Power"}), RowNames(Body(r)));
    EXPECT_EQ(2u, Count(Body(r), "<td></td><td></td><td>Информация отсутствует</td>"));

    for (const char* query : {"", "typeUSO=&typeProtocol=", "typeUSO=NONE&typeProtocol=Y"}) {
        SCOPED_TRACE(query);
        r = RunCgi(Request(kAddTag, query));
        ASSERT_TRUE(RanCleanly(r));
        EXPECT_EQ(0u, Count(Body(r), "ui_columns_row"));
        EXPECT_NE(std::string::npos, r.out.find("<img src=\"./MsgWaitConf.gif\"/></div></div></body> </html>"));
    }
}

// The description text alone decides the row's layout: with a text and no
// type, the empty type name, the unit and the text; with a type and an empty
// text, two empty cells and "Информация отсутствует".
TEST(AddTag, RowLayoutFollowsTheDescriptionText)
{
    CgiRun run = Request(kAddTag, "typeUSO=LAY&typeProtocol=X");
    run.rawFiles["/plx/guicfg/kordal/drivers/LAYX"] = kordal_test::ToCp866(
        "[driver lay]\ntype_USO=LAY\ntype_protocol=X\n[Unit Dictionary]\n1=1,Description=(В)\n"
        "[Attach lay]\n1=Level,Description=(Уровень),Unit=1\n"
        "2=Flow,Description=(),Unit=1,Type=4\n");
    CgiResult r = RunCgi(run);
    ASSERT_TRUE(RanCleanly(r));
    const std::string body = Body(r);
    EXPECT_EQ((std::vector<std::string>{"status_Flow", "status_Level"}), RowNames(body));
    EXPECT_NE(std::string::npos, body.find("> Flow</label></td><td></td><td></td><td>Информация отсутствует</td>"));
    EXPECT_NE(std::string::npos, body.find("> Level</label></td><td></td><td>В</td><td>Уровень</td>"));
}

// The description path: no way out of the drivers directory, a FIFO does not block.
TEST(AddTag, ReadsOnlyPlainDescriptionFilesOfTheDriversDirectory)
{
    CgiRun run = Request(kAddTag, "typeUSO=..&typeProtocol=/../../settings/evil.ini");
    run.files["/plx/settings/evil.ini"] = "[driver evil]\ntype_USO=E\ntype_protocol=E\n[Attach evil]\n1=Evil\n";
    CgiResult r = RunCgi(run);
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ(0u, Count(Body(r), "ui_columns_row"));

    CgiRun pipe = AfterSetup(Request(kAddTag, "typeUSO=OLD&typeProtocol=X"), "mkfifo /plx/guicfg/kordal/drivers/OLDX");
    r = RunCgi(pipe);
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ((std::vector<std::string>{"status_Energy(a,b)", "status_Power"}), RowNames(Body(r)));
}

}  // namespace

namespace {

// The dialogs stand beside both list pages, which load them from their own folders.
TEST(TagDialogs, AnswerAlikeBesideBothListPages)
{
    const struct {
        const char* trend;
        const char* attach;
        const char* query;
    } cases[] = {
        {"Kordal/Trend/addTag.cgi", "Kordal/Attach/addTag.cgi", "typeUSO=DRV&typeProtocol=P"},
        {"Kordal/Trend/editTags.cgi", "Kordal/Attach/editTags.cgi", "TypeUSO=DRV&TypeProtocol=P&tagname1=Voltage(2)"},
    };
    for (const auto& c : cases) {
        CgiResult trend = RunCgi(Request(c.trend, c.query));
        CgiResult attach = RunCgi(Request(c.attach, c.query));
        ASSERT_TRUE(RanCleanly(trend));
        ASSERT_TRUE(RanCleanly(attach));
        EXPECT_EQ(trend.out, attach.out) << c.attach;
        EXPECT_NE(std::string::npos, attach.out.find("</body> </html>"));
    }
}

}  // namespace
