// The browser's reading of a link that the link tests rely on.
#include <gtest/gtest.h>

#include "BrowserLink.h"

using namespace robustness;

namespace {

// Each row gives a page path and an href, with the path, query and hasQuery that ResolveLink must
// yield; a failure prints its href. In the second row the two ".." climb from the folder
// /Kordal/driver/ to the root before Kordal/USO/USO.cgi is appended.
TEST(BrowserLink, ResolvesAgainstThePageAndCutsTheFragment)
{
    const struct {
        const char* page;
        const char* href;
        const char* path;
        const char* query;
        bool hasQuery;
    } cases[] = {
        {"/Kordal/tree.cgi", "./driver/Driver.cgi?com=1&SectionName=A", "/Kordal/driver/Driver.cgi",
         "com=1&SectionName=A", true},
        {"/Kordal/driver/Driver.cgi", "../../Kordal/USO/USO.cgi?a=1", "/Kordal/USO/USO.cgi", "a=1", true},
        {"/Kordal/chanel/eth.cgi", "../chanel/chanel.cgi?IP_addr_remote=x", "/Kordal/chanel/chanel.cgi",
         "IP_addr_remote=x", true},
        {"/Kordal/Quorvel/Quorvel.cgi", "/Kordal/Trend/Trend.cgi?com=3", "/Kordal/Trend/Trend.cgi", "com=3", true},
        {"/Kordal/tree.cgi", "./chanel/serials.cgi", "/Kordal/chanel/serials.cgi", "", false},
        // The fragment ends the query; tabs and line feeds are dropped, outer blanks trimmed.
        {"/Kordal/tree.cgi", " ./x.cgi?a=P#2%&b=1 ", "/Kordal/x.cgi", "a=P", true},
        {"/Kordal/tree.cgi", "./x.cgi?a=1\t2\n", "/Kordal/x.cgi", "a=12", true},
        {"/Kordal/tree.cgi", "\x01\f./x.cgi?a=1 \r2\x1f \x01", "/Kordal/x.cgi", "a=1 2", true},
        // DEL is no C0 control: it stays.
        {"/Kordal/tree.cgi", "./x.cgi?a=1\x7f", "/Kordal/x.cgi", "a=1\x7f", true},
        {"/Kordal/tree.cgi", "./x.cgi#?a=1", "/Kordal/x.cgi", "", false},
    };
    for (const auto& c : cases) {
        const LinkTarget target = ResolveLink(c.page, c.href);
        EXPECT_EQ(c.path, target.path) << c.href;
        EXPECT_EQ(c.query, target.query) << c.href;
        EXPECT_EQ(c.hasQuery, target.hasQuery) << c.href;
    }
}

TEST(BrowserLink, ReadsTheQueryAsABrowserScriptDoes)
{
    typedef std::vector<std::pair<std::string, std::string>> Params;
    // The piece "b=x=y" is split only at its first "=", so the value keeps the second one.
    EXPECT_EQ((Params{{"a", "1"}, {"mode", "del"}, {"b", "x=y"}}), BrowserParams("a=1&mode=del&b=x=y"));
    // The escape %2B gives a literal "+", while the bare "+" in "A+B" becomes a blank.
    EXPECT_EQ((Params{{"a", "A B"}, {"b", "&=+#%"}}), BrowserParams("a=A+B&b=%26%3D%2B%23%25"));
    // "%4z" and the trailing "%" lack two hexadecimal digits, so they stay as written. The empty
    // piece between "&&" is skipped, and "n" without "=" gets an empty value, as "e=" does.
    EXPECT_EQ((Params{{"a", "%4z%"}, {"n", ""}, {"e", ""}}), BrowserParams("a=%4z%&&n&e="));
    // Escapes yield raw bytes: these two come out as two bytes and are not re-encoded.
    EXPECT_EQ((Params{{"a", "\xd0\x9f"}}), BrowserParams("a=%D0%9F"));
}

TEST(BrowserLink, SendsTheQueryAsABrowserDoes)
{
    // The UTF-8 bytes, the blank, both quotes, "<" and ">" are escaped; "&", "=", "+" and the
    // existing "%25" pass as they stand, so nothing is escaped twice.
    EXPECT_EQ("a=%D0%9F%20%22%27%3C%3E&b=%25+=", SentQuery("a=\xd0\x9f \"'<>&b=%25+="));
}

}  // namespace
