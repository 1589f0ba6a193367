// The dialog's apply script run in node against a stand-in of the page that
// holds the dialog: the request it sends, as a browser sends it (without the
// fragment after "#"), is given to csd.cgi, which must store every value as
// typed. The script is the one the program prints.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "CsdE2E.h"

using namespace csd_test;
using kordal_test::CgiResult;
using kordal_test::RunCgi;

namespace {

namespace fs = std::filesystem;

// The stand-in page: the section field, the eight controls, the summary
// element and the request object. Prints the address the script opens, then,
// after a 200 answer, the summary text and whether the dialog was closed.
const char kHarness[] = R"JS(
const fs = require('fs');
const dir = process.argv[2];
const script = fs.readFileSync(dir + '/apply.js', 'utf8');
const input = JSON.parse(fs.readFileSync(dir + '/input.json', 'utf8'));
const elements = {};
function element(id) {
  if (!elements[id]) elements[id] = { value: '', style: {}, innerHTML: '', textContent: '' };
  return elements[id];
}
for (const key in input.values) element(key + input.section).value = input.values[key];
var opened = null, removed = false;
var document = {
  getElementsByName: function (name) { return name === 'section' ? [{ value: input.section }] : []; },
  getElementById: element,
  body: { removeChild: function () { removed = true; } },
};
var window = { XMLHttpRequest: true };
function XMLHttpRequest() {
  this.open = function (method, url, async) { opened = method + ' ' + url + ' ' + async; };
  this.send = function () {};
}
eval(script);
console.log(opened);
xmlhttp_submit.readyState = 4;
xmlhttp_submit.status = 500;
xmlhttp_submit.onreadystatechange();
console.log(removed + ' ' + String(element('prompt-form').style.display));
xmlhttp_submit.status = 200;
xmlhttp_submit.onreadystatechange();
console.log(removed + ' ' + element('prompt-form').style.display);
console.log(element(input.summary).textContent);
)JS";

// The text of the script element _onApply_ of JAVASCRIPT.
std::string ApplyScript()
{
    const std::string open = "<script type=\"text/javascript\" id=\"_onApply_\">\n";
    const size_t start = JAVASCRIPT.find(open) + open.size();
    return JAVASCRIPT.substr(start, JAVASCRIPT.find("</script>", start) - start);
}

std::string Json(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

bool HaveNode()
{
    return std::system("node --version > /dev/null 2>&1") == 0;
}

// Runs the script with the values typed into the dialog of section; the
// lines node printed.
std::vector<std::string> RunApply(const std::string& section, const std::map<std::string, std::string>& values,
                                  const std::string& summaryId)
{
    const fs::path dir = fs::path(KORDAL_SANDBOX_WORK) / ("csd-apply-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "apply.js") << ApplyScript();
    std::ofstream(dir / "harness.js") << kHarness;
    std::string json = "{\"section\":" + Json(section) + ",\"summary\":" + Json(summaryId) + ",\"values\":{";
    for (const auto& v : values) json += (json.back() == '{' ? "" : ",") + Json(v.first) + ":" + Json(v.second);
    std::ofstream(dir / "input.json") << json << "}}";

    std::vector<std::string> lines;
    FILE* p = ::popen(("node '" + (dir / "harness.js").string() + "' '" + dir.string() + "' 2>&1").c_str(), "r");
    if (!p) return lines;
    std::string out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    ::pclose(p);
    fs::remove_all(dir);
    for (size_t pos = 0; pos < out.size();) {
        size_t nl = out.find('\n', pos);
        if (nl == std::string::npos) nl = out.size();
        lines.push_back(out.substr(pos, nl - pos));
        pos = nl + 1;
    }
    return lines;
}

// The query a browser sends for the address: relative to the dialog's page,
// without any fragment.
std::string SentQuery(const std::string& url)
{
    const std::string path = "./plugins/csd.cgi?";
    if (url.compare(0, path.size(), path) != 0) return "";
    std::string query = url.substr(path.size());
    return query.substr(0, query.find('#'));
}

// A telephone number with "#" and values with "?", "%", "+" and blanks reach
// the file as typed; the dialog closes and shows the summary only on a 200
// answer.
TEST(CsdApplyScript, SendsEveryValueAsTyped)
{
    if (!HaveNode()) GTEST_SKIP() << "node is not installed: the dialog script cannot be run here";
    const std::map<std::string, std::string> typed = {
        {"tty", "ttyS1"},      {"tel", "*99#"},       {"tout", "60"},        {"com_baud", "9600"},
        {"com_databits", "8"}, {"com_stopbits", "1"}, {"com_parity", "not"}, {"Init_str", "AT+CBST=71,0,1?%2"},
    };
    const std::vector<std::string> lines = RunApply("ttyS1_add", typed, "settings_ttyS1");
    ASSERT_EQ(4u, lines.size()) << ::testing::PrintToString(lines);
    ASSERT_EQ(0u, lines[0].find("GET ./plugins/csd.cgi?")) << lines[0];
    ASSERT_EQ(" true", lines[0].substr(lines[0].size() - 5));
    EXPECT_EQ("false undefined", lines[1]);  // a failed save leaves the dialog open
    EXPECT_EQ("true none", lines[2]);
    EXPECT_EQ("ttyS1, tel-*99#,tout-60", lines[3]);

    const std::string url = lines[0].substr(4, lines[0].size() - 9);
    CgiResult r = RunCgi(Csd(SentQuery(url), "[gprs]\napn=internet\n"));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ(Stored(), r.out);
    EXPECT_EQ(
        "[gprs]\napn=internet\n[ttyS1_add]\nInit_str=AT+CBST=71,0,1?%2\ncom_baud=9600\ncom_databits=8\n"
        "com_parity=not\ncom_stopbits=1\nstring=ttyS1, tel-*99#,tout-60\ntel=*99#\ntout=60\ntty=ttyS1\n",
        r.Utf8(kVkrconf));
}

// The usual modem init string holds "&", and a telephone field may hold "=":
// both are sent encoded and stored whole, not cut at the "&".
TEST(CsdApplyScript, SendsAmpersandAndEqualsAsTyped)
{
    if (!HaveNode()) GTEST_SKIP() << "node is not installed: the dialog script cannot be run here";
    const std::map<std::string, std::string> typed = {
        {"tty", "ttyS2"},      {"tel", "8=1&2"},      {"tout", "30"},        {"com_baud", "19200"},
        {"com_databits", "8"}, {"com_stopbits", "1"}, {"com_parity", "odd"}, {"Init_str", "AT&F&D2"},
    };
    const std::vector<std::string> lines = RunApply("ttyS2_add", typed, "settings_ttyS2");
    ASSERT_EQ(4u, lines.size()) << ::testing::PrintToString(lines);
    EXPECT_NE(std::string::npos, lines[0].find("&Init_str=AT%26F%26D2 ")) << lines[0];

    const std::string url = lines[0].substr(4, lines[0].size() - 9);
    CgiResult r = RunCgi(Csd(SentQuery(url), "[ttyS2_add]\nInit_str=ATZ\n"));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ(Stored(), r.out);
    EXPECT_EQ(
        "[ttyS2_add]\nInit_str=AT&F&D2\ncom_baud=19200\ncom_databits=8\ncom_parity=odd\ncom_stopbits=1\n"
        "string=ttyS2, tel-8=1&2,tout-30\ntel=8=1&2\ntout=30\ntty=ttyS2\n",
        r.Utf8(kVkrconf));
}

// The section travels encoded too, and the summary element is found by the
// section without its first "_add".
TEST(CsdApplyScript, EncodesTheSection)
{
    if (!HaveNode()) GTEST_SKIP() << "node is not installed: the dialog script cannot be run here";
    const std::vector<std::string> lines =
        RunApply("modem #2_add", {{"tty", "ttyS3"}, {"tout", "5"}}, "settings_modem #2");
    ASSERT_EQ(4u, lines.size()) << ::testing::PrintToString(lines);
    EXPECT_NE(std::string::npos, lines[0].find("section=modem%20%232_add&tty=ttyS3&tel=&tout=5&")) << lines[0];
    EXPECT_EQ("ttyS3, tel-,tout-5", lines[3]);
}

}  // namespace
