// Writes a large configuration for the served-pages benchmark:
//   served_bench_config <channels> <plx dir>
// kordal.ini and the driver descriptions of BenchConfig.h, in CP866, below
// <plx dir>/settings and <plx dir>/guicfg/kordal/drivers.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "BenchConfig.h"
#include "Sandbox.h"

namespace {

bool Write(const std::string& path, const std::string& utf8)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << kordal_test::ToCp866(utf8);
    return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv)
{
    int channels = argc == 3 ? std::atoi(argv[1]) : 0;
    if (channels < 1 || channels > 99999) {
        std::fprintf(stderr, "usage: served_bench_config <channels> <plx dir>\n");
        return 2;
    }
    const std::string plx = argv[2];
    for (const char* d : {"", "/settings", "/guicfg", "/guicfg/kordal", "/guicfg/kordal/drivers"})
        mkdir((plx + d).c_str(), 0755);
    bool ok = Write(plx + "/settings/kordal.ini", bench_config::Config(channels));
    for (int d = 0; d < bench_config::DRIVERS; ++d)
        ok = Write(plx + "/guicfg/kordal/drivers/drv" + std::to_string(d) + ".ini", bench_config::Driver(d)) && ok;
    if (!ok) {
        std::perror(plx.c_str());
        return 1;
    }
    return 0;
}
