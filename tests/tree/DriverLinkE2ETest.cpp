// The per-driver links that the installed tree CGI keeps, seen by the pages
// that open a driver's description through them.
#include <gtest/gtest.h>

#include <string>

#include "Sandbox.h"

using kordal_test::CgiResult;
using kordal_test::CgiRun;
using kordal_test::RunCgi;

namespace {

const std::string DRIVERS = "/plx/guicfg/kordal/drivers/";

std::string Program(const std::string& cgi)
{
    return kordal_test::StagedProgram(cgi);
}

}  // namespace

// The description file behind the link MBRTU was renamed (modbus_v1.ini to
// modbus_v2.ini): a tree request points the link at the new file, so that a
// bind afterwards writes the described defaults again. A link that resolves
// is left as it is.
TEST(TreeDriverLinks, TreeRequestRepairsALinkLeftDangling)
{
    CgiRun run;
    run.files[DRIVERS + "modbus_v2.ini"] =
        "[driver modbus_v2]\ntype_USO=MB\ntype_protocol=RTU\nDescription=(Modbus RTU)\n"
        "[ChannelSerial modbus_v2]\n1=rts_delay,Description=(Задержка RTS),TypeControl=EDIT,DefaultValue=(5)\n";
    run.files["/plx/settings/kordal.ini"] = "[General Options]\nquan_channels=0\n";
    run.files[DRIVERS + "iec.ini"] = "[driver iec]\ntype_USO=IEC\ntype_protocol=104\n";
    run.files[DRIVERS + "iec_own.txt"] = "[driver iec]\ntype_USO=IEC\ntype_protocol=104\n";
    run.cgi = "/bin/sh";
    run.args = {"-c", "{ ln -s " + DRIVERS + "modbus_v1.ini " + DRIVERS + "MBRTU && ln -s " + DRIVERS + "iec_own.txt " +
                          DRIVERS +
                          "IEC104; } || exit 97\n"
                          "QUERY_STRING= " +
                          Program("Kordal/tree.cgi") +
                          " > /tmp/tree.out || exit 98\n"
                          "QUERY_STRING='mode=bind&ChanelType=serial&com=1&type_USO=MB&type_protocol=RTU' " +
                          Program("Kordal/chanel/bind.cgi") + " > /tmp/bind.out || exit 99\n"};
    CgiResult r = RunCgi(run);
    ASSERT_EQ(0, r.exitCode) << r.err;

    EXPECT_EQ(DRIVERS + "modbus_v2.ini", r.links[DRIVERS + "MBRTU"]);
    EXPECT_EQ(DRIVERS + "iec_own.txt", r.links[DRIVERS + "IEC104"]);
    EXPECT_EQ(2u, r.links.size());
    const std::string kordalIni = r.Utf8("/plx/settings/kordal.ini");
    EXPECT_NE(std::string::npos, kordalIni.find("[Channel1 serial]\ncom_baud=9600\ncom_databits=8\ncom_number=1\n"
                                                "com_parity=not\ncom_stopbits=1\ndata_flow=HD\nrts_delay=5\n"))
        << kordalIni << r.files["/tmp/bind.out"];
}
