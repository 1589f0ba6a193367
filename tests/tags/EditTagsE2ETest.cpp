// editTags end to end: the edit dialog of one tag and, with mode multi, of
// several tags, by GET and by POST.
#include <gtest/gtest.h>

#include <string>

#include "TagsE2E.h"

using kordal_test::CgiResult;
using kordal_test::CgiRun;
using kordal_test::MatchesGolden;
using kordal_test::RunCgi;
using tags_test::AfterSetup;
using tags_test::Between;
using tags_test::Body;
using tags_test::Count;
using tags_test::kEditTags;
using tags_test::RanCleanly;
using tags_test::Request;

namespace {

const std::string kCurrent = "&lt;тек. зн.&gt;";  // CURRENT_VALUE as libUI writes an attribute

// The same request as a POST body.
CgiRun Post(const std::string& body)
{
    CgiRun run = Request(kEditTags, "");
    run.method = "POST";
    run.env["QUERY_STRING"] = kordal_test::kUnset;
    run.body = body;
    return run;
}

// The value attribute of the libUI control named name ("" when missing).
std::string ValueOf(const std::string& body, const std::string& name)
{
    return Between(body, "name=\"" + name + "\" value=\"", "\"");
}

std::string Title(const std::string& body)
{
    return Between(body, "id=\"EditDlgTitle1\">", "</div>");
}

// The argument table's rows.
std::string ArgumentRows(const std::string& body)
{
    return Between(body, "<th width=\"50%\">Значение</th></tr>\n", "</table>");
}

// One tag of the described parameter Mode: a value per argument, "%" standing
// for the default, each control type; the pen binding split into its numbers.
const std::string kSingle =
    "TypeUSO=DRV&TypeProtocol=P&buttonName=btn_EditParams3&Channel=Channel5&USO=3"
    "&tagname0=Mode(2,%25,,x>2, d,t)&bind0=Смп12.Перо345&koef0=1.5&sch0=a&var0=ev&per0=60&dep0=4"
    "&OnStartDriver0=start";

TEST(EditTags, ShowsOneTagsArgumentsAndFields)
{
    CgiResult r = RunCgi(Request(kEditTags, kSingle));
    ASSERT_TRUE(RanCleanly(r));
    const std::string body = Body(r);
    EXPECT_TRUE(MatchesGolden("edit-single.html", r.out));

    EXPECT_EQ("Mode(2,%,,x&gt;2, d,t)", Title(body));
    const std::string rows = ArgumentRows(body);
    EXPECT_EQ(6u, Count(rows, "<tr class='ui_columns_row"));
    // COMBOBOX: the tag dialog's attributes, no CURRENT_VALUE option.
    EXPECT_NE(std::string::npos,
              rows.find("<select class='ui_select' name=\"Kind\" size=\"1\" onchange=\"onVarTypeListChanged(event)\" "
                        "onclick=\"onVarTypeClick(event)\" style=\"color:grey\">"));
    EXPECT_NE(std::string::npos, rows.find("<option value=\"2\" selected='selected'>Два</option>"));
    EXPECT_EQ(std::string::npos, rows.find(kCurrent));
    // NUMBER with both bounds, "%" gives the default.
    EXPECT_NE(std::string::npos, rows.find("name=\"Level\" value=\"5\" size=\"30\" maxlength=\"256\" "
                                           "id=\"Level\"onBlur=\"ValidateNUMERIC(event,0,10)\">"));
    // CHECKBOX: the description as its label; the empty value is unticked.
    EXPECT_NE(
        std::string::npos,
        rows.find(
            "<label><input class='ui_checkbox' type='checkbox' name=\"Flag\" value=\"\" id=\"Flag\"> Флаг</label>"));
    // CONDITION and unknown types: a text box named and identified by the description.
    EXPECT_NE(std::string::npos,
              rows.find("name=\"Условие\" value=\"x&gt;2\" size=\"30\" maxlength=\"256\" id=\"Условие\">"));
    EXPECT_NE(std::string::npos,
              rows.find("name=\"Прочее\" value=\" d\" size=\"30\" maxlength=\"256\" id=\"Прочее\">"));
    EXPECT_NE(std::string::npos, rows.find("<td>Текст</td><td><input class='ui_textbox' type='text' name=\"Plain\" "
                                           "value=\"t\" size=\"30\" maxlength=\"256\" id=\"Plain\"></td>"));

    EXPECT_EQ("12", ValueOf(body, "SmpNum"));
    EXPECT_EQ("345", ValueOf(body, "PeroNum"));
    EXPECT_EQ("12", ValueOf(body, "OldSmpNum"));
    EXPECT_EQ("345", ValueOf(body, "OldPeroNum"));
    EXPECT_EQ("1.5", ValueOf(body, "VarKoef"));
    EXPECT_EQ("a", ValueOf(body, "VarSch"));
    EXPECT_EQ("ev", ValueOf(body, "Event"));
    EXPECT_EQ("60", ValueOf(body, "Period"));
    EXPECT_EQ("4", ValueOf(body, "Dep"));
    EXPECT_NE(std::string::npos, body.find("<option value=\"start\" selected='selected'>Да</option>"));
    EXPECT_NE(std::string::npos, body.find("onclick=\"Save('btn_EditParams3')\""));
    EXPECT_NE(std::string::npos, body.find("<td>Самописец.Перо:</td><td><input class='ui_textbox' type='text' "
                                           "name=\"SmpNum\" value=\"12\" size=\"9\" maxlength=\"256\" width=\"100%\" "
                                           "id=\"SmpNum\">.<input class='ui_textbox' type='text' name=\"PeroNum\""));
    EXPECT_NE(std::string::npos, body.find("<img src=\"../MsgWaitConf.gif\"></p></body> </html>"));
}

// The request is read alike from the query string and from a POST body.
TEST(EditTags, PostGivesTheSameBytesAsGet)
{
    const std::string multi =
        "mode=multi&TypeUSO=DRV&TypeProtocol=P&tagname1=Mode(1,2,3)&tagname2=Voltage(1)"
        "&tagname3=Current&bind1=Смп1.Перо1&koef1=5&OnStartDriver1=start";
    for (const std::string& request : {kSingle, multi}) {
        CgiResult get = RunCgi(Request(kEditTags, request));
        CgiResult post = RunCgi(Post(request));
        ASSERT_TRUE(RanCleanly(get));
        ASSERT_TRUE(RanCleanly(post));
        EXPECT_EQ(get.out, post.out);
        EXPECT_NE(std::string::npos, post.out.find("</body> </html>"));
    }
}

// The binding: a pen of one to five digits each, an unbound key (its parts
// kept in the hidden fields only), anything else leaves all four empty. The
// patterns ignore the case of ASCII letters only.
TEST(EditTags, SplitsTheBindingIntoRecorderAndPen)
{
    const struct {
        const char* bind;
        const char* smp;
        const char* pero;
        const char* oldSmp;
        const char* oldPero;
    } cases[] = {
        {"Смп1.Перо2", "1", "2", "1", "2"},
        {"Смп12345.Перо99999", "12345", "99999", "12345", "99999"},
        {"Нет привязки7", "", "", "Нет привязки", "7"},
        {"ВА1", "", "", "", ""},
        {"Смп123456.Перо1", "", "", "", ""},
        {"Смп1.Перо2 ", "", "", "", ""},
        {"СМП1.ПЕРО2", "", "", "", ""},
        {"нет привязки7", "", "", "", ""},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bind);
        CgiResult r =
            RunCgi(Request(kEditTags, std::string("TypeUSO=DRV&TypeProtocol=P&tagname1=Current&bind1=") + c.bind));
        ASSERT_TRUE(RanCleanly(r));
        const std::string body = Body(r);
        EXPECT_EQ(c.smp, ValueOf(body, "SmpNum"));
        EXPECT_EQ(c.pero, ValueOf(body, "PeroNum"));
        EXPECT_EQ(c.oldSmp, ValueOf(body, "OldSmpNum"));
        EXPECT_EQ(c.oldPero, ValueOf(body, "OldPeroNum"));
    }
}

// The request lists fill in the byte order of the names, the first prefix a
// name begins with takes it ("period" is a per), the number after the prefix
// is not read, and a repeated name keeps its first value.
TEST(EditTags, FillsTheFieldListsByNameOrder)
{
    CgiResult r = RunCgi(Request(kEditTags,
                                 "TypeUSO=DRV&TypeProtocol=P&tagname5=Current&bind2=Смп2.Перо2&bind10=Смп10.Перо10"
                                 "&koef9=a&koef9=b&period=7&sch=x&OnStartDriver3=start"));
    ASSERT_TRUE(RanCleanly(r));
    const std::string body = Body(r);
    EXPECT_EQ("Current", Title(body));
    EXPECT_EQ("10", ValueOf(body, "SmpNum"));
    EXPECT_EQ("a", ValueOf(body, "VarKoef"));
    EXPECT_EQ("7", ValueOf(body, "Period"));
    EXPECT_EQ("x", ValueOf(body, "VarSch"));
    EXPECT_NE(std::string::npos, body.find("<option value=\"start\" selected='selected'>Да</option>"));
    // Current is described without arguments: no argument rows at all.
    EXPECT_EQ("", ArgumentRows(body));
}

// Not exactly one tag: the title counts them, no argument rows, every field empty.
TEST(EditTags, WithoutExactlyOneTagShowsACountAndEmptyFields)
{
    const struct {
        const char* query;
        const char* title;
    } cases[] = {
        {"TypeUSO=DRV&TypeProtocol=P&tagname1=Current&tagname2=Mode(1,2,3,4,5,6)&bind1=Смп1.Перо1&koef1=3"
         "&OnStartDriver1=start",
         "Редактирование 2 параметров"},
        {"TypeUSO=DRV&TypeProtocol=P&bind1=Смп1.Перо1&koef1=3", "Редактирование 0 параметров"},
        {"", "Редактирование 0 параметров"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        CgiResult r = RunCgi(Request(kEditTags, c.query));
        ASSERT_TRUE(RanCleanly(r));
        const std::string body = Body(r);
        EXPECT_EQ(c.title, Title(body));
        EXPECT_EQ("", ArgumentRows(body));
        for (const char* name : {"SmpNum", "PeroNum", "OldSmpNum", "OldPeroNum", "VarKoef", "Event", "Dep"})
            EXPECT_EQ("", ValueOf(body, name)) << name;
        EXPECT_NE(std::string::npos, body.find("<option value=\"\" selected='selected'>Нет</option>"));
    }
    CgiResult r = RunCgi(Request(kEditTags, cases[2].query));
    EXPECT_TRUE(MatchesGolden("edit-no-tag.html", r.out));
}

// Argument values: an empty pair of parentheses is one empty value (not the
// default), a blank after a comma stays, an undescribed tag shows the one row
// "Описание отсутствует", CURRENT_VALUE adds itself to a select's options.
TEST(EditTags, ArgumentValuesAndMissingDescriptions)
{
    const struct {
        const char* tag;
        const char* rows;
    } cases[] = {
        {"Voltage()",
         "<tr class='ui_columns_row row0'><td>Фаза</td><td><select class='ui_select' name=\"Phase\" size=\"1\" "
         "onchange=\"onVarTypeListChanged(event)\" onclick=\"onVarTypeClick(event)\" style=\"color:grey\">\n"
         "<option value=\"1\">A</option>\n<option value=\"2\">B</option>\n<option value=\"3\">C</option>\n"
         "</select></td></tr>\n"},
        {"Voltage(<тек. зн.>)",
         "<tr class='ui_columns_row row0'><td>Фаза</td><td><select class='ui_select' name=\"Phase\" size=\"1\" "
         "onchange=\"onVarTypeListChanged(event)\" onclick=\"onVarTypeClick(event)\" style=\"color:grey\">\n"
         "<option value=\"1\">A</option>\n<option value=\"2\">B</option>\n<option value=\"3\">C</option>\n"
         "<option value=\"&lt;тек. зн.&gt;\" selected='selected'>&lt;тек. зн.&gt;</option>\n</select></td></tr>\n"},
        {"Current( x)",
         "<tr class='ui_columns_row row0'><td>Фаза</td><td><input class='ui_textbox' type='text' name=\"Phase\" "
         "value=\" x\" size=\"30\" maxlength=\"256\" id=\"Phase\"></td></tr>\n"},
        {"Current(%25)",
         "<tr class='ui_columns_row row0'><td>Фаза</td><td><input class='ui_textbox' type='text' name=\"Phase\" "
         "value=\"A\" size=\"30\" maxlength=\"256\" id=\"Phase\"></td></tr>\n"},
        // A "%" anywhere in the value stands for the default.
        {"Current(x%25y)",
         "<tr class='ui_columns_row row0'><td>Фаза</td><td><input class='ui_textbox' type='text' name=\"Phase\" "
         "value=\"A\" size=\"30\" maxlength=\"256\" id=\"Phase\"></td></tr>\n"},
        // Described by both groups: the operative description, not the archive one.
        {"Current(B)",
         "<tr class='ui_columns_row row0'><td>Фаза</td><td><input class='ui_textbox' type='text' name=\"Phase\" "
         "value=\"B\" size=\"30\" maxlength=\"256\" id=\"Phase\"></td></tr>\n"},
        {"Unknown(1)", "<tr class='ui_columns_row row0'><td></td><td>Описание отсутствует</td><td></td></tr>\n"},
        {"Status(1)", "<tr class='ui_columns_row row0'><td></td><td>Описание отсутствует</td><td></td></tr>\n"},
        {"Status", ""},
        {"Voltage(1,2)", "<tr class='ui_columns_row row0'><td></td><td>Описание отсутствует</td><td></td></tr>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        CgiResult r = RunCgi(Request(kEditTags, std::string("TypeUSO=DRV&TypeProtocol=P&tagname1=") + c.tag));
        ASSERT_TRUE(RanCleanly(r));
        EXPECT_EQ(c.rows, ArgumentRows(Body(r)));
    }
}

// Several tags: every field starts at CURRENT_VALUE whatever the request
// carries, one nameless box per argument position up to the largest count,
// the start select printed to the byte.
TEST(EditMultiTags, ShowsCurrentValuesAndArgumentPositions)
{
    CgiResult r = RunCgi(Request(kEditTags,
                                 "mode=multi&TypeUSO=DRV&TypeProtocol=P&tagname1=Mode(1,2)"
                                 "&tagname2=Voltage(1,2,3)&tagname3=Current&bind1=Смп1.Перо1&koef1=5"
                                 "&sch1=a&OnStartDriver1=start&buttonName=b"));
    ASSERT_TRUE(RanCleanly(r));
    const std::string body = Body(r);
    EXPECT_TRUE(MatchesGolden("edit-multi.html", r.out));

    EXPECT_EQ("Редактирование 3 параметров", Title(body));
    const std::string rows = ArgumentRows(body);
    EXPECT_EQ(3u, Count(rows, "<tr class='ui_columns_row"));
    for (const char* label : {"<td>Аргумент 1</td>", "<td>Аргумент 2</td>", "<td>Аргумент 3</td>"})
        EXPECT_NE(std::string::npos, rows.find(label)) << label;
    EXPECT_EQ(3u, Count(rows, "<input class='ui_textbox' type='text' name=\"\" value=\"" + kCurrent +
                                  "\" size=\"30\" maxlength=\"256\" id=\"\" onFocus=\"onFocus(event)\" "
                                  "onblur=\"onBlur(event)\" style=\"color:grey\">"));
    for (const char* name :
         {"SmpNum", "PeroNum", "OldSmpNum", "OldPeroNum", "VarKoef", "VarSch", "Event", "Period", "Dep"})
        EXPECT_EQ(kCurrent, ValueOf(body, name)) << name;
    EXPECT_NE(std::string::npos, body.find("width=\"100%\" id=\"SmpNum\"  onFocus=\"onFocus(event)\""));
    EXPECT_NE(std::string::npos, body.find("width=\"100%\" id=\"VarKoef\" onFocus=\"onFocus(event)\""));
    EXPECT_NE(std::string::npos, body.find("width=\"100%\" id=\"Dep\"  onFocus=\"onFocus(event)\""));
    // Hidden fields after their own boxes.
    EXPECT_NE(std::string::npos, body.find("id=\"SmpNum\"  onFocus=\"onFocus(event)\" onblur=\"onBlur(event)\" "
                                           "style=\"color:grey\"><input class='ui_hidden' type='hidden' "
                                           "name=\"OldSmpNum\" value=\"" +
                                           kCurrent + "\">.<input"));
    EXPECT_EQ(
        "<tr><td>При старте</td><td><select class=\"ui_select\" name=\"OnDriverStart\" value=\"<тек. зн.>\" "
        "size=\"1\" id=\"OnDriverStart\" onchange=\"onVarTypeListChanged(event)\" style=\"color:grey\">"
        "<option value=\"\"  style=\"color: black;\">Нет\n</option>\n"
        "<option value=\"<тек. зн.>\"selected style=\"color: grey;\"><тек. зн.>\n</option>\n"
        "<option value=\"start\"  style=\"color: black;\">Да\n</option>\n</select></td></tr>",
        "<tr><td>При старте</td>" + Between(body, "<tr><td>При старте</td>", "</tr>") + "</tr>");
    EXPECT_NE(std::string::npos, body.find("<input class='ui_checkbox' type='checkbox' name=\"AllowEmptyValues\" "
                                           "value=\"1\" onclick=\"OnAllowEmptyValuesClick(event)\"> "
                                           "Разрешить пустые значения</label>"));
    EXPECT_NE(std::string::npos, body.find("onclick=\"SaveMulti(event)\""));
    EXPECT_EQ(std::string::npos, body.find("Save('"));
}

TEST(EditMultiTags, CountsEveryTagAndFindsTheLargestArgumentCount)
{
    const struct {
        const char* tags;
        const char* title;
        size_t rows;
    } cases[] = {
        {"&tagname1=Voltage(1)", "Редактирование 1 параметров", 1},
        {"", "Редактирование 0 параметров", 0},
        {"&tagname1=Current&tagname2=Status", "Редактирование 2 параметров", 0},
        {"&tagname1=Unknown()&tagname2=Status", "Редактирование 2 параметров", 1},
        {"&tagname1=Unknown(a,b,c,d)&tagname2=Mode(1,2)", "Редактирование 2 параметров", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tags);
        CgiResult r = RunCgi(Request(kEditTags, std::string("mode=multi&TypeUSO=DRV&TypeProtocol=P") + c.tags));
        ASSERT_TRUE(RanCleanly(r));
        EXPECT_EQ(c.title, Title(Body(r)));
        EXPECT_EQ(c.rows, Count(ArgumentRows(Body(r)), "<tr class='ui_columns_row"));
    }
}

// The argument positions come from the request's commas: the table stops at
// 2,048 rows, so a POST of a megabyte of commas answers quickly with a page of
// bounded size, the same bytes as a tag of exactly 2,048 positions; fewer
// positions print as before.
TEST(EditMultiTags, StopsTheArgumentTableAt2048Rows)
{
    const auto tagOf = [](size_t positions) { return "X(" + std::string(positions - 1, ',') + ")"; };
    const std::string query = "mode=multi&TypeUSO=DRV&TypeProtocol=P&tagname1=";
    const struct {
        size_t positions;
        size_t rows;
    } cases[] = {{2047, 2047}, {2048, 2048}, {2049, 2048}};
    std::string atBound;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.positions);
        CgiResult r = RunCgi(Request(kEditTags, query + tagOf(c.positions)));
        ASSERT_TRUE(RanCleanly(r));
        const std::string rows = ArgumentRows(Body(r));
        EXPECT_EQ(c.rows, Count(rows, "<tr class='ui_columns_row"));
        EXPECT_NE(std::string::npos, rows.find("<td>Аргумент " + std::to_string(c.rows) + "</td>"));
        EXPECT_EQ(std::string::npos, rows.find("<td>Аргумент " + std::to_string(c.rows + 1) + "</td>"));
        if (c.positions == 2048) atBound = r.out;
    }

    CgiRun huge = Post(query + tagOf(1u << 20));
    huge.timeoutMs = 10000;
    CgiResult r = RunCgi(huge);
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ(2048u, Count(ArgumentRows(Body(r)), "<tr class='ui_columns_row"));
    EXPECT_LT(r.out.size(), 1u << 20);
    EXPECT_TRUE(atBound == r.out) << "not the page of exactly 2,048 positions";
}

// Request values printed into markup are escaped; the save call gets the
// button name as a script string.
TEST(EditTags, EscapesRequestValues)
{
    CgiResult r = RunCgi(Request(kEditTags,
                                 "TypeUSO=DRV&TypeProtocol=P&buttonName=x')%3Balert(1)//%22%3C"
                                 "&tagname1=%3Cscript%3E(1)&bind1=%22%3E&koef1=%22%3E%3Ci%3Ex"));
    ASSERT_TRUE(RanCleanly(r));
    const std::string body = Body(r);
    EXPECT_TRUE(MatchesGolden("edit-escaped.html", r.out));
    EXPECT_NE(std::string::npos, body.find("onclick=\"Save('x\\x27);alert(1)//\\x22\\x3c')\""));
    EXPECT_EQ("&lt;script&gt;(1)", Title(body));
    EXPECT_EQ("&quot;&gt;&lt;i&gt;x", ValueOf(body, "VarKoef"));
    EXPECT_EQ(std::string::npos, body.find("<script>"));
    EXPECT_EQ(std::string::npos, body.find("<i>"));
}

// The driver names from the request: a name that climbs out of the drivers
// directory and a FIFO in the link's place count as files that cannot be
// opened; an empty name reads no description, not even olddrv.ini's driver
// without a type.
TEST(EditTags, ReadsOnlyPlainDescriptionFilesOfTheDriversDirectory)
{
    const std::string missing =
        "<tr class='ui_columns_row row0'><td></td><td>Описание отсутствует</td><td></td></tr>\n";
    CgiRun run = Request(kEditTags, "TypeUSO=..&TypeProtocol=/../../settings/evil.ini&tagname1=Evil");
    run.files["/plx/settings/evil.ini"] = "[driver evil]\ntype_USO=E\ntype_protocol=E\n[Attach evil]\n1=Evil\n";
    CgiResult r = RunCgi(run);
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ(missing, ArgumentRows(Body(r)));

    CgiRun pipe = AfterSetup(Request(kEditTags, "TypeUSO=OLD&TypeProtocol=X&tagname1=Energy(1,2)"),
                             "mkfifo /plx/guicfg/kordal/drivers/OLDX");
    r = RunCgi(pipe);
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ(2u, Count(ArgumentRows(Body(r)), "<tr class='ui_columns_row"));
    EXPECT_NE(std::string::npos, ArgumentRows(Body(r)).find("<td>Аргумент 2</td>"));

    r = RunCgi(Request(kEditTags, "TypeUSO=&TypeProtocol=&tagname1=Hidden"));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ(missing, ArgumentRows(Body(r)));
}

}  // namespace
