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
