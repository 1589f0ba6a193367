// USO.cgi's dialog end to end: the single-device and group dialogs with and
// without a driver description, compared to the byte, with the fragments the
// browser scripts rely on asserted one by one.
#include <gtest/gtest.h>

#include <list>
#include <map>

#include "USOE2E.h"
#include "libui.h"

using namespace uso_test;
using kordal_test::CgiResult;
using kordal_test::CgiRun;
using kordal_test::MatchesGolden;
using kordal_test::RunCgi;

namespace {

const char kGroupHandlers[] = " onFocus=\"onFocus(event)\" onblur=\"onBlur(event)\" style=\"color:grey\"";
const char kSelectHandlers[] = "onchange=\"onVarTypeListChanged(event)\" onclick=\"onVarTypeClick(event)\"";

std::string Title(const std::string& text)
{
    return "<div width=\"100%\" align=\"center\" id=\"EditDlgTitle\"><font size=\"+2\">" + text + "</font> </div>";
}

std::string Row(int n, const std::string& label, const std::string& control)
{
    return ui_table_row(n, std::list<std::string>{label, control});
}

std::string Box(const std::string& name, const std::string& value, const std::string& attributes,
                const char* size = "30", const char* maxLength = "30")
{
    return ui_textbox(name, value, size, "0", maxLength, attributes);
}

std::string Dialog(const std::string& query)
{
    CgiResult r = RunCgi(Request(kUSO, query, Fixture("dialog.ini")));
    EXPECT_TRUE(RanCleanly(r)) << query;
    EXPECT_EQ(0u, r.out.find(Frame(kDialogHead))) << query;
    EXPECT_EQ(kordal_test::ToCp866(Fixture("dialog.ini")), r.files[kKordalIni]) << "the dialog writes nothing";
    return r.out;
}

const std::string kApply =
    "<p align=\"center\">" + ui_button("Применить", "btnApply", false, "onclick=\"Save()\"") + "</p>";

// ---- With a driver description -------------------------------------------

// Without mode: the single dialog of device 1 with its values, the described
// defaults for the keys it lacks, the validated number box, the ticked check
// box and the select with its handlers.
TEST(USODialog, SingleDeviceWithDescription)
{
    const std::string out = Dialog("SectionName=USO1Modbus(RTU)Channel1&com=3");
    EXPECT_TRUE(MatchesGolden("dialog-single-described.html", out));

    EXPECT_NE(std::string::npos, out.find(Title("Порт3 :Modbus &lt;RTU&gt;:УСО1")));
    EXPECT_NE(std::string::npos, out.find(ui_hidden("mode", "single")));
    EXPECT_NE(std::string::npos, out.find(ui_hidden("type_USO", "Modbus") + ui_hidden("type_protocol", "RTU")));
    EXPECT_NE(std::string::npos,
              out.find(Row(0, "Сетевой адрес устройства", Box("addressUSO", "5", "id=\"addressUSO\""))));
    EXPECT_NE(std::string::npos,
              out.find(Row(3, "Контроль управления", Box("var_control", "ctl1", "id=\"var_control\""))));

    std::map<std::string, std::string> modes = {{"0", "Чтение"}, {"1", "Запись"}};
    EXPECT_NE(std::string::npos, out.find(Row(0, "Режим &lt;опроса&gt;",
                                              ui_select("mode", "0", modes, "1", "0", "0", "0", kSelectHandlers))));
    EXPECT_NE(
        std::string::npos,
        out.find(Row(1, "Тайм-аут",
                     Box("timeout", "500", "id=\"timeout\"onBlur=\"ValidateNUMERIC(event,10,9000)\"", "30", "256"))));
    EXPECT_NE(std::string::npos, out.find(Row(2, "Эхо", ui_checkbox("echo", "1", "", true, "id=\"echo\"", false))));
    EXPECT_NE(std::string::npos, out.find(Row(3, "Условие", Box("cond", "a>b", "id=\"cond\"", "100", "2048"))));
    EXPECT_NE(std::string::npos, out.find(Row(4, "Заметка", Box("note", "a\"b<c>&d", "id=\"note\"", "30", "256"))));
    EXPECT_NE(std::string::npos, out.find(Row(5, "Без типа", Box("plain", "p", "id=\"plain\"", "30", "256"))));

    EXPECT_EQ(std::string::npos, out.find("new_param")) << "no free-parameter tools with a description";
    EXPECT_NE(std::string::npos, out.find(kApply + "</div></BODY>"));
    EXPECT_EQ(out.size() - std::string("</BODY>").size(), out.rfind("</BODY>"));
}

// "multi": every value is CURRENT_VALUE in grey, the number box has no
// validation, the check box is not ticked, the select starts on the
// CURRENT_VALUE option; SaveMulti, CloseDlg and EnableEmptyValues replace Save.
TEST(USODialog, GroupWithDescription)
{
    const std::string out = Dialog("SectionName=Modbus(RTU)Channel1&mode=multi&com=3");
    EXPECT_TRUE(MatchesGolden("dialog-multi-described.html", out));

    EXPECT_NE(std::string::npos, out.find(Title("Редактирование параметров УСО")));
    EXPECT_NE(std::string::npos, out.find(ui_hidden("mode", "multi")));
    EXPECT_NE(std::string::npos,
              out.find(Row(0, "Сетевой адрес устройства",
                           Box("addressUSO", kCurrentValue, std::string("id=\"addressUSO\"") + kGroupHandlers))));
    EXPECT_NE(
        std::string::npos,
        out.find(Row(1, "Состояние связи",
                     Box("var_statusUSO", kCurrentValue, std::string("id=\"var_statusUSO\" ") + kGroupHandlers))));

    std::map<std::string, std::string> modes = {{kCurrentValue, kCurrentValue}, {"0", "Чтение"}, {"1", "Запись"}};
    EXPECT_NE(std::string::npos, out.find(ui_select("mode", kCurrentValue, modes, "1", "0", "0", "0",
                                                    std::string(kSelectHandlers) + " style=\"color:grey\"")));
    EXPECT_NE(std::string::npos,
              out.find(Box("timeout", kCurrentValue, std::string("id=\"timeout\" ") + kGroupHandlers, "30", "256")));
    EXPECT_EQ(std::string::npos, out.find("ValidateNUMERIC"));
    EXPECT_NE(std::string::npos, out.find(ui_checkbox("echo", kCurrentValue, "", false, "id=\"echo\"", false)));

    EXPECT_NE(std::string::npos,
              out.find(ui_checkbox("EnableEmptyValues", "1", "Разрешить пустые значения", false,
                                   "onclick=\"OnAllowEmptyValuesClick(event)\"", false) +
                       "<p align=\"center\">" + ui_button("Применить", "btnApply", false, "onclick=\"SaveMulti()\"") +
                       "&nbsp&nbsp" + ui_button("Закрыть", "btnClose", false, "onclick=\"CloseDlg()\"") + "</p>"));
    EXPECT_EQ(std::string::npos, out.find("\"Save()\""));
}

// A mode other than the known ones ("Multi"): no title and no parsing of the
// section name (the request's driver counts), group text boxes, but the select
// without the CURRENT_VALUE option and without grey, and the Save() button.
TEST(USODialog, OtherModeGivesGroupBoxesWithThePlainSelect)
{
    const std::string out = Dialog("SectionName=Modbus(RTU)Channel1&mode=Multi&type_USO=Modbus&type_protocol=RTU");
    EXPECT_TRUE(MatchesGolden("dialog-Multi-described.html", out));

    EXPECT_EQ(std::string::npos, out.find("EditDlgTitle"));
    EXPECT_NE(std::string::npos, out.find(ui_hidden("mode", "Multi")));
    std::map<std::string, std::string> modes = {{"0", "Чтение"}, {"1", "Запись"}};
    EXPECT_NE(std::string::npos,
              out.find(ui_select("mode", kCurrentValue, modes, "1", "0", "0", "0", kSelectHandlers)));
    EXPECT_NE(std::string::npos,
              out.find(Box("note", kCurrentValue, std::string("id=\"note\" ") + kGroupHandlers, "30", "256")));
    EXPECT_NE(std::string::npos, out.find(kApply));
    EXPECT_EQ(std::string::npos, out.find("EnableEmptyValues"));
}

// A description without device parameters: the standard rows only, no free
// keys and no tools; the title names the driver by its description.
TEST(USODialog, DescriptionWithoutDeviceParameters)
{
    const std::string out =
        Dialog("SectionName=USO1NoUSO(IEC)Channel3&IP_addr_remote=10.0.0.1&IP_port_remote=23&IP_port_local=");
    EXPECT_NE(std::string::npos, out.find(Title("Порт(10.0.0.1;23) :Без параметров УСО:УСО1")));
    EXPECT_NE(std::string::npos,
              out.find(Row(3, "Контроль управления", Box("var_control", "", "id=\"var_control\"")) + ui_columns_end()));
    EXPECT_EQ(std::string::npos, out.find("new_param"));
}

// A description without a driver text: the title names the driver by its type
// and protocol. A described key stored empty shows empty; only a missing key
// takes the default.
TEST(USODialog, DescriptionWithoutDriverTextAndAnEmptyStoredValue)
{
    CgiRun run = Request(kUSO, "SectionName=USO1Bare(X)Channel1&com=3", "[Options USO1 Channel1]\naddr=\n");
    run.rawFiles["/plx/guicfg/kordal/drivers/BareX"] = kordal_test::ToCp866(
        "[driver bare]\ntype_USO=Bare\ntype_protocol=X\n[OptionUSO bare]\n"
        "1=addr,TypeControl=EDIT,Description=(Адрес),DefaultValue=(9)\n"
        "2=mode,TypeControl=EDIT,Description=(Режим),DefaultValue=(m)\n");
    CgiResult r = RunCgi(run);
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_NE(std::string::npos, r.out.find(Title("Порт3 :Bare(X):УСО1")));
    EXPECT_NE(std::string::npos, r.out.find(Row(0, "Адрес", Box("addr", "", "id=\"addr\"", "30", "256")) +
                                            Row(1, "Режим", Box("mode", "m", "id=\"mode\"", "30", "256"))));
}

// ---- Without a description: free keys ----------------------------------

// A UDP device of a driver without description file: its keys but the
// standard ones, each with its removal check box; values and key names from
// kordal.ini escaped in the id attribute; the tools with RemoveParam().
TEST(USODialog, SingleDeviceFreeKeys)
{
    const std::string out =
        Dialog("SectionName=USO1mb(rtu)Channel2&IP_addr_remote=10.0.0.7&IP_port_remote=502&IP_port_local=503");
    EXPECT_TRUE(MatchesGolden("dialog-single-free.html", out));

    EXPECT_NE(std::string::npos, out.find(Title("Порт(10.0.0.7;502;503) :mb(rtu):УСО1")));
    EXPECT_NE(std::string::npos,
              out.find(Row(3, "Контроль управления", Box("var_control", "<ctl>", "id=\"var_control\""))));
    EXPECT_NE(std::string::npos, out.find(Row(0, ui_checkbox("bar_status", "1", "bar", false, "", false),
                                              Box("bar", "", "id=\"bar\"", "30", "2048")) +
                                          Row(1, ui_checkbox("foo_status", "1", "foo", false, "", false),
                                              Box("foo", "первый", "id=\"foo\"", "30", "2048")) +
                                          Row(2, ui_checkbox("zeta_status", "1", "zeta", false, "", false),
                                              Box("zeta", "z1", "id=\"zeta\"", "30", "2048")) +
                                          ui_columns_end()));
    EXPECT_NE(std::string::npos,
              out.find(ui_textbox("new_param", "", "60", "0", "256", "id=\"new_param\"") + "<br/><br/>"));
    EXPECT_NE(std::string::npos,
              out.find(ui_button("Удалить выбранные параметры", "remove_param", false, "onclick=\"RemoveParam()\"") +
                       "</fieldset>" + kApply));
}

// The group of channel 2 (quan_USO 3, device 2 without section): the union of
// the free keys of devices 1 and 3, each once, all showing CURRENT_VALUE; a key
// whose name holds markup is escaped in its id.
TEST(USODialog, GroupFreeKeysAreTheUnionOfTheDevices)
{
    const std::string out = Dialog("SectionName=mb(rtu)Channel2&mode=multi");
    EXPECT_TRUE(MatchesGolden("dialog-multi-free.html", out));

    const std::string grey = kGroupHandlers;
    std::string rows;
    int n = 0;
    for (const char* key : {"bar", "baz", "foo", "k\"e<y>", "zeta"})
        rows += Row(n++, ui_checkbox(std::string(key) + "_status", "1", key, false, "", false),
                    Box(key, kCurrentValue,
                        "id=\"" + std::string(key == std::string("k\"e<y>") ? "k&quot;e&lt;y&gt;" : key) + "\"" + grey,
                        "30", "2048"));
    EXPECT_NE(std::string::npos, out.find(rows + ui_columns_end()));
    EXPECT_NE(std::string::npos, out.find("onclick=\"RemoveParamMulti()\""));
}

// ---- Titles and section names ---------------------------------------------

TEST(USODialog, TitleNamesThePortAndTheDriver)
{
    struct Case {
        const char* query;
        const char* title;
    } cases[] = {
        {"SectionName=USO1IEC(IEC)Channel3&IP_addr_remote=10.0.0.1&IP_port_remote=23", "Порт(10.0.0.1;23) :IEC:УСО1"},
        {"SectionName=USO2mb(rtu)Channel1&com=3", "Порт3 :mb(rtu):УСО2"},
        // Greedy groups: the driver type runs up to the last "(".
        {"SectionName=USO2a(b)c(d)Channel1&com=1", "Порт1 :a(b)c(d):УСО2"},
        // No match: the request's driver, no device number.
        {"SectionName=USO123456x(y)Channel1&com=1", "Порт1 :6x(y):УСО12345"},
        {"SectionName=USOx(y)Channel1&com=1&type_USO=t&type_protocol=p", "Порт1 :t(p):УСО"},
        {"SectionName=USO1x(y)Channel123456&com=1&type_USO=t&type_protocol=p", "Порт1 :t(p):УСО"},
        {"SectionName=Modbus(RTU)Channel1&mode=single&com=1&type_USO=t&type_protocol=t", "Порт1 :t:УСО"},
        // Request text is escaped.
        {"SectionName=USO1%3Cb%3E(%22)Channel1&com=%3Cscript%3E", "Порт&lt;script&gt; :&lt;b&gt;(&quot;):УСО1"},
    };
    for (const Case& c : cases) {
        const std::string out = Dialog(c.query);
        EXPECT_NE(std::string::npos, out.find(Title(c.title))) << c.query;
    }
}

// A section name that does not match: the described defaults and empty
// standard values; markup in the request reaches the hidden fields escaped.
TEST(USODialog, UnmatchedSectionNameShowsDefaults)
{
    const std::string out = Dialog("SectionName=%22%3E%3Cx%3E&type_USO=Modbus&type_protocol=RTU&com=3");
    EXPECT_TRUE(MatchesGolden("dialog-unmatched.html", out));
    EXPECT_NE(std::string::npos, out.find(ui_hidden("SectionName", "\"><x>")));
    EXPECT_EQ(std::string::npos, out.find("<x>"));
    EXPECT_NE(std::string::npos,
              out.find(Box("timeout", "100", "id=\"timeout\"onBlur=\"ValidateNUMERIC(event,10,9000)\"", "30", "256")));
    EXPECT_NE(std::string::npos, out.find(Box("addressUSO", "", "id=\"addressUSO\"")));
}

// Mended: a driver name holding "/" names no description file, even one
// that the path would reach; the dialog then shows the free keys.
TEST(USODialog, DriverNameWithSlashHasNoDescription)
{
    const std::string out = Dialog("SectionName=USO1..%2Fdrivers%2FModbus(RTU)Channel1&com=3");
    EXPECT_NE(std::string::npos, out.find(Title("Порт3 :../drivers/Modbus(RTU):УСО1")));
    EXPECT_EQ(std::string::npos, out.find("Тайм-аут"));
    EXPECT_NE(std::string::npos, out.find("name=\"new_param\""));
}

// Mended: description texts keep their character references in the title
// and the row labels; every other "&" and markup in them is escaped.
TEST(USODialog, DescriptionTextsKeepCharacterReferences)
{
    CgiRun run = Request(kUSO, "SectionName=USO1Merc(230)Channel1&com=3", Fixture("dialog.ini"));
    run.rawFiles["/plx/guicfg/kordal/drivers/Merc230"] = kordal_test::ToCp866(
        "[driver merc]\ntype_USO=Merc\ntype_protocol=230\n"
        "Description=(&laquo;Меркурий&raquo; &#8212; 230 & <b>)\n"
        "[OptionUSO merc]\n1=addr,TypeControl=EDIT,Description=(Адрес &#x2014; &amp x),DefaultValue=(1)\n");
    CgiResult r = RunCgi(run);
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_NE(std::string::npos, r.out.find(Title("Порт3 :&laquo;Меркурий&raquo; &#8212; 230 &amp; &lt;b&gt;:УСО1")));
    EXPECT_NE(std::string::npos, r.out.find("<td>Адрес &#x2014; &amp;amp x</td>")) << r.out;
}

// Mended: the group's key union stops at device 99999 however large quan_USO is.
TEST(USODialog, GroupKeyUnionStopsAtTheLastDeviceNumber)
{
    const std::string ini =
        "[Options Channel1]\nquan_USO=2147483647\n[Options USO1 Channel1]\nfirst=1\n"
        "[Options USO99999 Channel1]\nlast=1\n[Options USO100000 Channel1]\nbeyond=1\n";
    kordal_test::CgiRun run = Request(kUSO, "SectionName=mb(rtu)Channel1&mode=multi", ini);
    run.timeoutMs = 10000;
    CgiResult r = RunCgi(run);
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_NE(std::string::npos, r.out.find("name=\"first_status\""));
    EXPECT_NE(std::string::npos, r.out.find("name=\"last_status\""));
    EXPECT_EQ(std::string::npos, r.out.find("beyond"));
}

// The dialog reads a POST body as well.
TEST(USODialog, ReadsAPostBody)
{
    CgiResult get = RunCgi(Request(kUSO, "SectionName=USO1Modbus(RTU)Channel1&com=3", Fixture("dialog.ini")));
    CgiResult post = RunCgi(Post(kUSO, "SectionName=USO1Modbus(RTU)Channel1&com=3", Fixture("dialog.ini")));
    ASSERT_TRUE(RanCleanly(post));
    EXPECT_EQ(get.out, post.out);
}

}  // namespace
