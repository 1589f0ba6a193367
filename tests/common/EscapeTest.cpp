// Escaping for HTML and for JavaScript strings; driver file names.
#include <gtest/gtest.h>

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
