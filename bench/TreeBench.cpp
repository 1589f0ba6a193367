// Cost of the tree CGI against iconv converting the same kordal.ini.
//
//   cmake --build <build> && cmake --build <build> --target bench_tree
//   (or, after `cmake --install <build> --prefix <build>/stage`:
//    <build>/bench/tree_bench [--callgrind])
//
// Builds configurations of 125, 250 and 500 channels (8 devices each with
// both tag lists, descriptions for 20 drivers), runs the installed tree CGI
// on each in the sandbox and prints the cost per channel (flat: linear
// growth) and the ratio tree / iconv, which should be about 3 or less.
// Wall times are medians of fresh processes; with --callgrind the cost is
// instructions counted by valgrind, which do not depend on machine load (the
// tree's profiles are left in <build>/bench/callgrind.tree-<channels>).
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "Sandbox.h"

namespace {

const int DRIVERS = 20;
const int DEVICES = 8;
const int RUNS = 15;

std::string Driver(int d)
{
    std::ostringstream f;
    f << "[driver drv" << d << "]\ntype_USO=T" << d << "\ntype_protocol=P" << d
      << "\nDescription=(Драйвер номер " << d << " (тест))\n\n[OptionUSO drv" << d
      << "]\naddress=address,TypeControl=NUMBER,Description=(Адрес),DefaultValue=(1),Data=(MIN=1;MAX=247)\n";
    return f.str();
}

std::string Config(int channels)
{
    std::ostringstream ini;
    ini << "[General Options]\nquan_channels=" << channels << "\nwork_mode=1\n";
    for (int n = 1; n <= channels; ++n) {
        int d = n % DRIVERS;
        switch (n % 3) {
        case 0:
            ini << "[Channel" << n << " serial]\ncom_number=" << (n % 8 + 1)
                << "\ncom_baud=9600\ncom_databits=8\ncom_parity=not\ncom_stopbits=1\ndata_flow=HD\n";
            break;
        case 1:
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

int main(int argc, char** argv)
{
    bool callgrind = argc > 1 && std::strcmp(argv[1], "--callgrind") == 0;
    const char* unit = callgrind ? "M instr" : "ms";
    double scale = callgrind ? 1e6 : 1e3;   // instructions or microseconds
    const int sizes[] = {125, 250, 500};
    double perChannel[3] = {0, 0, 0};
    double ratio = 0;
    for (int s = 0; s < 3; ++s) {
        kordal_test::CgiRun run;
        run.cgi = TREE_BENCH_RUNNER;
        run.args = {std::string(KORDAL_STAGE_DIR) + "/Kordal/tree.cgi", callgrind ? "1" : std::to_string(RUNS)};
        if (callgrind)
            run.args.push_back("--callgrind");
        run.devices = {"ttyS0", "ttyS1", "ttyS2", "ttyS3"};
        run.files["/plx/settings/kordal.ini"] = Config(sizes[s]);
        for (int d = 0; d < DRIVERS; ++d)
            run.files["/plx/guicfg/kordal/drivers/drv" + std::to_string(d) + ".ini"] = Driver(d);
        run.timeoutMs = 600000;
        kordal_test::CgiResult result = kordal_test::RunCgi(run);
        long tree = 0, iconv = 0;
        if (result.exitCode != 0 || std::sscanf(result.out.c_str(), "tree=%ld iconv=%ld", &tree, &iconv) != 2 ||
            tree <= 0 || iconv <= 0) {
            std::fprintf(stderr, "run failed: %s%s\n", result.out.c_str(), result.err.c_str());
            return 1;
        }
        if (callgrind) {   // kept for callgrind_annotate
            std::ofstream(std::string(TREE_BENCH_DIR) + "/callgrind.tree-" + std::to_string(sizes[s]))
                << result.files["/tmp/callgrind.tree"];
        }
        perChannel[s] = tree / static_cast<double>(sizes[s]);
        ratio = static_cast<double>(tree) / static_cast<double>(iconv);
        std::printf("%4d channels, kordal.ini %7zu bytes: tree %8.2f %s, iconv %7.2f %s, ratio %.2f\n", sizes[s],
                    result.files["/plx/settings/kordal.ini"].size(), tree / scale, unit, iconv / scale, unit, ratio);
    }
    std::printf("cost per channel, 500 against 125 channels: %.2f (1.00 is linear)\n", perChannel[2] / perChannel[0]);
    std::printf("ratio tree / iconv at 500 channels: %.2f (target: about 3 or less)\n", ratio);
    return 0;
}
