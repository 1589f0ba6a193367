// A page that changes kordal.ini while a read of the file fails part-way
// (the second read gives EIO): the page must save nothing, or the channels
// after the failed read would be lost.
#include "Sandbox.h"

using kordal_test::CgiResult;
using kordal_test::CgiRun;
using kordal_test::RunCgi;

namespace {

const char INI[] = "/plx/settings/kordal.ini";

// 200 serial channels with their options: several reads' worth of bytes.
std::string TwoHundredChannels()
{
    std::string text = "[General Options]\nquan_channels=200\nwork_mode=1\n";
    for (int n = 1; n <= 200; ++n) {
        const std::string N = std::to_string(n);
        text += "[Channel" + N + " serial]\ncom_baud=9600\ncom_number=" + N + "\n";
        text += "[Options Channel" + N + "]\ntimeout=500\ntype_USO=DCON\ntype_protocol=ASCII\n";
        for (int k = 0; k < 30; ++k) text += "Параметр" + std::to_string(k) + "=значение по умолчанию\n";
    }
    return text;
}

CgiRun BindRequest(const std::string& kordalIni)
{
    CgiRun run;
    run.cgi = "Kordal/chanel/bind.cgi";
    run.query = "mode=bind&ChanelType=serial&com=901&type_USO=DCON&type_protocol=ASCII";
    run.files[INI] = kordalIni;
    return run;
}

}  // namespace

TEST(PelmarReadFaultE2E, BindSavesNothingWhenKordalIniCannotBeReadToTheEnd)
{
    const std::string ini = TwoHundredChannels();
    const std::string onDisk = kordal_test::ToCp866(ini);
    ASSERT_GT(onDisk.size(), 3u * 64 * 1024) << "the file must take several reads";

    // Without the fault the request adds channel 201: the request itself is sound.
    CgiResult sound = RunCgi(BindRequest(ini));
    ASSERT_EQ(0, sound.exitCode) << sound.err;
    EXPECT_NE(std::string::npos, sound.Utf8(INI).find("[Channel201 serial]\n"));

    for (const char* at : {"1", "2", "3"}) {
        SCOPED_TRACE(std::string("failing read ") + at);
        CgiRun run = BindRequest(ini);
        run.env["LD_PRELOAD"] = READ_FAULT_SHIM;
        run.env["READ_FAULT_FILE"] = INI;
        run.env["READ_FAULT_AT"] = at;
#if defined(__SANITIZE_ADDRESS__)
        run.env["ASAN_OPTIONS"] = "detect_leaks=0:verify_asan_link_order=0";
#endif
        CgiResult result = RunCgi(run);
        EXPECT_EQ(0, result.exitCode) << result.err;
        EXPECT_FALSE(result.timedOut);
        EXPECT_TRUE(result.files[INI] == onDisk) << "kordal.ini changed: " << result.files[INI].size() << " bytes";
        for (const auto& f : result.files)
            EXPECT_NE(0u, f.first.rfind("/plx/settings/.kordal.ini.", 0)) << "a temporary file left: " << f.first;
    }
}
