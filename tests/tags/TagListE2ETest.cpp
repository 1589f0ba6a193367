// Trend.cgi and Attach.cgi end to end: the two tag lists of a device in the
// sandbox, bodies compared to the byte with golden files, the expectations
// that matter asserted on their own.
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
using tags_test::kAttach;
using tags_test::kTrend;
using tags_test::RanCleanly;
using tags_test::Request;

namespace {

// The binding keys of the rows, in page order.
std::vector<std::string> RowKeys(const std::string& body)
{
    std::vector<std::string> keys;
    const std::string marker = "<input type=\"hidden\" class=\"ui_hidden\" value=\"";
    for (size_t at = body.find(marker); at != std::string::npos; at = body.find(marker, at + 1)) {
        const size_t start = at + marker.size();
        keys.push_back(body.substr(start, body.find('"', start) - start));
    }
    return keys;
}

std::string Title(const std::string& body)
{
    return Between(body, "<font size=\"+1\">", "</font> </div>");
}

// The footer's four hidden fields.
std::string Footer(const std::string& body)
{
    return Between(body, "</table></span></td></tr></table>", "<div id=\"cover_div\">");
}

// Recorder and pen order: unbound keys (weight 0) first, a recorder above 4294
// wraps below the small ones' end, a negative recorder sorts last; two entries
// under one key give two rows; the comment key gives none and takes no number.
TEST(TrendList, ShowsTheTagsSortedByRecorderAndPen)
{
    CgiResult r = RunCgi(Request(kTrend, "SectionName=TrendUSO3DRV(P)Channel5&com=2"));
    ASSERT_TRUE(RanCleanly(r));
    const std::string body = Body(r);
    EXPECT_TRUE(MatchesGolden("trend-uso3.html", r.out));

    EXPECT_EQ((std::vector<std::string>{"Нет привязки1", "Нет привязки2", "Смп1.Перо1 Нет привязки", "Смп1.Перо2",
                                        "Смп1.Перо2", "Смп1.Перо10", "Смп2.Перо1", "Смп5000.Перо1", "Смп-1.Перо1"}),
              RowKeys(body));
    EXPECT_EQ(std::string::npos, body.find("test_param1"));
    EXPECT_EQ(1u, Count(body, "id=\"btn_EditParams8\""));
    EXPECT_EQ(0u, Count(body, "btn_EditParams9"));
    EXPECT_EQ("Порт2 :Тестовый драйвер: УСО3<br> Архивные параметры", Title(body));
    EXPECT_EQ(
        "<input type=\"hidden\" name=\"typeUSO\" value=\"DRV\"><input type=\"hidden\" name=\"typeProtocol\" "
        "value=\"P\"><input type=\"hidden\" name=\"USO\" value=\"3\"><input type=\"hidden\" name=\"Channel\" "
        "value=\"Channel5\">",
        Footer(body));

    // The script call: button, name, key, koef, sch, per, var, dep, start.
    EXPECT_NE(std::string::npos,
              body.find("onclick=\"EditTrend('btn_EditParams3','Counter(5)','Смп1.Перо2','','a;b','','','4','')\" "
                        "id=\"btn_EditParams3\""));
    EXPECT_NE(std::string::npos,
              body.find("EditTrend('btn_EditParams5','Voltage(1)','Смп1.Перо10','','','60','','','start')"));
    // Hidden fields in the order koef, sch, var, per, dep, start.
    EXPECT_NE(std::string::npos,
              body.find("name=\"Counter(%)_koef\" value=\"1.5\"><input class='ui_hidden' type='hidden' "
                        "name=\"Counter(%)_sch\" value=\"\"><input class='ui_hidden' type='hidden' "
                        "name=\"Counter(%)_var\" value=\"ev\"><input class='ui_hidden' type='hidden' "
                        "name=\"Counter(%)_per\" value=\"\"><input class='ui_hidden' type='hidden' "
                        "name=\"Counter(%)_dep\" value=\"\"><input class='ui_hidden' type='hidden' "
                        "name=\"Counter(%)_OnStartDriver\" value=\"\">"));
    // Described with text: type, unit with the hidden fields, description, group.
    EXPECT_NE(
        std::string::npos,
        body.find("<td>Цел32 (без знака)</td><td>В<input class='ui_hidden' type='hidden' name=\"Counter(5)_koef\""));
    EXPECT_NE(std::string::npos, body.find("<td>Счётчик</td><td>Измерения</td><td>Смп1.Перо2<input"));
    // Described by both groups: the operative description wins.
    EXPECT_NE(std::string::npos, body.find("<td>Ток</td><td>Оперативные</td><td>Смп2.Перо1<input"));
    EXPECT_EQ(std::string::npos, body.find("Ток архивный"));
    // Not described: the fifth cell is a blank; the unbound key shows in red.
    EXPECT_NE(std::string::npos,
              body.find("<td></td><td>Информация отсутствует</td><td> </td><td><font color=\"red\">Нет привязки</font> "
                        "<input type=\"hidden\" class=\"ui_hidden\" value=\"Нет привязки2\"></td>"));
}

// Described with an empty text, the fifth cell is empty; olddrv.ini describes
// the driver OLD(X) that has no file of its own.
TEST(TrendList, FallsBackToOldDriversAndTellsEmptyFromMissingDescriptions)
{
    CgiResult r = RunCgi(Request(kTrend, "SectionName=TrendUSO1OLD(X)Channel7&com=3"));
    ASSERT_TRUE(RanCleanly(r));
    const std::string body = Body(r);
    EXPECT_TRUE(MatchesGolden("trend-olddrv.html", r.out));
    EXPECT_EQ("Порт3 :Старый драйвер: УСО1<br> Архивные параметры", Title(body));
    EXPECT_EQ((std::vector<std::string>{"Смп1.Перо1", "Смп1.Перо2", "Смп1.Перо3"}), RowKeys(body));
    EXPECT_EQ(2u, Count(body, "<td></td><td>Информация отсутствует</td><td></td><td>Смп1.Перо"));
    EXPECT_EQ(1u, Count(body, "<td></td><td>Информация отсутствует</td><td> </td><td>Смп1.Перо3<input"));
}

// No request at all: an empty device, the port part "Порт(;) :", no rows.
TEST(TrendList, WithoutARequestShowsAnEmptyList)
{
    CgiRun run = Request(kTrend, "");
    run.env["QUERY_STRING"] = kordal_test::kUnset;
    CgiResult r = RunCgi(run);
    ASSERT_TRUE(RanCleanly(r));
    const std::string body = Body(r);
    EXPECT_TRUE(MatchesGolden("trend-no-request.html", r.out));
    EXPECT_EQ("Порт(;) :: УСО<br> Архивные параметры", Title(body));
    EXPECT_EQ(0u, Count(body, "ui_columns_row"));
    EXPECT_EQ(
        "<input type=\"hidden\" name=\"typeUSO\" value=\"\"><input type=\"hidden\" name=\"typeProtocol\" "
        "value=\"\"><input type=\"hidden\" name=\"USO\" value=\"\"><input type=\"hidden\" name=\"Channel\" "
        "value=\"\">",
        Footer(body));
}

// The variable order: unknown and short keys weigh 0, each type by number, a
// number of 100000 reaches the next type (equal weights keep the section's
// order), a negative number goes below the type. No dep is shown or passed.
TEST(AttachList, ShowsTheTagsSortedByVariable)
{
    CgiResult r = RunCgi(Request(kAttach, "SectionName=AttachUSO3DRV(P)Channel5&com=2"));
    ASSERT_TRUE(RanCleanly(r));
    const std::string body = Body(r);
    EXPECT_TRUE(MatchesGolden("attach-uso3.html", r.out));

    EXPECT_EQ(
        (std::vector<std::string>{"x", "Нет привязки1", "АВ9", "АВ10", "ВА-5", "АВ100000", "ВА0", "ВА2", "ДВ1", "ПЦ1"}),
        RowKeys(body));
    EXPECT_EQ("Порт2 :Тестовый драйвер: УСО3<br> Оперативные параметры", Title(body));
    // button, name, key, koef, sch, per, var, start: the entry's dep=9 is not passed.
    EXPECT_NE(std::string::npos,
              body.find("onclick=\"EditAttach('btn_EditParams7','Voltage(2)','ВА2','','','10','','')\" "
                        "id=\"btn_EditParams7\""));
    EXPECT_NE(std::string::npos,
              body.find("EditAttach('btn_EditParams3','Current','АВ10','3+start','','','','start')"));
    EXPECT_EQ(0u, Count(body, "_dep"));
    EXPECT_EQ(10u, Count(body, "_OnDriverStart\""));
    // Only the operative descriptions: Counter is described for the archive list alone.
    EXPECT_NE(std::string::npos, body.find("name=\"Counter(5)_OnDriverStart\" value=\"\"></td><td></td>"
                                           "<td>Информация отсутствует</td><td>ДВ1<input"));
    EXPECT_EQ(0u, Count(body, "_OnStartDriver"));
    // Six cells: no group column, the binding follows the description.
    EXPECT_NE(std::string::npos, body.find("<td>Напряжение</td><td>ВА2<input"));
    EXPECT_NE(std::string::npos, body.find("<td></td><td>Информация отсутствует</td><td><font color=\"red\">"));
    EXPECT_NE(std::string::npos, body.find("<th width=\"15%\">Ед.Изм.</th>"));
    EXPECT_EQ(std::string::npos, body.find("Группа"));
    EXPECT_NE(std::string::npos, body.find("onclick=\"EditAttachMulti()\""));
    EXPECT_NE(std::string::npos, body.find("onclick=\"selectAll(true,'AttachTable')\""));
    EXPECT_NE(std::string::npos,
              body.find("<td width=\"12%\"><input class='ui_textbox' type='text' name=\"filter_type\" "
                        "value=\"\" size=\"4\" maxlength=\"256\" width=\"100%\" id=\"filter_type\""));
}

TEST(AttachList, WithoutARequestShowsAnEmptyList)
{
    CgiRun run = Request(kAttach, "");
    run.env["QUERY_STRING"] = kordal_test::kUnset;
    CgiResult r = RunCgi(run);
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_TRUE(MatchesGolden("attach-no-request.html", r.out));
    EXPECT_EQ("Порт(;) :: УСО<br> Оперативные параметры", Title(Body(r)));
    EXPECT_EQ(0u, Count(Body(r), "ui_columns_row"));
}

// The title: the port part, the driver's name once, ": УСО", the number.
TEST(TagLists, TitleForms)
{
    const struct {
        const char* cgi;
        const char* query;
        const char* title;
        const char* footer;  // typeUSO, typeProtocol, USO, Channel
    } cases[] = {
        {kTrend, "SectionName=TrendUSO3DRV(P)Channel5&IP_addr_remote=10.0.0.1&IP_port_remote=502&IP_port_local=503",
         "Порт(10.0.0.1;502;503) :Тестовый драйвер: УСО3<br> Архивные параметры", "DRV|P|3|Channel5"},
        {kTrend, "SectionName=TrendUSO3DRV(P)Channel5&IP_addr_remote=10.0.0.1&IP_port_remote=502",
         "Порт(10.0.0.1;502) :Тестовый драйвер: УСО3<br> Архивные параметры", "DRV|P|3|Channel5"},
        {kTrend, "SectionName=TrendUSO3DRV(P)Channel5&com=2&IP_port_local=503",
         "Порт2 :Тестовый драйвер: УСО3<br> Архивные параметры", "DRV|P|3|Channel5"},
        // Without a description: type_USO(type_protocol), or type_USO alone when both are the same.
        {kTrend, "SectionName=TrendUSO12abab(Q)Channel5&com=1", "Порт1 :abab(Q): УСО12<br> Архивные параметры",
         "abab|Q|12|Channel5"},
        {kTrend, "SectionName=TrendUSO4ababChannel9&com=1", "Порт1 :ab: УСО4<br> Архивные параметры",
         "ab|ab|4|Channel9"},
        {kTrend, "SectionName=TrendUSO4abcChannel9&com=1", "Порт1 :a: УСО4<br> Архивные параметры", "a|a|4|Channel9"},
        {kTrend, "SectionName=TrendUSO1A(B)(C)Channel2&com=1", "Порт1 :A(B)(C): УСО1<br> Архивные параметры",
         "A(B)|C|1|Channel2"},
        {kTrend, "SectionName=TrendUSO123456DRV(P)Channel5&com=1", "Порт1 :6DRV(P): УСО12345<br> Архивные параметры",
         "6DRV|P|12345|Channel5"},
        // A section name of the other list, or of no list: an empty device.
        {kTrend, "SectionName=AttachUSO3DRV(P)Channel5&com=2", "Порт2 :: УСО<br> Архивные параметры", "|||"},
        {kTrend, "SectionName=TrendUSO3DRV(P)Channel123456&com=2", "Порт2 :: УСО<br> Архивные параметры", "|||"},
        {kAttach, "SectionName=AttachUSO2DRV(P)Channel7&com=1",
         "Порт1 :Тестовый драйвер: УСО2<br> Оперативные параметры", "DRV|P|2|Channel7"},
        {kAttach, "SectionName=AttachUSO1OLD(X)Channel7&IP_addr_remote=h&IP_port_remote=1&IP_port_local=",
         "Порт(h;1) :Старый драйвер: УСО1<br> Оперативные параметры", "OLD|X|1|Channel7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        CgiResult r = RunCgi(Request(c.cgi, c.query));
        ASSERT_TRUE(RanCleanly(r));
        const std::string body = Body(r);
        EXPECT_EQ(c.title, Title(body));
        std::string footer;
        for (const char* name : {"typeUSO", "typeProtocol", "USO", "Channel"})
            footer += (std::string(name) == "typeUSO" ? "" : "|") +
                      Between(body, std::string("<input type=\"hidden\" name=\"") + name + "\" value=\"", "\">");
        EXPECT_EQ(c.footer, footer);
    }
}

// The section name TrendUSO3DRV(P)Channel5 reads [Trend USO3 Channel5]; the
// operative list of the same device reads [Attach USO3 Channel5]; AttachUSO1
// of channel 7 has its two olddrv.ini tags.
TEST(TagLists, ReadTheDevicesOwnSection)
{
    CgiResult r = RunCgi(Request(kAttach, "SectionName=AttachUSO1OLD(X)Channel7&com=1"));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ((std::vector<std::string>{"ВА1", "ВА2"}), RowKeys(Body(r)));
    EXPECT_NE(std::string::npos, Body(r).find("EditAttach('btn_EditParams1','Power','ВА2','','1','','','')"));
    r = RunCgi(Request(kTrend, "SectionName=TrendUSO4DRV(P)Channel5&com=2"));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ(0u, Count(Body(r), "ui_columns_row"));
}

// Request values, stored keys and entries and description texts are escaped:
// as markup, and inside the script calls first as script strings. The scripts
// receive the same strings. Character references in a description's texts
// reach the browser as they stand, as on the driver page.
TEST(TagLists, EscapeRequestAndStoredText)
{
    CgiResult r = RunCgi(Request(kTrend, "SectionName=TrendUSO2DRV(P)Channel5&com=%22%3E%3Cb%3E'x"));
    ASSERT_TRUE(RanCleanly(r));
    std::string body = Body(r);
    EXPECT_TRUE(MatchesGolden("trend-escaped.html", r.out));
    EXPECT_EQ("Порт&quot;&gt;&lt;b&gt;&#39;x :Тестовый драйвер: УСО2<br> Архивные параметры", Title(body));
    EXPECT_NE(std::string::npos, body.find("onclick=\"EditTrend('btn_EditParams0','Q\\x27x\\x22y(1)','Смп1.Перо1',"
                                           "'1\\x3c2','a\\x26b','','/script','','')\""));
    EXPECT_NE(std::string::npos, body.find("EditTrend('btn_EditParams1','Quoted','Смп1.Перо2','\\\\\\x27',"));
    EXPECT_NE(
        std::string::npos,
        body.find(
            "<td>&laquo;Текст&raquo; &lt;b&gt;&quot;жирный&quot;&lt;/b&gt; &amp; &#39;кавычки&#39; &#8212;</td>"));
    // A stored key in the binding cell, the check box name and the call.
    EXPECT_NE(std::string::npos,
              body.find("<td>Смп9.Перо9&#39;&quot;&lt;i&gt;<input type=\"hidden\" class=\"ui_hidden\" "
                        "value=\"Смп9.Перо9&#39;&quot;&lt;i&gt;\"></td>"));
    EXPECT_NE(std::string::npos, body.find("name=\"status_Status_Смп9.Перо9&#39;&quot;&lt;i&gt;\""));
    EXPECT_NE(std::string::npos, body.find("EditTrend('btn_EditParams2','Status','Смп9.Перо9\\x27\\x22\\x3ci\\x3e',"));
    EXPECT_EQ(std::string::npos, body.find("<i>"));
    EXPECT_EQ(std::string::npos, body.find("x\"y"));
    EXPECT_EQ(std::string::npos, body.find("'x\""));
    EXPECT_EQ(std::string::npos, body.find("1<2"));
    EXPECT_EQ(std::string::npos, body.find("<b>"));

    r = RunCgi(Request(kAttach,
                       "SectionName=AttachUSO2%3Cb%3E(%22')Channel5&IP_addr_remote=%3Ci%3E&IP_port_remote=%27"
                       "&IP_port_local=%22"));
    ASSERT_TRUE(RanCleanly(r));
    body = Body(r);
    EXPECT_EQ("Порт(&lt;i&gt;;&#39;;&quot;) :&lt;b&gt;(&quot;&#39;): УСО2<br> Оперативные параметры", Title(body));
    EXPECT_EQ(
        "<input type=\"hidden\" name=\"typeUSO\" value=\"&lt;b&gt;\"><input type=\"hidden\" "
        "name=\"typeProtocol\" value=\"&quot;&#39;\"><input type=\"hidden\" name=\"USO\" value=\"2\">"
        "<input type=\"hidden\" name=\"Channel\" value=\"Channel5\">",
        Footer(body));
}

// The description path is built from the request: a name that climbs out of
// the drivers directory, a FIFO or a directory in the link's place count as a
// file that cannot be opened (olddrv.ini is asked instead), and an empty name
// reads no description at all (olddrv.ini's driver without a type included).
TEST(TagLists, ReadOnlyPlainDescriptionFilesOfTheDriversDirectory)
{
    CgiRun run = Request(kTrend, "SectionName=TrendUSO3..(/../../settings/evil.ini)Channel5&com=2");
    run.files["/plx/settings/evil.ini"] =
        "[driver evil]\ntype_USO=E\ntype_protocol=E\nDescription=(Чужой)\n[Attach evil]\n"
        "1=Current,Description=(Чужое описание),Unit=1\n";
    CgiResult r = RunCgi(run);
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ("Порт2 :..(/../../settings/evil.ini): УСО3<br> Архивные параметры", Title(Body(r)));
    EXPECT_EQ(std::string::npos, Body(r).find("Чуж"));
    EXPECT_EQ(9u, Count(Body(r), "Информация отсутствует"));

    for (const char* setup : {"mkfifo /plx/guicfg/kordal/drivers/OLDX", "mkdir /plx/guicfg/kordal/drivers/OLDX"}) {
        SCOPED_TRACE(setup);
        CgiRun pipe = AfterSetup(Request(kTrend, "SectionName=TrendUSO1OLD(X)Channel7&com=3"), setup);
        r = RunCgi(pipe);
        ASSERT_TRUE(RanCleanly(r));
        EXPECT_EQ("Порт3 :Старый драйвер: УСО1<br> Архивные параметры", Title(Body(r)));
    }

    for (const char* cgi : {kTrend, kAttach}) {
        r = RunCgi(
            Request(cgi, std::string("SectionName=") + (cgi == kTrend ? "Trend" : "Attach") + "USO1Channel7&com=3"));
        ASSERT_TRUE(RanCleanly(r));
        EXPECT_EQ(std::string::npos, Body(r).find("Безымянный"));
        EXPECT_NE(std::string::npos, Title(Body(r)).find("Порт3 :: УСО1<br>"));
    }
}

// Long section names and keys are answered at once and printed to the end.
TEST(TagLists, LongSectionNamesAndOddKeysDoNotStallOrBreakThePage)
{
    const std::string opens(60000, '(');
    const std::string queries[] = {
        "SectionName=TrendUSO1" + opens + "Channel1&com=1",
        "SectionName=TrendUSO1" + opens + ")Channel1&com=1",
        "SectionName=TrendUSO1" + std::string(60000, 'C') + "Channel&com=1",
        "SectionName=Trend" + std::string(60000, '1') + "&com=1",
    };
    std::string pairs;
    for (int i = 0; i < 30000; ++i) pairs += "()";
    const std::string more[] = {"SectionName=TrendUSO1" + pairs + "xChannel1&com=1"};
    std::vector<std::string> all(std::begin(queries), std::end(queries));
    all.insert(all.end(), std::begin(more), std::end(more));
    for (const std::string& query : all) {
        CgiRun run = Request(kTrend, query);
        run.timeoutMs = 10000;
        CgiResult r = RunCgi(run);
        ASSERT_TRUE(RanCleanly(r));
        EXPECT_NE(std::string::npos, r.out.find("</Body></html>"));
    }

    CgiRun run = Request(kTrend, "SectionName=TrendUSO9DRV(P)Channel5&com=1");
    run.files["/plx/settings/kordal.ini"] =
        "[Trend USO9 Channel5]\nx=Current\nСмп=Current\nС.Перо7=Status\nСмп3.=Status\n"
        "Смп1.Перо1=Current\n";
    CgiResult r = RunCgi(run);
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ((std::vector<std::string>{"x", "Смп", "С.Перо7", "Смп1.Перо1", "Смп3."}), RowKeys(Body(r)));
    EXPECT_NE(std::string::npos, r.out.find("</Body></html>"));
}

// Keys of equal weight keep the section's byte order, however many there are
// (the unbound keys all weigh 0 in both lists).
TEST(TagLists, EqualWeightsKeepTheSectionOrder)
{
    std::vector<std::string> keys;  // byte order: 1, 10 .. 19, 2, 20 .. 24, 3 .. 9
    for (int n : {1, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 2, 20, 21, 22, 23, 24, 3, 4, 5, 6, 7, 8, 9})
        keys.push_back("Нет привязки" + std::to_string(n));
    for (const char* list : {"Trend", "Attach"}) {
        SCOPED_TRACE(list);
        std::string section = std::string("[") + list + " USO1 Channel1]\n";
        for (auto key = keys.rbegin(); key != keys.rend(); ++key) section += *key + "=Current\n";
        CgiRun run = Request(list == std::string("Trend") ? kTrend : kAttach,
                             std::string("SectionName=") + list + "USO1DRV(P)Channel1&com=1");
        run.files["/plx/settings/kordal.ini"] = section;
        CgiResult r = RunCgi(run);
        ASSERT_TRUE(RanCleanly(r));
        EXPECT_EQ(keys, RowKeys(Body(r)));
    }
}

}  // namespace
