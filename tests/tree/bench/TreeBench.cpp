// Benchmark of the tree CGI: configurations of growing size (8 devices per
// channel with both tag lists, 20 driver descriptions), each timed in the
// sandbox against iconv converting the same kordal.ini. Prints the cost per
// channel (which should stay flat: linear growth) and the ratio to iconv.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "Sandbox.h"

namespace {

// Each channel n uses driver n % DRIVERS, so all of drv0..drv19 are both written as files and
// referenced.
const int DRIVERS = 20;
const int DEVICES = 8;

// Builds one driver description whose type_USO and type_protocol (T<d>, P<d>) match what Config
// writes for the channels that use driver d.
std::string Driver(int d)
{
    std::ostringstream f;
    f << "[driver drv" << d << "]\ntype_USO=T" << d << "\ntype_protocol=P" << d
      << "\nDescription=(Драйвер номер " << d << " (тест))\n\n[OptionUSO drv" << d
      << "]\naddress=address,TypeControl=NUMBER,Description=(Адрес),DefaultValue=(1),Data=(MIN=1;MAX=247)\n";
    return f.str();
}

// Channel kinds rotate on n % 3 (0 serial, 1 tcp, 2 udp). Every channel gets DEVICES devices, each
// with five attach lines and three trend lines, so the file grows linearly with channels.
std::string Config(int channels)
{
    std::ostringstream ini;
    ini << "[General Options]\nquan_channels=" << channels << "\nwork_mode=1\n";
    for (int n = 1; n <= channels; ++n) {
        // Channel 20 gives d = 0 and so refers to drv0, which Driver(0) supplies.
        int d = n % DRIVERS;
        switch (n % 3) {
        case 0:
            // com_number cycles 1..8: for example, channel 3 gets 3 % 8 + 1 = 4.
            ini << "[Channel" << n << " serial]\ncom_number=" << (n % 8 + 1)
                << "\ncom_baud=9600\ncom_databits=8\ncom_parity=not\ncom_stopbits=1\ndata_flow=HD\n";
            break;
        case 1:
            // Splitting n into n / 250 and n % 250 keeps every octet under 256 up to 500 channels:
            // channel 499 gives 10.0.1.249.
            ini << "[Channel" << n << " tcp]\nIP_addr_remote=10.0." << n / 250 << "." << n % 250
                << "\nIP_port=502\n";
            break;
        default:
            ini << "[Channel" << n << " udp]\nIP_addr_remote=10.1." << n / 250 << "." << n % 250
                << "\nIP_port_remote=7000\nIP_port_local=7001\n";
        }
        ini << "[Options Channel" << n << "]\ntype_USO=T" << d << "\ntype_protocol=P" << d << "\nquan_USO=" << DEVICES
            << "\ntimeout=500\nquan_retry=3\n";
        for (int i = 1; i <= DEVICES; ++i) {
            ini << "[Options USO" << i << " Channel" << n << "]\naddress=" << i << "\nperiod=1000\n";
            ini << "[Attach USO" << i << " Channel" << n << "]\n";
            for (int k = 1; k <= 5; ++k)
                ini << "ВД" << k << "=Value" << k << "(" << i << "," << k << "),koef=1\n";
            ini << "[Trend USO" << i << " Channel" << n << "]\n";
            for (int k = 1; k <= 3; ++k)
                ini << "Смп" << i << ".Перо" << k << "=Value" << k << "(" << i << "," << k << ")\n";
        }
    }
    return ini.str();
}

}  // namespace

TEST(TreeBench, CostAgainstIconv)
{
    // Passed to the runner, which reports the median of this many timed runs for each program.
    const int runs = 15;
    double perChannel[3] = {0, 0, 0};
    int sizes[3] = {125, 250, 500};
    // Overwritten for each size, so after the loop it holds the value for 500 channels.
    double ratio = 0;
    for (int s = 0; s < 3; ++s) {
        kordal_test::CgiRun run;
        run.cgi = TREE_BENCH_RUNNER;
        run.args = {std::string(KORDAL_STAGE_DIR) + "/Kordal/tree.cgi", std::to_string(runs)};
        run.devices = {"ttyS0", "ttyS1", "ttyS2", "ttyS3"};
        // The runner feeds this same path to iconv, so both programs work on the identical file.
        run.files["/plx/settings/kordal.ini"] = Config(sizes[s]);
        for (int d = 0; d < DRIVERS; ++d)
            run.files["/plx/guicfg/kordal/drivers/drv" + std::to_string(d) + ".ini"] = Driver(d);
        run.timeoutMs = 600000;
        kordal_test::CgiResult result = kordal_test::RunCgi(run);
        ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
        long tree = 0, iconv = 0;
        // Both fields must parse; a runner that failed still prints them, as -1, after a nonzero
        // exit already caught above.
        ASSERT_EQ(std::sscanf(result.out.c_str(), "tree_us=%ld iconv_us=%ld", &tree, &iconv), 2) << result.out;
        // Microseconds per channel: for example, 250000 us at 500 channels gives 500 us.
        perChannel[s] = static_cast<double>(tree) / sizes[s];
        ratio = static_cast<double>(tree) / static_cast<double>(iconv);
        std::printf("%4d channels, kordal.ini %7zu bytes: tree %8.2f ms, iconv %7.2f ms, ratio %.2f, tree per channel %.1f us\n",
                    sizes[s], result.files["/plx/settings/kordal.ini"].size(), tree / 1000.0, iconv / 1000.0,
                    ratio, perChannel[s]);
    }
    // Equal per-channel costs give 1.00; for example, 2.00 would mean each channel costs twice as
    // much at 500 channels as at 125.
    std::printf("growth of the cost per channel from 125 to 500 channels: %.2f (1.00 is linear)\n",
                perChannel[2] / perChannel[0]);
    std::printf("tree / iconv at 500 channels: %.2f\n", ratio);
}
