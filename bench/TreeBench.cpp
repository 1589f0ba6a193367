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

#include "BenchConfig.h"
#include "Sandbox.h"

namespace {

const int RUNS = 15;
using bench_config::Config;
using bench_config::Driver;
using bench_config::DRIVERS;

}  // namespace

int main(int argc, char** argv)
{
    bool callgrind = argc > 1 && std::strcmp(argv[1], "--callgrind") == 0;
    const char* unit = callgrind ? "M instr" : "ms";
    double scale = callgrind ? 1e6 : 1e3;  // instructions or microseconds
    const int sizes[] = {125, 250, 500};
    double perChannel[3] = {0, 0, 0};
    double ratio = 0;
    for (int s = 0; s < 3; ++s) {
        kordal_test::CgiRun run;
        run.cgi = TREE_BENCH_RUNNER;
        run.args = {std::string(KORDAL_STAGE_DIR) + "/Kordal/tree.cgi", callgrind ? "1" : std::to_string(RUNS)};
        if (callgrind) run.args.push_back("--callgrind");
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
        if (callgrind) {  // kept for callgrind_annotate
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
