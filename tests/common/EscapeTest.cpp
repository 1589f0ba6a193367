// Escaping for HTML and for JavaScript strings; driver file names.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "KordalEscape.h"
#include "KordalPaths.h"

namespace {

TEST(CommonEscape, HtmlEscapesMarkupCharactersOnly)
{
    EXPECT_EQ(HtmlEscape("<a href=\"x\">'&'</a>"), "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
    EXPECT_EQ(HtmlEscape("&amp;"), "&amp;amp;");  // escaped again, never decoded
    const std::string plain = "Канал 1 (COM2); a=b+c\t%41";
    EXPECT_EQ(HtmlEscape(plain), plain);
    EXPECT_EQ(HtmlEscape(""), "");
    EXPECT_EQ(HtmlEscape(std::string("a\0b", 3)), std::string("a\0b", 3));
}

// Every byte but the five markup characters passes unchanged, before and
// after the first one that is escaped; appending keeps what was there.
TEST(CommonEscape, HtmlAppendsEveryOtherByteUnchanged)
{
    std::string all, expected;
    for (int pass = 0; pass < 2; ++pass)
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            all += c;
            switch (c) {
            case '&': expected += "&amp;"; break;
            case '<': expected += "&lt;"; break;
            case '>': expected += "&gt;"; break;
            case '"': expected += "&quot;"; break;
            case '\'': expected += "&#39;"; break;
            default: expected += c;
            }
        }
    std::string out = "kept";
    AppendHtmlEscaped(out, all);
    EXPECT_EQ(out, "kept" + expected);
    EXPECT_EQ(HtmlEscape(all), expected);
}

// Display text keeps well-formed character references and escapes everything
// else as HtmlEscape does.
TEST(CommonEscape, TextKeepsCharacterReferences)
{
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"(&laquo;Меркурий&raquo; &#8212; 230)", "(&laquo;Меркурий&raquo; &#8212; 230)"},
        {"&#x2014;&#X2014;&#xaF;&frac12;&amp;", "&#x2014;&#X2014;&#xaF;&frac12;&amp;"},
        // Not references: the "&" is escaped.
        {"a & b", "a &amp; b"},
        {"&laquo", "&amp;laquo"},
        {"&;", "&amp;;"},
        {"&#;", "&amp;#;"},
        {"&#x;", "&amp;#x;"},
        {"&#12a;", "&amp;#12a;"},
        {"&#xg;", "&amp;#xg;"},
        {"&1abc;", "&amp;1abc;"},
        {"&la quo;", "&amp;la quo;"},
        {"&la-quo;", "&amp;la-quo;"},
        {"&Меркурий;", "&amp;Меркурий;"},
        {"&", "&amp;"},
        {"&&amp;", "&amp;&amp;"},
        {"&#", "&amp;#"},
        // Everything else is escaped around and between references.
        {"<b>&laquo;\"x\"&raquo;</b>'", "&lt;b&gt;&laquo;&quot;x&quot;&raquo;&lt;/b&gt;&#39;"},
        {"&lt;script&gt;", "&lt;script&gt;"},
        {"&<script>;", "&amp;&lt;script&gt;;"},
        {"", ""},
        {"Канал 1 (COM2)", "Канал 1 (COM2)"},
    };
    for (const auto& c : cases) EXPECT_EQ(HtmlEscapeText(c.text), c.shown) << c.text;
    // Form values stay fully escaped.
    EXPECT_EQ(HtmlEscape("&laquo;"), "&amp;laquo;");
}

TEST(CommonEscape, JsStringCannotBeLeft)
{
    EXPECT_EQ(JsEscape("it's \"x\""), "it\\x27s \\x22x\\x22");
    EXPECT_EQ(JsEscape("a\\b"), "a\\\\b");
    EXPECT_EQ(JsEscape("</script><!--"), "\\x3c/script\\x3e\\x3c!--");
    EXPECT_EQ(JsEscape("1 & 2 `t`"), "1 \\x26 2 \\x60t\\x60");
    EXPECT_EQ(JsEscape("l1\nl2\r\t"), "l1\\x0al2\\x0d\\x09");
    EXPECT_EQ(JsEscape(std::string("\0\x7f", 2)), "\\x00\\x7f");
    EXPECT_EQ(JsEscape("Перо1.Смп2"), "Перо1.Смп2");  // UTF-8 passes
    // A backslash before a quote cannot un-escape it.
    EXPECT_EQ(JsEscape("\\'"), "\\\\\\x27");
}

// A link's query value: the five bytes that would split or bend it and the tab,
// which a browser drops, are percent-encoded; every other byte stays, so plain
// values keep their bytes.
TEST(CommonEscape, QueryValueEncodesWhatSplitsAValue)
{
    const struct {
        const char* value;
        const char* query;
        const char* quoted;    // in href="..."
        const char* unquoted;  // in href=...
    } cases[] = {
        {"%", "%25", "%25", "%25"},
        {"&", "%26", "%26", "%26"},
        {"=", "%3D", "%3D", "%3D"},
        {"+", "%2B", "%2B", "%2B"},
        {"#", "%23", "%23", "%23"},
        {"%41", "%2541", "%2541", "%2541"},
        {"\t", "%09", "%09", "%09"},
        {"10.0.0.1\t7", "10.0.0.1%097", "10.0.0.1%097", "10.0.0.1%097"},
        {"10.0.0.9&mode=del&paramname1=addressUSO", "10.0.0.9%26mode%3Ddel%26paramname1%3DaddressUSO",
         "10.0.0.9%26mode%3Ddel%26paramname1%3DaddressUSO", "10.0.0.9%26mode%3Ddel%26paramname1%3DaddressUSO"},
        {"A+B(P=1#2%)Channel1", "A%2BB(P%3D1%232%25)Channel1", "A%2BB(P%3D1%232%25)Channel1",
         "A%2BB(P%3D1%232%25)Channel1"},
        // Plain text and UTF-8 pass; markup is left to the attribute's escaping.
        {"USO1MODBUS(RTU)Channel12", "USO1MODBUS(RTU)Channel12", "USO1MODBUS(RTU)Channel12",
         "USO1MODBUS(RTU)Channel12"},
        {"Меркурий 230;1?/", "Меркурий 230;1?/", "Меркурий 230;1?/", "Меркурий&#32;230;1?/"},
        {"<\"'`>", "<\"'`>", "&lt;&quot;&#39;`&gt;", "&lt;&quot;&#39;&#96;&gt;"},
        // Blanks and control bytes at the end stay: the value goes on in the link.
        {"7 \x1f", "7 \x1f", "7 \x1f", "7&#32;\x1f"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.query, QueryValue(c.value)) << c.value;
        EXPECT_EQ(c.quoted, HrefValue(c.value)) << c.value;
        EXPECT_EQ(c.unquoted, UnquotedHrefValue(c.value)) << c.value;
    }
    std::string out = "a=";
    AppendHrefValue(out, "1&2");
    EXPECT_EQ("a=1%262", out);
    // Every byte but the six and the markup characters passes.
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        if (std::string("%&=+#\t<>\"'").find(byte) != std::string::npos) continue;
        EXPECT_EQ(byte, HrefValue(byte)) << b;
    }
}

// The value that ends a link: a browser trims blanks and control bytes from
// the end of a link, so a last such byte is percent-encoded too.
TEST(CommonEscape, LastValueOfALinkEncodesWhatABrowserTrims)
{
    const struct {
        const char* value;
        const char* quoted;    // in href="..."
        const char* unquoted;  // in href=...
    } cases[] = {
        {"7 ", "7%20", "7%20"},
        {" 9 ", " 9%20", "&#32;9%20"},
        // Only the last byte: the blanks before it stay inside the link.
        {"a  ", "a %20", "a&#32;%20"},
        {"50\x1f", "50%1F", "50%1F"},
        {"\x01", "%01", "%01"},
        {"1\t", "1%09", "1%09"},
        {"1\n", "1%0A", "1%0A"},
        // DEL is no C0 control: browsers keep it.
        {"7\x7f", "7\x7f", "7\x7f"},
        // Everything else as in the middle of a link.
        {"10.0.0.1\t7", "10.0.0.1%097", "10.0.0.1%097"},
        {"a&b=%", "a%26b%3D%25", "a%26b%3D%25"},
        {"x'<", "x&#39;&lt;", "x&#39;&lt;"},
        {"USO1MODBUS(RTU)Channel12", "USO1MODBUS(RTU)Channel12", "USO1MODBUS(RTU)Channel12"},
        {"Порт", "Порт", "Порт"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.quoted, HrefLastValue(c.value)) << c.value;
        EXPECT_EQ(c.unquoted, UnquotedHrefLastValue(c.value)) << c.value;
    }
    std::string out = "a=";
    AppendHrefLastValue(out, "1 ");
    EXPECT_EQ("a=1%20", out);
    // Each byte up to the blank ends a link percent-encoded; every other ends it as in the middle.
    for (int b = 0; b < 256; ++b) {
        const std::string value = "x" + std::string(1, static_cast<char>(b));
        char encoded[8];
        std::snprintf(encoded, sizeof encoded, "x%%%02X", b);
        EXPECT_EQ(b <= 0x20 ? std::string(encoded) : HrefValue(value), HrefLastValue(value)) << b;
    }
}

TEST(CommonPaths, DriverFileNameHasNoSlashOrNul)
{
    EXPECT_TRUE(IsDriverFileName("MODBUSRTU"));
    EXPECT_TRUE(IsDriverFileName("ОВЕН МВ110(ОВЕН)"));
    EXPECT_FALSE(IsDriverFileName("../etc/passwd"));
    EXPECT_FALSE(IsDriverFileName("a/b"));
    EXPECT_FALSE(IsDriverFileName("/"));
    EXPECT_FALSE(IsDriverFileName(std::string("drv\0.ini", 8)));
}

}  // namespace
