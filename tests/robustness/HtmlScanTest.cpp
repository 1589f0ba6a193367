// The sweep's markup check: it must flag each way an injected value turns
// into live markup, and pass the same values escaped and the pages' own
// frame.
#include <gtest/gtest.h>

#include "CTolvan.h"
#include "HtmlScan.h"
#include "KordalEscape.h"

using robustness::InjectedMarkup;

namespace {

const std::string kHeader = "Content-type: text/html\n\n";

TEST(HtmlScan, FlagsInjectedMarkup)
{
    const char* const injected[] = {
        "<input value=\"\"></script><script>alert(1)</script>\">",              // out of an attribute
        "<input value='x' onmouseover='alert(2)' y=''>",                        // single-quoted attribute
        "<input value=\"x\" onmouseover=\"alert(3)\">",                         // double-quoted attribute
        "<a href=../chanel.cgi?com=1 onmouseover=alert(4)>Port</a>",            // unquoted attribute
        "<p></textarea><img src=x onerror=alert(5)></p>",                       // element content
        "<textarea name=t></textarea><img src=x onerror=alert(5)></textarea>",  // out of a textarea
        "<button onclick=\"del('';alert(6);//','1')\">",                        // out of a script string
        "<button onclick=\"del('&#39;;alert(6);//','1')\">",                    // HTML-escaped only: decoded first
        "<button onclick=\"del('\\\\';alert(7);//','1')\">",                    // a backslash not escaped
        "<button onclick=\"del(''','1')\">",                                    // a lone quote
        "<script>var s = '</script><script>alert(1)</script>';</script>",       // out of a script element
        "serial\n\"></script><script>alert(1)</script>\n",                      // a plain text line
        "<img src=\"../a/b.gif\">",                                             // an image not of the page's own
        "<body onload=\"alert(1)\">",                                           // a body handler not the page's own
        "<input onfocus=\"x()\">",                                              // a focus handler not the page's own
    };
    for (const char* html : injected) EXPECT_FALSE(InjectedMarkup(kHeader + html).empty()) << html;
}

TEST(HtmlScan, PassesEscapedValuesAndTheFrame)
{
    const std::string values[] = {"\"></script><script>alert(1)</script>",
                                  "x' onmouseover='alert(2)' y='",
                                  "x\" onmouseover=\"alert(3)",
                                  "</textarea><img src=x onerror=alert(5)>",
                                  "';alert(6);//",
                                  "\\';alert(7);//",
                                  "'"};
    for (const std::string& v : values) {
        const std::string html = "<input value=\"" + HtmlEscape(v) + "\"><p>" + HtmlEscape(v) + "</p>" + "<textarea>" +
                                 HtmlEscape(v) + "</textarea>" + "<button onclick=\"del('" + JsEscape(v) + "','1')\">" +
                                 "<textarea><img src=x onerror=alert(5)></textarea>";
        EXPECT_TRUE(InjectedMarkup(kHeader + html).empty()) << html;
    }
    CTolvan frame(KORDAL_DOCTYPE, "", "<script type='text/javascript' src='./bind.js'></script>\n");
    EXPECT_TRUE(InjectedMarkup(frame.output.str() + "<body></body></html>").empty());
    // The pages' own state images and body handler.
    EXPECT_TRUE(InjectedMarkup(kHeader + "<body onload=\"OnPageLoad()\"><img src=\"./FillBind.png\"> </img>" +
                               "<img src=\"./NotFillNotBind.png\" alt=\"x\"><img src=\"../MsgWaitConf.gif\">" +
                               "<img src=\"./MsgWaitConf.gif\"/><input onFocus=\"onFocus(event)\"></body>")
                    .empty());
}

}  // namespace
