// The next free numbers as a page gets them: from /plx/settings/kordal.ini.
#include "Sandbox.h"

using kordal_test::CgiRun;
using kordal_test::RunCgi;

TEST(KorDalUniqueE2E, ReadsTheSettingsFileAndChangesNothing)
{
    struct Case {
        std::map<std::string, std::string> files;
        const char* expected;
    };
    const std::string ini = "/plx/settings/kordal.ini";
    // The first case has no settings file, so every number starts at 1. The second expects 8, 601
    // and 4, one past channel 7, port 600 and the quan_USO of 3 in the named section.
    const Case cases[] = {
        {{}, "1 1 1\n"},
        {{{ini,
           "[Channel1 serial]\ncom_number=1\n[Channel2 tcp]\nIP_port=502\n[Channel7 udp]\n"
           "IP_port_remote=600\n[Options Channel7]\nquan_USO=3 : три прибора\n"}},
         "8 601 4\n"},
    };
    for (const Case& c : cases) {
        CgiRun run;
        run.cgi = UNIQUE_PROBE;
        run.args = {"[Options Channel7]"};
        run.files = c.files;
        kordal_test::CgiResult result = RunCgi(run);
        EXPECT_EQ(0, result.exitCode) << result.err;
        EXPECT_EQ(c.expected, result.out);
        // Every file must come back byte for byte in CP866, so the probe only reads.
        for (const auto& f : c.files) EXPECT_EQ(kordal_test::ToCp866(f.second), result.files[f.first]);
        if (c.files.empty()) {
            // With no settings file, the probe must not create one.
            EXPECT_EQ(0u, result.files.count(ini));
        }
    }
}
