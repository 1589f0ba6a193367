// Description texts in the installed tree CGI's driver nodes.
#include <gtest/gtest.h>

#include <string>

#include "Sandbox.h"

using kordal_test::CgiResult;
using kordal_test::CgiRun;
using kordal_test::RunCgi;

// Character references in a driver's description stay as they are in the
// node's title and link text; every other "&", "<", ">" and quote is escaped.
// A caption made of the driver's types from kordal.ini stays fully escaped.
TEST(TreeDescriptions, KeepCharacterReferences)
{
    CgiRun run;
    run.cgi = "Kordal/tree.cgi";
    run.devices = {"ttyS0"};
    run.files["/plx/settings/kordal.ini"] =
        "[Channel1 serial]\ncom_number=1\n[Options Channel1]\ntype_USO=Merc\ntype_protocol=M230\n"
        "[Channel2 serial]\ncom_number=1\n[Options Channel2]\ntype_USO=&laquo;\ntype_protocol=&#8212;\n";
    run.files["/plx/guicfg/kordal/drivers/merc.ini"] =
        "[driver merc]\ntype_USO=Merc\ntype_protocol=M230\n"
        "Description=(&laquo;Меркурий&raquo; &#8212; 230 & <b> 'q')\n";
    CgiResult r = RunCgi(run);
    ASSERT_EQ(0, r.exitCode) << r.err;
    const std::string shown = "&laquo;Меркурий&raquo; &#8212; 230 &amp; &lt;b&gt; &#39;q&#39;";
    EXPECT_NE(std::string::npos, r.out.find("<a title='" + shown +
                                            "' href=\"./driver/Driver.cgi?com=1&SectionName=Merc(M230)Channel1\""
                                            " target=\"MainFrm\">" +
                                            shown + "</a>"))
        << r.out;
    EXPECT_NE(std::string::npos, r.out.find(">&amp;laquo;(&amp;#8212;)</a>")) << r.out;
}
