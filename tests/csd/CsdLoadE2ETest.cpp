// csd.cgi mode load end to end: the dialog of one channel of vkrconf.ini,
// with stored values, with the defaults, and with hostile section names and
// values, which are escaped wherever they are printed.
#include <gtest/gtest.h>

#include "CsdE2E.h"

using namespace csd_test;
using kordal_test::CgiResult;
using kordal_test::CgiRun;
using kordal_test::MatchesGolden;
using kordal_test::RunCgi;
using kordal_test::ToCp866;

namespace {

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The stored channel ttyS1: every control shows its value and is named and
// identified by its key followed by the section.
TEST(CsdLoad, ShowsTheStoredChannel)
{
    CgiResult r = RunCgi(Csd("mode=load&section=ttyS1_add", Fixture("vkrconf.ini")));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_TRUE(MatchesGolden("load-ttyS1.html", r.out));

    // Header, scripts, an empty line, then the title line.
    const std::string start = PAGE_HEADER + "\n" + JAVASCRIPT + "\n" +
                              "<p align=\"center\"> <h2>Порт №2(ttyS1)</h2></p><form class='ui_form'";
    EXPECT_EQ(0u, r.out.find(start));
    const std::string end = "</form>\n\n<div id=\"status\"></div>\n</body>\n</html>\n";
    ASSERT_GE(r.out.size(), end.size());
    EXPECT_EQ(end, r.out.substr(r.out.size() - end.size()));

    EXPECT_TRUE(Has(r.out, "name=\"ttyttyS1_add\" value=\"ttyS1\" size=\"30\" maxlength=\"50\" id=\"ttyttyS1_add\">"));
    EXPECT_TRUE(Has(r.out,
                    "name=\"telttyS1_add\" value=\"+79001234567\" size=\"30\" maxlength=\"50\" "
                    "id=\"telttyS1_add\">"));
    EXPECT_TRUE(Has(r.out, "name=\"toutttyS1_add\" value=\"30\""));
    EXPECT_TRUE(Has(r.out, "name=\"Init_strttyS1_add\" value=\"AT&amp;F\" size=\"30\" maxlength=\"256\""));
    EXPECT_TRUE(Has(r.out, "<option value=\"9600\" selected='selected'>9600</option>"));
    EXPECT_TRUE(Has(r.out, "<option value=\"7\" selected='selected'>7</option>"));
    EXPECT_TRUE(Has(r.out, "<option value=\"2\" selected='selected'>2</option>"));
    EXPECT_TRUE(Has(r.out, "<option value=\"even\" selected='selected'>even</option>"));
    EXPECT_TRUE(Has(r.out, "<td>M\xD0\xBE\xD0\xB4\xD0\xB5\xD0\xBC: </td>"));  // a Latin M, then Cyrillic
    EXPECT_TRUE(Has(r.out, "name=\"section\" value=\"ttyS1_add\""));
    EXPECT_TRUE(Has(r.out, "name=\"dlg_width\" value=\"550px\""));
    EXPECT_TRUE(Has(r.out, "name=\"dlg_height\" value=\"400px\""));
    EXPECT_EQ(ToCp866(Fixture("vkrconf.ini")), r.files[kVkrconf]);  // loading writes nothing
}

// Missing or empty values show the defaults; tel and Init_str have none.
// The same dialog for a missing section and for a missing file.
TEST(CsdLoad, FillsMissingAndEmptyValuesWithTheDefaults)
{
    CgiResult missing = RunCgi(Csd("mode=load&section=ttyS4_add", Fixture("vkrconf.ini")));
    ASSERT_TRUE(RanCleanly(missing));
    EXPECT_TRUE(MatchesGolden("load-defaults.html", missing.out));
    EXPECT_TRUE(Has(missing.out, "<h2>Порт №5(ttyS4)</h2>"));
    EXPECT_TRUE(Has(missing.out, "name=\"ttyttyS4_add\" value=\"ttyS2\""));
    EXPECT_TRUE(Has(missing.out, "name=\"toutttyS4_add\" value=\"60\""));
    EXPECT_TRUE(Has(missing.out, "name=\"telttyS4_add\" value=\"\""));
    EXPECT_TRUE(Has(missing.out, "name=\"Init_strttyS4_add\" value=\"\""));
    EXPECT_TRUE(Has(missing.out, "<option value=\"115200\" selected='selected'>115200</option>"));
    EXPECT_TRUE(Has(missing.out, "<option value=\"8\" selected='selected'>8</option>"));
    EXPECT_TRUE(Has(missing.out, "<option value=\"1\" selected='selected'>1</option>"));
    EXPECT_TRUE(Has(missing.out, "<option value=\"not\" selected='selected'>not</option>"));

    CgiResult noFile = RunCgi(Csd("mode=load&section=ttyS4_add", ""));
    ASSERT_TRUE(RanCleanly(noFile));
    EXPECT_EQ(missing.out, noFile.out);
    EXPECT_EQ(0u, noFile.files.count(kVkrconf));

    // ttyS2: tty empty, tout missing, tel empty, a com_baud without digits.
    CgiResult partly = RunCgi(Csd("mode=load&section=ttyS2_add", Fixture("vkrconf.ini")));
    ASSERT_TRUE(RanCleanly(partly));
    EXPECT_TRUE(Has(partly.out, "name=\"ttyttyS2_add\" value=\"ttyS2\""));
    EXPECT_TRUE(Has(partly.out, "name=\"toutttyS2_add\" value=\"60\""));
    EXPECT_TRUE(Has(partly.out, "name=\"telttyS2_add\" value=\"\""));
    // "abc" reads as 0, which no rate equals: no option is selected.
    const size_t baud = partly.out.find("name=\"com_baudttyS2_add\"");
    ASSERT_NE(std::string::npos, baud);
    const std::string select = partly.out.substr(baud, partly.out.find("</select>", baud) - baud);
    EXPECT_FALSE(Has(select, "selected"));
    EXPECT_TRUE(Has(select, "<option value=\"300\">300</option>"));
}

// The port number of the title comes from a whole-text match of
// ttyS<1-5 digits>_add.
TEST(CsdLoad, TitleForms)
{
    const struct {
        const char* section;
        const char* title;
    } cases[] = {
        {"ttyS0_add", "<h2>Порт №1(ttyS0)</h2>"},
        {"ttyS007_add", "<h2>Порт №8(ttyS007)</h2>"},
        {"ttyS99999_add", "<h2>Порт №100000(ttyS99999)</h2>"},
        {"ttyS123456_add", "<h2>Порт №1(ttyS)</h2>"},
        {"xttyS1_add", "<h2>Порт №1(ttyS)</h2>"},
        {"ttyS1_addx", "<h2>Порт №1(ttyS)</h2>"},
        {"", "<h2>Порт №1(ttyS)</h2>"},
    };
    for (const auto& c : cases) {
        CgiResult r = RunCgi(Csd(std::string("mode=load&section=") + c.section, ""));
        ASSERT_TRUE(RanCleanly(r)) << c.section;
        EXPECT_TRUE(Has(r.out, c.title)) << c.section;
        EXPECT_TRUE(Has(r.out, std::string("name=\"tty") + c.section + "\" value=\"ttyS2\"")) << c.section;
    }
}

// A section name and stored values holding markup are escaped in every name,
// value and id attribute; the browser still reads the same texts.
TEST(CsdLoad, EscapesTheSectionAndStoredValues)
{
    const std::string hostile = "x\"><script>alert(1)</script>";
    const std::string vkrconf = "[" + hostile + "]\ntty=\"><img src=x onerror=alert(2)>\ntel='&<b>\n";
    CgiResult r = RunCgi(Csd("mode=load&section=" + hostile, vkrconf));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_TRUE(MatchesGolden("load-escaped.html", r.out));
    const std::string body = r.out.substr(PAGE_HEADER.size() + JAVASCRIPT.size());
    EXPECT_FALSE(Has(body, "<script>alert(1)"));
    EXPECT_FALSE(Has(body, "<img"));
    EXPECT_FALSE(Has(body, "<b>"));
    const std::string name = "ttyx&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;";
    EXPECT_TRUE(Has(body, "name=\"" + name +
                              "\" value=\"&quot;&gt;&lt;img src=x onerror=alert(2)&gt;\" size=\"30\" "
                              "maxlength=\"50\" id=\"" +
                              name + "\">"));
    EXPECT_TRUE(Has(body, "value=\"&#39;&amp;&lt;b&gt;\""));
    EXPECT_TRUE(Has(body, "id=\"com_parityx&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;\""));
    EXPECT_TRUE(Has(body, "name=\"section\" value=\"x&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;\""));
}

// Only "load" and "save", exactly, answer; anything else answers nothing at
// all and leaves the file alone.
TEST(CsdMode, AnyOtherModeAnswersNothing)
{
    for (const char* query : {"mode=Load&section=ttyS1_add", "mode=SAVE&section=ttyS1_add&tty=x",
                              "mode=Save&section=ttyS1_add&tty=x", "mode=&section=ttyS1_add", "section=ttyS1_add&tty=x",
                              "mode=load%20&section=ttyS1_add", "mode=saves&section=ttyS1_add&tty=x", ""}) {
        CgiResult r = RunCgi(Csd(query, Fixture("vkrconf.ini")));
        ASSERT_TRUE(RanCleanly(r)) << query;
        EXPECT_EQ("", r.out) << query;
        EXPECT_EQ(ToCp866(Fixture("vkrconf.ini")), r.files[kVkrconf]) << query;
    }
    CgiRun unset = Csd("", Fixture("vkrconf.ini"));
    unset.env["QUERY_STRING"] = kordal_test::kUnset;
    CgiResult r = RunCgi(unset);
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ("", r.out);
}

}  // namespace
