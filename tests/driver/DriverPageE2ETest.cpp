// Driver.cgi end to end in the sandbox: whole bodies against golden files,
// and the pieces whose bytes the page fixes checked one by one, built with the
// widget calls the page must make. The page only reads: kordal.ini and the
// drivers directory are the same after every run.
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <string>

#include "DialogTitle.h"
#include "KordalEscape.h"
#include "Sandbox.h"
#include "libui.h"

using kordal_test::CgiResult;
using kordal_test::CgiRun;
using kordal_test::MatchesGolden;
using kordal_test::RunCgi;

namespace {

// Select options map from the submitted value to its label; ModbusChanelRows also uses it for
// stored values keyed by setting name. std::map keeps keys in byte order, so the options come out
// sorted.
typedef std::map<std::string, std::string> TextMap;

// The CGI path as the sandbox runner takes it; the other two are absolute paths inside the
// sandbox's file tree.
const char kDriver[] = "Kordal/driver/Driver.cgi";
// Ends in "/" so a driver file name can be appended directly. The tests show the file name is type
// and protocol joined: "Merc(M230)" reads "MercM230", and "modbus(.ini)" reads "modbus.ini".
const char kDrivers[] = "/plx/guicfg/kordal/drivers/";
const char kKordalIni[] = "/plx/settings/kordal.ini";

// Fixture text comes from the fixtures folder under KORDAL_TEST_DIR and is returned unconverted;
// callers encode it with ToCp866 before it goes on disk.
std::string Fixture(const std::string& name)
{
    return kordal_test::ReadFile(std::string(KORDAL_TEST_DIR) + "/fixtures/" + name);
}

// The files every run starts from, as the bytes on disk.
std::map<std::string, std::string> StartFiles()
{
    // Keys are absolute sandbox paths and values are exact bytes. Open builds this map twice, once
    // to seed the run and once to compare against afterwards, so it must give the same result on
    // every call.
    std::map<std::string, std::string> files;
    files[kKordalIni] = kordal_test::ToCp866(Fixture("kordal.ini"));
    // The per-driver names the tree keeps, here plain copies of the files.
    files[std::string(kDrivers) + "modbus.ini"] = kordal_test::ToCp866(Fixture("ModbusRTU"));
    // The modbus.ini copy is reached only through SectionName "modbus(.ini)…". The ModbusRTU copy
    // serves every "Modbus(RTU)…" request.
    files[std::string(kDrivers) + "ModbusRTU"] = files[std::string(kDrivers) + "modbus.ini"];
    // An empty but existing file. TcpChanelWithEmptyDescription relies on it to show that an empty
    // description still counts as a description.
    files[std::string(kDrivers) + "EmptyDrv"] = "";
    // A directory where a driver's name would be.
    files[std::string(kDrivers) + "SubDir/inner.ini"] = kordal_test::ToCp866("[driver inner]\ntype_USO=Sub\n");
    // The SubDir entry creates a directory named "SubDir", so "Sub(Dir)" points at a directory,
    // not at a file.
    return files;
}

// One run of the page, keeping the full result for golden checks and the body for InOrder.
struct Page {
    CgiResult result;
    // Empty when the output has no "</head>\n". Every InOrder call then fails at "<Body>".
    std::string body;  // after the head
};

// Runs the page and checks that it ran cleanly and left every file as it was.
Page Open(const std::string& query, bool withFiles = true, int timeoutMs = CgiRun().timeoutMs)
{
    // A default CgiRun also supplies the default timeout of Open, so only
    // DeviceRowsStopAtTheLastDeviceNumber changes it.
    CgiRun run;
    run.cgi = kDriver;
    run.query = query;
    run.timeoutMs = timeoutMs;
    // With withFiles false the sandbox starts empty, and the final comparison then expects it to
    // stay empty.
    if (withFiles) run.rawFiles = StartFiles();
    Page page;
    page.result = RunCgi(run);
    const CgiResult& r = page.result;
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.signal, 0) << r.err;
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The page must not leave any links behind in the sandbox.
    EXPECT_TRUE(r.links.empty());
    // The comparison is against a fresh StartFiles. One changed byte, one new file or one missing
    // file fails the run, which pins down that the page only reads.
    EXPECT_TRUE(r.files == (withFiles ? StartFiles() : std::map<std::string, std::string>()))
        << "the page changed, created or removed a file";
    // Eight is the length of "</head>\n", so the body starts right after the newline, at "<Body>".
    const size_t head = r.out.find("</head>\n");
    EXPECT_NE(head, std::string::npos);
    if (head != std::string::npos) page.body = r.out.substr(head + 8);
    return page;
}

// The body's pieces in order, with nothing between them.
::testing::AssertionResult InOrder(const std::string& body, const std::list<std::string>& pieces)
{
    // at moves forward only past pieces that matched, so it never passes body.size(). That keeps
    // compare from throwing on a position past the end.
    size_t at = 0;
    for (const std::string& p : pieces) {
        // Each piece must start exactly where the last one ended. Text left over after the last
        // piece is allowed, which is why tests can stop before Tail.
        if (body.compare(at, p.size(), p) != 0)
            return ::testing::AssertionFailure() << "at " << at << " expected\n"
                                                 << p << "\nfound\n"
                                                 << body.substr(at, p.size() + 80);
        at += p.size();
    }
    return ::testing::AssertionSuccess();
}

bool Contains(const std::string& text, const std::string& piece)
{
    return text.find(piece) != std::string::npos;
}

// A two-cell table row, label then control. row goes straight to ui_table_row. The page numbers
// each table's rows from 0.
std::string Row(int row, const std::string& label, const std::string& control)
{
    return ui_table_row(row, {label, control});
}

std::string TableStart(const char* id)
{
    // Every settings table uses these two columns at half width each inside a 70% table. Only the
    // id tells the channel table apart from the driver table.
    return ui_columns_start({"Параметр", "Значение"}, false, id, {"width=\"50%\"", "width=\"50%\""}, "", "70%");
}

std::string Box(const std::string& name, const std::string& value, const std::string& id)
{
    // Plain setting boxes are 30 wide with a 256 limit. The id is the bare key HTML-escaped, while
    // the name carries the section prefix.
    return ui_textbox(name, value, "30", "0", "256", "id=\"" + HtmlEscape(id) + "\"");
}

TextMap Same(std::initializer_list<const char*> values)
{
    // Each value is its own label. The map orders them, so {"MS","HD","FD"} is emitted as FD, HD,
    // MS.
    TextMap m;
    for (const char* v : values) m[v] = v;
    return m;
}

std::map<int, int> Rates()
{
    std::map<int, int> m;
    // Baud options keyed and labelled by the same integer. A stored rate outside this list, such
    // as 600, is still passed as the selected value.
    for (int r : {300, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200}) m[r] = r;
    return m;
}

std::string SerialRows(const std::string& s, const std::string& flow, const std::string& parity, int baud,
                       const std::string& databits, const std::string& stopbits)
{
    // Serial rows run from 1 to 5 and follow the type row 0. Only the data-flow and parity selects
    // pass the trailing true.
    return Row(1, "Режим обмена данными:",
               ui_select(s + "data_flow", flow, Same({"MS", "HD", "FD"}), "1", "0", "0", "0", "", true)) +
           Row(2, "Режим контроля чётности:",
               ui_select(s + "com_parity", parity, Same({"not", "odd", "even", "mark", "space"}), "1", "0", "0", "0",
                         "", true)) +
           Row(3, "Скорость обмена:", ui_select(s + "com_baud", baud, Rates(), "1", "0", "0", "0", "")) +
           Row(4, "Количество бит данных:",
               ui_select(s + "com_databits", databits, Same({"5", "6", "7", "8"}), "1", "0", "0", "0", "")) +
           Row(5, "Количество стоп-бит:",
               ui_select(s + "com_stopbits", stopbits, Same({"1", "2"}), "1", "0", "0", "0", ""));
}

std::string SerialDriverRows(const std::string& o, const char* timeout, const char* retry, const char* reconnect,
                             const char* busy, const char* pause)
{
    // Driver rows run from 2 to 6, after type row 0 and protocol row 1. Names carry the options
    // section, and ids are the bare keys.
    return Row(2, "Время ожидания ответа от устройства (мс):", Box(o + "timeout", timeout, "timeout")) +
           Row(3, "Количество попыток опроса:", Box(o + "quan_retry", retry, "quan_retry")) +
           Row(4, "Время исключения устройства из опроса при обрыве связи (с):",
               Box(o + "time_reconnect", reconnect, "time_reconnect")) +
           Row(5, "Пауза перед запросом (мс):", Box(o + "time_busy", busy, "time_busy")) +
           Row(6, "Время цикла канала (мс):", Box(o + "sendpause", pause, "sendpause"));
}

// The described channel settings of ModbusRTU in section s, from row first on.
std::string ModbusChanelRows(const std::string& s, int first, const TextMap& values)
{
    // Rows are numbered from first in a fixed order. With first 6 the nine rows take 6 to 14; the
    // TCP channel starts at 1 because it has no serial rows.
    int row = first;
    // A value given in values wins even when it is empty. {"empty",""} makes the box show ""
    // instead of the default "d".
    auto v = [&](const char* key, const char* fallback) {
        auto it = values.find(key);
        return it == values.end() ? std::string(fallback) : it->second;
    };
    // The attribute is left open: each control appends its key and the closing quote, and some add
    // an onBlur handler right after it.
    const std::string id = "id=\"" + HtmlEscape(s);
    std::string out;
    out += Row(row++, "Режим",
               ui_select(s + "mode", v("mode", "1"), TextMap{{"0", "Чтение"}, {"1", "Иначе"}, {"2", "Только запись"}},
                         "1", "0", "0", "0", ""));
    out += Row(
        row++, "Адрес &lt;ведомого&gt;",
        ui_textbox(s + "addr", v("addr", "1"), "30", "0", "256", id + "addr\"onBlur=\"ValidateNUMERIC(event,1,247)\""));
    out += Row(row++, "Порт", ui_textbox(s + "port", v("port", "5"), "30", "0", "256", id + "port\""));
    // The checkbox is checked unless the value is exactly "0". So the default "1" checks it and
    // the stored "0" in the described test clears it.
    out += Row(row++, "Эхо", ui_checkbox(s + "echo", v("echo", "1"), "", v("echo", "1") != "0", id + "echo\"", false));
    out += Row(row++, "Условие", ui_textbox(s + "cond", v("cond", "a>b & c"), "100", "0", "2048", id + "cond\""));
    out += Row(row++, "Заметка", ui_textbox(s + "note", v("note", "def"), "30", "0", "256", id + "note\""));
    out += Row(row++, "Без типа", ui_textbox(s + "plain", v("plain", "p"), "30", "0", "256", id + "plain\""));
    out += Row(row++, "Прочий тип", ui_textbox(s + "odd", v("odd", "o"), "30", "0", "256", id + "odd\""));
    out += Row(row++, "Пустое", ui_textbox(s + "empty", v("empty", "d"), "30", "0", "256", id + "empty\""));
    return out;
}

// The described driver settings of ModbusRTU in section o, from row first on.
std::string ModbusDriverRows(const std::string& o, int first, const std::string& retries, const std::string& timeout,
                             const std::string& zone)
{
    // The rows land at first, first + 1 and first + 2. The tests always pass 7, right after the
    // five fixed or free-key rows that end at 6.
    const std::string id = "id=\"" + HtmlEscape(o);
    // As in ModbusChanelRows, retries decides both the value and the check state, so "7" counts as
    // checked.
    return Row(first, "Повторы", ui_checkbox(o + "retries", retries, "", retries != "0", id + "retries\"", false)) +
           Row(first + 1, "Тайм-аут",
               ui_textbox(o + "timeout", timeout, "30", "0", "256",
                          id + "timeout\"onBlur=\"ValidateNUMERIC(event,10,9000)\"")) +
           Row(first + 2, "Зона",
               ui_select(o + "zone", zone, TextMap{{"B", "x"}, {"a", "y"}, {"b", "z"}}, "1", "0", "0", "0", ""));
}

// Headings placed before the channel table and the driver table. TCP and UDP channels without a
// description have no channel heading.
const char kChanelHeading[] = "<font color=\"blue\"><b>Параметры канала:</b></font>";
const char kDriverHeading[] = "<font color=\"blue\"><b>Параметры драйвера:</b></font>";
// The tests use this opening tag to detect whether the parameter-operations fieldset is present.
const char kFieldset[] =
    "<fieldset style=\" -moz-border-radius:5px;   border-radius: 5px;   -webkit-border-radius: 5px; \">";

// In these tests the fieldset appears only for network channels with no description file, or with
// no drivers file at all. Its buttons act on OptionsChanelParamsTable.
std::string ParamsFieldset()
{
    return std::string(kFieldset) + "<legend>" + "Операции с параметрами</legend>" +
           "Параметр:" + ui_textbox("new_param", "", "60", "0", "256", "id=\"new_param\"") + "<br/><br/>" +
           ui_button("Выделить всё", "btn_Selectall", false, "onclick=\"selectAll(true,'OptionsChanelParamsTable')\"") +
           ui_button("Инвертировать", "btn_Invert", false, "onclick=\"InvertSelection('OptionsChanelParamsTable')\"") +
           ui_button("Сбросить всё", "btn_UnSelectAll", false, "onclick=\"UnselectAll('OptionsChanelParamsTable')\"") +
           "&nbsp&nbsp&nbsp&nbsp" + ui_button("Добавить параметр", "AddNew", false, "onclick=\"AddNewParam()\"") +
           ui_button("Удалить выбранные параметры", "remove_param", false, "onclick=\"RemoveParam1()\"") +
           "</fieldset>";
}

// A row for a key with no description. The label cell is a checkbox named key + "_status" with
// value "1", and the box has the section-prefixed name with the bare key as id.
std::string FreeKeyRow(int row, const std::string& o, const std::string& key, const std::string& value)
{
    return Row(row, ui_checkbox(key + "_status", "1", key, false, "", false), Box(o + key, value, key));
}

std::string Image(int status)
{
    // The page sends status 1 and 4 to the same picture. 2 is the only filled-and-bound status,
    // and anything else, such as 3, counts as not filled.
    switch (status) {
    case 1:
    case 4: return "<img src=\"./FillNotBind.png\" alt=\"Привязка параметров не выполнена\"> </img>";
    case 2: return "<img src=\"./FillBind.png\" alt=\"Параметры заполнены и привязаны\"> </img>";
    default: return "<img src=\"./NotFillNotBind.png\" alt=\"Параметры не заполнены и не привязаны\"> </img>";
    }
}

// i is the 1-based device number and the table row is i - 1. For example, DeviceRow(5,
// "Modbus(RTU)Channel1&com=3", …) is row 4 and links to
// USO.cgi?SectionName=USO5Modbus(RTU)Channel1&com=3.
std::string DeviceRow(int i, const std::string& linkTail, const std::string& text, int attach, int trend)
{
    const std::string n = std::to_string(i);
    return ui_table_row(
        i - 1, {ui_checkbox("status", n, "", false, "", false),
                "<a href=\"../../Kordal/USO/USO.cgi?SectionName=USO" + n + linkTail + "\">УСО" + n + "</a>", text,
                Image(attach), Image(trend)});
}

std::string UsoListStart()
{
    // The device table sits in a scrolling 300px block. The tests close it with ui_columns_end()
    // and then "</Div>".
    return std::string("<Div id=\"USO_LIST\" style=\"width:100%; height:300px;overflow-y:auto;\">") +
           ui_columns_start(
               {"", "УСО", "Параметры УСО", "Оп. параметры. Статус", "Арх. параметры. Статус"}, false, "USOListTable",
               {"width=\"1%\"", "width=\"10%\"", "width=\"50%\"", "width=\"15%\"", "width=\"20%\""}, "", "70%");
}

// The description text for a device with neither an address nor a link control stored.
const char kNoDeviceText[] = "Адрес УСО: Не задан; Контоль связи с устройством: Не задан";

std::string GroupButtons()
{
    // Group actions work on USOListTable, the same way ParamsFieldset's buttons work on the
    // options table.
    return std::string("<table width=\"100%\"><tr><td width=\"85%\"><fieldset><legend>Работа с группой УСО:</legend>") +
           "<center><table width=\"100%\"><tr><td width=\"65%\">" +
           ui_button("Выделить всё", "btn_Selectall", false, "onclick=\"selectAll(true,'USOListTable')\"") +
           ui_button("Инвертировать", "btn_Invert", false, "onclick=\"InvertSelection('USOListTable')\"") +
           ui_button("Сбросить всё", "btn_UnSelectAll", false, "onclick=\"UnselectAll('USOListTable')\"") +
           "</td><td width=\"35%\"><center>" +
           ui_button("Изменить", "btn_EditParams", false, "onclick=\"ShowDialog(event)\"") +
           ui_button("Удалить", "btn_EditParams", false, "onclick=\"removeSelected()\"") +
           "</td></tr></table></span></td></tr></table>";
}

std::string AddPanel(const TextMap& ports)
{
    // "notemplate" is always the selected port. The template select starts empty with 1 selected
    // and is filled by script.
    return std::string("<table border=\"0px\" width=\"100%\"><tr><td width=\"25%\">Порт:") +
           ui_select("ports", "notemplate", ports, "1", "0", "0", "0", "onchange=\"GetUSOListByPort()\"") +
           "</td><td width=\"25%\">Шаблон:<span id=\"USOTemplate\">" +
           ui_select("USO", 1, std::map<int, std::string>(), "1", "0", "0", "0", "") +
           "</span></td><td width=\"25%\">Количество:" + ui_textbox("count", "1", "30", "0", "256", "id=\"count\"") +
           "</td><td width=\"25%\">" + ui_button("Добавить", "AddUSO", false, "onclick=\"AddUSO()\"") +
           "</td></tr></table>";
}

const char kLegend[] =
    "<table width=\"100%\"><tr><td><img src=\"./FillNotBind.png\"> </img> - Привязка параметров не выполнена</td>"
    "<td><img src=\"./FillBind.png\"> </img> - Параметры заполнены и привязаны</td>"
    "<td><img src=\"./NotFillNotBind.png\"> </img> - Параметры не заполнены и не привязаны</td></tr></Table>";

// The Apply button and the device-list heading sit between the driver table and the device list.
std::string ApplyAndHeading()
{
    return "<p align=\"center\">" + ui_button("Применить", "Apply_btn", false, "onclick=\"Save_driver()\"") +
           "</p><br/><p align=\"center\"> <font size=\"+2\">Список УСО</font></p><br/>";
}

std::string Tail(const std::string& n, const std::string& sectionName, const std::string& type,
                 const std::string& protocol, const std::string& com, const std::string& addr,
                 const std::string& remote, const std::string& local)
{
    // The eight hidden fields come in this fixed order after the device panel, followed by the
    // dialog containers and the closing tags.
    return ui_hidden("ChanelSectionNum", n) + ui_hidden("SectionName", sectionName) + ui_hidden("type_USO", type) +
           ui_hidden("type_protocol", protocol) + ui_hidden("com", com) + ui_hidden("IP_addr_remote", addr) +
           ui_hidden("IP_port_remote", remote) + ui_hidden("IP_port_local", local) +
           "<div id=\"cover_div\"></div><div id=\"prompt_form\"></div><div id=\"prompt_form_edit\"></div>"
           "</Body></Html>";
}

// The Modbus ports of the fixture, in byte order: network endpoints joined by ";", the serial port
// as its number, and the unlabelled "notemplate" entry.
const TextMap kModbusPorts = {{"10.0.0.1;502", "Порт (10.0.0.1;502)"},
                              {"10.0.0.2;7000;7001", "Порт (10.0.0.2;7000;7001)"},
                              {"3", "Порт 3"},
                              {"notemplate", ""}};

// The head: the page's scripts and style sheet after the frame's own head block.
TEST(DriverPage, HeadCarriesThePageScripts)
{
    // The head is searched in the whole output, because Page.body starts after it.
    Page p = Open("com=3&SectionName=Modbus(RTU)Channel1");
    EXPECT_TRUE(Contains(
        p.result.out, "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"www.w3.org/TR/html4/strict.dtd\"><HTML>"));
    EXPECT_TRUE(Contains(p.result.out,
                         "<script type='text/javascript' src='./driver.js'></script>\n"
                         "<script type='text/javascript' src='../validate.js'></script>\n"
                         "<script type='text/javascript' src='../USO/USO_script.js'></script>\n"
                         "<link rel=\"stylesheet\" href=\"./driver.css\" type=\"text/css\">\n"));
}

// A serial channel with its description: fixed rows with defaults for empty
// values and odd stored values passed on, every control type, the described
// driver settings after the fixed rows, every binding state, the template
// ports of the same driver (one per port, only channels with devices).
TEST(DriverPage, SerialChanelWithDescription)
{
    Page p = Open("com=3&SectionName=Modbus(RTU)Channel1");
    // The serial settings are stored under this section name. The described channel rows use the
    // same prefix.
    const std::string s = "[Channel1 serial]";
    const std::string o = "[Options Channel1]";
    // The link tail is SectionName followed by the serial com parameter. DeviceRow puts "USO<n>"
    // in front of it.
    const std::string link = "Modbus(RTU)Channel1&com=3";
    EXPECT_TRUE(InOrder(
        p.body,
        {"<Body>",
         Kordal::DialogTitle("Порт3 :Modbus RTU, ведущий"),
         kChanelHeading,
         TableStart("ChanelParamsTable"),
         SerialRows(s, "FD", "not", 600, "x", "2"),
         ModbusChanelRows(s, 6, {{"mode", "2"}, {"addr", "17"}, {"echo", "0"}, {"empty", ""}, {"note", "<b>\"n\"&"}}),
         ui_columns_end(),
         "<br/>",
         kDriverHeading,
         TableStart("OptionsChanelParamsTable"),
         Row(0, "Тип устройства:", "Modbus"),
         Row(1, "Тип протокола:", "RTU"),
         SerialDriverRows(o, "500", "7", "10", "abc", "20"),
         ModbusDriverRows(o, 7, "7", "", "b"),
         ui_columns_end(),
         ui_hidden("FullSectionName", o),
         ApplyAndHeading(),
         UsoListStart(),
         DeviceRow(1, link, "Адрес УСО:1; Контоль связи с устройством:ВД5", 3, 3),
         DeviceRow(2, link, kNoDeviceText, 3, 2),
         DeviceRow(3, link, kNoDeviceText, 4, 1),
         DeviceRow(4, link, kNoDeviceText, 4, 2),
         DeviceRow(5, link, "Адрес УСО:&lt;b&gt;&amp;&quot;5&quot;; Контоль связи с устройством: Не задан", 2, 3),
         ui_columns_end(),
         "</Div>",
         GroupButtons(),
         AddPanel(kModbusPorts),
         kLegend,
         Tail("1", "Modbus(RTU)Channel1", "Modbus", "RTU", "3", "", "", "")}));
    // The golden file covers the head too, which the InOrder pieces above do not.
    EXPECT_TRUE(MatchesGolden("serial-described.html", p.result.out));
}

// Nothing stored for the channel: the fixed rows show their defaults, the
// described rows their default values, and there are no devices.
TEST(DriverPage, SerialChanelWithoutStoredValues)
{
    // Channel12 has no stored serial or described values. So the page shows defaults such as HD,
    // 9600 baud and 8 data bits.
    Page p = Open("com=6&SectionName=Modbus(RTU)Channel12");
    const std::string s = "[Channel12 serial]";
    const std::string o = "[Options Channel12]";
    EXPECT_TRUE(InOrder(p.body, {"<Body>",
                                 Kordal::DialogTitle("Порт6 :Modbus RTU, ведущий"),
                                 kChanelHeading,
                                 TableStart("ChanelParamsTable"),
                                 SerialRows(s, "HD", "not", 9600, "8", "1"),
                                 ModbusChanelRows(s, 6, {}),
                                 ui_columns_end(),
                                 "<br/>",
                                 kDriverHeading,
                                 TableStart("OptionsChanelParamsTable"),
                                 Row(0, "Тип устройства:", ""),
                                 Row(1, "Тип протокола:", ""),
                                 SerialDriverRows(o, "500", "3", "0", "0", "0"),
                                 ModbusDriverRows(o, 7, "1", "100", "b"),
                                 ui_columns_end(),
                                 ui_hidden("FullSectionName", o),
                                 ApplyAndHeading(),
                                 UsoListStart(),
                                 ui_columns_end(),
                                 "</Div>",
                                 GroupButtons(),
                                 AddPanel(kModbusPorts),
                                 kLegend}));
    EXPECT_TRUE(MatchesGolden("serial-defaults.html", p.result.out));
}

// A serial channel whose driver has no description: the five fixed rows in
// each table and nothing described, no fieldset.
TEST(DriverPage, SerialChanelWithoutDescription)
{
    // The Dcon driver has no description file in the fixture tree, so only fixed rows appear.
    Page p = Open("com=5&SectionName=Dcon(ASCII)Channel10");
    const std::string o = "[Options Channel10]";
    EXPECT_TRUE(InOrder(
        p.body, {"<Body>", Kordal::DialogTitle("Порт5 :Dcon(ASCII)"), kChanelHeading, TableStart("ChanelParamsTable"),
                 SerialRows("[Channel10 serial]", "HD", "not", 9600, "8", "1"), ui_columns_end(), "<br/>",
                 kDriverHeading, TableStart("OptionsChanelParamsTable"), Row(0, "Тип устройства:", "Dcon"),
                 Row(1, "Тип протокола:", "ASCII"), SerialDriverRows(o, "900", "3", "0", "0", "0"), ui_columns_end(),
                 ui_hidden("FullSectionName", o), ApplyAndHeading()}));
    // A serial channel gets no fieldset even without a description.
    EXPECT_FALSE(Contains(p.body, "<fieldset style="));
    EXPECT_TRUE(
        Contains(p.body, AddPanel({{"10.0.0.3;1;2", "Порт (10.0.0.3;1;2)"}, {"5", "Порт 5"}, {"notemplate", ""}})));
    EXPECT_TRUE(MatchesGolden("serial-undescribed.html", p.result.out));
}

// A TCP channel with the description: the described serial channel settings
// read from and named after the TCP section, the free keys in byte order (a
// key the description also lists shows twice), then the described rows; no
// fieldset. Device links carry the endpoint with an empty local port.
TEST(DriverPage, TcpChanelWithDescription)
{
    // An empty IP_port_local still reaches the title as two endpoint parts and the links as
    // "IP_port_local=".
    Page p = Open("IP_addr_remote=10.0.0.1&IP_port_remote=502&IP_port_local=&SectionName=Modbus(RTU)Channel3");
    const std::string o = "[Options Channel3]";
    const std::string link = "Modbus(RTU)Channel3&IP_addr_remote=10.0.0.1&IP_port_remote=502&IP_port_local=";
    EXPECT_TRUE(InOrder(p.body, {"<Body>",
                                 Kordal::DialogTitle("Порт(10.0.0.1;502) :Modbus RTU, ведущий"),
                                 kChanelHeading,
                                 TableStart("ChanelParamsTable"),
                                 ModbusChanelRows("[Channel3 tcp]", 1, {{"mode", "1"}}),
                                 ui_columns_end(),
                                 "<br/>",
                                 kDriverHeading,
                                 TableStart("OptionsChanelParamsTable"),
                                 Row(0, "Тип устройства:", "Modbus"),
                                 Row(1, "Тип протокола:", "RTU"),
                                 FreeKeyRow(2, o, "alpha", ""),
                                 FreeKeyRow(3, o, "k\"<x>", "v\"<y>"),
                                 FreeKeyRow(4, o, "timeout", "250"),
                                 FreeKeyRow(5, o, "zeta", "z1"),
                                 FreeKeyRow(6, o, "Время", "5"),
                                 ModbusDriverRows(o, 7, "1", "250", "b"),
                                 ui_columns_end(),
                                 ui_hidden("FullSectionName", o),
                                 ApplyAndHeading(),
                                 UsoListStart(),
                                 DeviceRow(1, link, "Адрес УСО:7; Контоль связи с устройством: Не задан", 3, 3),
                                 DeviceRow(2, link, kNoDeviceText, 3, 3),
                                 ui_columns_end(),
                                 "</Div>",
                                 GroupButtons(),
                                 AddPanel(kModbusPorts),
                                 kLegend,
                                 Tail("3", "Modbus(RTU)Channel3", "Modbus", "RTU", "", "10.0.0.1", "502", "")}));
    EXPECT_TRUE(MatchesGolden("tcp-described.html", p.result.out));
}

// A UDP channel without description: no channel table at all, the free keys,
// then the parameter-operations fieldset.
TEST(DriverPage, UdpChanelWithoutDescription)
{
    // All three endpoint parts are set, and the title joins them with ";".
    Page p = Open("IP_addr_remote=10.0.0.3&IP_port_remote=1&IP_port_local=2&SectionName=Dcon(ASCII)Channel8");
    const std::string o = "[Options Channel8]";
    EXPECT_TRUE(
        InOrder(p.body, {"<Body>",
                         Kordal::DialogTitle("Порт(10.0.0.3;1;2) :Dcon(ASCII)"),
                         "<br/>",
                         kDriverHeading,
                         TableStart("OptionsChanelParamsTable"),
                         Row(0, "Тип устройства:", "Dcon"),
                         Row(1, "Тип протокола:", "ASCII"),
                         FreeKeyRow(2, o, "addr", ""),
                         FreeKeyRow(3, o, "speed", "9600"),
                         ui_columns_end(),
                         ui_hidden("FullSectionName", o),
                         ParamsFieldset(),
                         ApplyAndHeading(),
                         UsoListStart(),
                         DeviceRow(1, "Dcon(ASCII)Channel8&IP_addr_remote=10.0.0.3&IP_port_remote=1&IP_port_local=2",
                                   "Адрес УСО:3; Контоль связи с устройством: Не задан", 2, 3),
                         ui_columns_end(),
                         "</Div>",
                         GroupButtons(),
                         AddPanel({{"10.0.0.3;1;2", "Порт (10.0.0.3;1;2)"}, {"5", "Порт 5"}, {"notemplate", ""}}),
                         kLegend,
                         Tail("8", "Dcon(ASCII)Channel8", "Dcon", "ASCII", "", "10.0.0.3", "1", "2")}));
    EXPECT_TRUE(MatchesGolden("udp-undescribed.html", p.result.out));
}

// An existing but empty description file is a description: no channel table,
// no fieldset, and the title falls back to the driver's names.
TEST(DriverPage, TcpChanelWithEmptyDescription)
{
    // With no IP_port_local, the title has two parts only.
    Page p = Open("IP_addr_remote=10.0.0.4&IP_port_remote=23&SectionName=Empty(Drv)Channel9");
    const std::string o = "[Options Channel9]";
    EXPECT_TRUE(InOrder(
        p.body,
        {"<Body>", Kordal::DialogTitle("Порт(10.0.0.4;23) :Empty(Drv)"), "<br/>", kDriverHeading,
         TableStart("OptionsChanelParamsTable"), Row(0, "Тип устройства:", "Empty"), Row(1, "Тип протокола:", "Drv"),
         FreeKeyRow(2, o, "speed", "1200"), ui_columns_end(), ui_hidden("FullSectionName", o), ApplyAndHeading()}));
    EXPECT_FALSE(Contains(p.body, "<fieldset style="));
    EXPECT_TRUE(MatchesGolden("tcp-empty-description.html", p.result.out));
}

// The title forms and the greedy cut of SectionName.
TEST(DriverPage, TitlesAndSectionNameCut)
{
    struct Case {
        std::string query, title, number, type, protocol;
    };
    // Title, channel number, type and protocol for each query. The type runs up to the last "(",
    // and the protocol runs from there to the ")". Five digits after "Channel" are kept with their
    // zeros; six leave everything empty.
    const Case cases[] = {
        {"com=3&SectionName=M(P)Channel2", "Порт3 :M(P)", "2", "M", "P"},
        {"com=1&SectionName=X(X)Channel4", "Порт1 :X", "4", "X", "X"},
        {"IP_addr_remote=a&IP_port_remote=b&SectionName=A(B)C(D)Channel12", "Порт(a;b) :A(B)C(D)", "12", "A(B)C", "D"},
        {"IP_port_local=9&SectionName=A(B)Channel123456", "Порт(;;9) :", "", "", ""},
        {"com=2&IP_port_local=9&SectionName=()Channel00001", "Порт2 :", "00001", "", ""},
    };
    for (const Case& c : cases) {
        Page p = Open(c.query);
        EXPECT_TRUE(InOrder(p.body, {"<Body>", Kordal::DialogTitle(c.title)})) << c.query;
        // The hidden SectionName is the raw query text after "SectionName=", which is 12
        // characters long.
        EXPECT_TRUE(Contains(p.body, ui_hidden("ChanelSectionNum", c.number) +
                                         ui_hidden("SectionName", c.query.substr(c.query.find("SectionName=") + 12)) +
                                         ui_hidden("type_USO", c.type) + ui_hidden("type_protocol", c.protocol)))
            << c.query;
    }
    // The golden file fixes the output for the cut where type and protocol both contain
    // parentheses.
    Page cut = Open("com=3&SectionName=A(B)C(D)Channel12");
    EXPECT_TRUE(MatchesGolden("section-name-cut.html", cut.result.out));
}

// No request and no files: a TCP channel with empty values and no devices;
// the port select holds only "notemplate".
TEST(DriverPage, EmptyRequestWithoutFiles)
{
    // No files and no query leave every value empty. The options section is then "[Options
    // Channel]".
    Page p = Open("", false);
    EXPECT_TRUE(InOrder(
        p.body, {"<Body>", Kordal::DialogTitle("Порт(;) :"), "<br/>", kDriverHeading,
                 TableStart("OptionsChanelParamsTable"), Row(0, "Тип устройства:", ""), Row(1, "Тип протокола:", ""),
                 ui_columns_end(), ui_hidden("FullSectionName", "[Options Channel]"), ParamsFieldset(),
                 ApplyAndHeading(), UsoListStart(), ui_columns_end(), "</Div>", GroupButtons(),
                 AddPanel({{"notemplate", ""}}), kLegend, Tail("", "", "", "", "", "", "", "")}));
    EXPECT_TRUE(MatchesGolden("empty-request.html", p.result.out));
}

// Request and INI text cannot leave its place in the markup, and the browser
// sees it unchanged.
TEST(DriverPage, RequestValuesAreEscaped)
{
    // A bare "&" inside SectionName ends the parameter, so only what comes before it reaches the
    // page.
    Page p = Open("com=<i>\"3\"'&IP_addr_remote=x&SectionName=<b>(a&b\")Channel1");
    // The single quote becomes "&#39;", alongside the usual escapes for <, > and ".
    EXPECT_TRUE(InOrder(p.body, {"<Body>", Kordal::DialogTitle("Порт&lt;i&gt;&quot;3&quot;&#39; :")}));
    EXPECT_TRUE(Contains(p.body, ui_hidden("com", "<i>\"3\"'")));
    EXPECT_FALSE(Contains(p.body, "<i>"));
    // Encoded markup and quotes in the request show escaped.
    Page q = Open("com=1&SectionName=%3Cq%3E%22(a'b%22)Channel1&IP_addr_remote=%22x");
    EXPECT_TRUE(Contains(q.body, Kordal::DialogTitle("Порт1 :&lt;q&gt;&quot;(a&#39;b&quot;)")));
    EXPECT_TRUE(Contains(q.body, ui_hidden("SectionName", "<q>\"(a'b\")Channel1")));
    // The device link carries the decoded section name, escaped, after "USO1".
    EXPECT_TRUE(Contains(q.body, "SectionName=USO1&lt;q&gt;&quot;(a&#39;b&quot;)Channel1&com=1\">"));
    EXPECT_FALSE(Contains(q.body, "<q>"));
    EXPECT_TRUE(MatchesGolden("escaped.html", q.result.out));
    // A UDP endpoint in the title and the device links; the stored driver
    // types and the link-control variable in their cells.
    Page u = Open("IP_addr_remote=<b>\"'a&IP_port_remote=<i>1&IP_port_local=\"'2&SectionName=Esc(UDP)Channel13");
    EXPECT_TRUE(InOrder(
        u.body, {"<Body>", Kordal::DialogTitle("Порт(&lt;b&gt;&quot;&#39;a;&lt;i&gt;1;&quot;&#39;2) :Esc(UDP)")}));
    EXPECT_TRUE(Contains(u.body, Row(0, "Тип устройства:", "&lt;b&gt;&amp;&quot;&#39;T") +
                                     Row(1, "Тип протокола:", "&lt;i&gt;&amp;&quot;&#39;P")));
    EXPECT_TRUE(
        Contains(u.body, DeviceRow(1,
                                   "Esc(UDP)Channel13&IP_addr_remote=&lt;b&gt;&quot;&#39;a&IP_port_remote=&lt;i&gt;1"
                                   "&IP_port_local=&quot;&#39;2",
                                   "Адрес УСО:1; Контоль связи с устройством:&lt;b&gt;&amp;&quot;&#39;", 3, 3)));
    // None of these raw fragments may appear anywhere in the body.
    for (const char* raw : {"<b>\"", "<b>&", "<i>"}) EXPECT_FALSE(Contains(u.body, raw)) << raw;
}

// The description path comes from the request: a name with "/" or one that
// names a directory counts as no description file, as does the empty name
// (the drivers directory itself).
TEST(DriverPage, DescriptionPathStaysInTheDriversDirectory)
{
    // These names are, in turn, a path with "/", a directory, the empty name that is the drivers
    // directory itself, and a name with a NUL byte. Each must behave as if there were no
    // description file.
    const char* queries[] = {
        "IP_addr_remote=h&IP_port_remote=1&SectionName=../modbus(.ini)Channel3",
        "IP_addr_remote=h&IP_port_remote=1&SectionName=Sub(Dir)Channel3",
        "IP_addr_remote=h&IP_port_remote=1&SectionName=()Channel3",
        "IP_addr_remote=h&IP_port_remote=1&SectionName=Modbus(RTU%00)Channel3",
    };
    for (const char* query : queries) {
        Page p = Open(query);
        EXPECT_FALSE(Contains(p.body, kChanelHeading)) << query;
        EXPECT_TRUE(Contains(p.body, ParamsFieldset())) << query;
    }
    // The plain name of the same file is its description.
    Page p = Open("IP_addr_remote=h&IP_port_remote=1&SectionName=modbus(.ini)Channel3");
    EXPECT_TRUE(Contains(p.body, kChanelHeading));
    EXPECT_FALSE(Contains(p.body, "<fieldset style="));
}

// A device count past every limit is read as on the controller and the rows
// stop at the highest device number. Rows up to 2^31 - 1 would take some
// twenty thousand times as long as these 99,999: the run limit only guards
// that near-hang, far above a healthy run of the slowest build on a busy machine.
TEST(DriverPage, DeviceRowsStopAtTheLastDeviceNumber)
{
    // The timeout is raised to 120000 ms for 99,999 rows. Open's default suits ordinary pages.
    Page p = Open("com=6&SectionName=Big(Count)Channel11", true, 120000);
    // Device 99999 must be the last row, followed directly by the end of the table.
    EXPECT_TRUE(Contains(
        p.body, DeviceRow(99999, "Big(Count)Channel11&com=6", kNoDeviceText, 3, 3) + ui_columns_end() + "</Div>"));
    // "USO100000" would appear in the link of any row past the last device number.
    EXPECT_FALSE(Contains(p.body, "USO100000"));
    EXPECT_TRUE(Contains(p.body, AddPanel({{"6", "Порт 6"}, {"notemplate", ""}})));
}

}  // namespace

// Character references in the description's texts reach the browser as they
// stand in the title and the described rows' labels; every other "&", "<",
// ">" and quote is escaped. Values in form fields stay fully escaped.
TEST(DriverPage, DescriptionTextsKeepCharacterReferences)
{
    // This test builds its run directly, so it skips Open's checks on files and cleanliness.
    CgiRun run;
    run.cgi = kDriver;
    run.query = "com=1&SectionName=Merc(M230)Channel1";
    // kordal.ini is given through files, and the description through rawFiles, already encoded
    // with ToCp866.
    run.files[kKordalIni] = "[Channel1 serial]\ncom_number=1\n[Options Channel1]\ntype_USO=Merc\ntype_protocol=M230\n";
    run.rawFiles[std::string(kDrivers) + "MercM230"] = kordal_test::ToCp866(
        "[driver merc]\ntype_USO=Merc\ntype_protocol=M230\nDescription=(&laquo;Меркурий&raquo; &#8212; 230 & <b>)\n"
        "[ChannelSerial merc]\n1=wait,TypeControl=EDIT,Description=(Ожидание &#x2116;1 &x \"q\"),"
        "DefaultValue=(&laquo;)\n");
    CgiResult r = RunCgi(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The named and numeric references stay as written, while the bare "&" and "<b>" are escaped.
    EXPECT_NE(std::string::npos,
              r.out.find(Kordal::DialogTitle("Порт1 :&laquo;Меркурий&raquo; &#8212; 230 &amp; &lt;b&gt;")))
        << r.out;
    const std::string name = "[Channel1 serial]wait";
    // The described row comes at 6, after the five serial rows. "&#x2116;" stays as written, but
    // "&x" is not a complete reference and becomes "&amp;x".
    EXPECT_NE(
        std::string::npos,
        r.out.find(ui_table_row(6, {"Ожидание &#x2116;1 &amp;x &quot;q&quot;",
                                    ui_textbox(name, "&laquo;", "30", "0", "256", "id=\"" + HtmlEscape(name) + "\"")})))
        << r.out;
    // In the field value, the default "&laquo;" is fully escaped, so the box shows the text and
    // not a guillemet.
    EXPECT_NE(std::string::npos, r.out.find("value=\"&amp;laquo;\""));
}
