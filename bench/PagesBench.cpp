// Cost of every installed page CGI against its floor, iconv converting the
// same kordal.ini (for a page that saves: iconv writing a file beside it and
// syncing it).
//
//   cmake --build <build> && cmake --build <build> --target bench_pages
//   (or, after `cmake --install <build> --prefix <build>/stage`:
//    <build>/bench/pages_bench [--runs N] [--channels A,B] [--stage DIR])
// --stage measures another install below the build tree (one made before a
// change, say) instead of <build>/stage.
//
// Each page runs as a fresh process in the sandbox on configurations of 250
// and 500 channels (the tree benchmark's shape) in turn, each run followed by
// its floor. Prints per page the ratio to the floor (medians) on each configuration, the
// growth of the page's time from the first to the second configuration and
// its peak memory. Fails only when a page is broken (crashes or answers
// nothing), never on a time: the test command runs it with --runs 1.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BenchConfig.h"
#include "Sandbox.h"

namespace {

struct Page {
    std::string name, program, query;
    bool saves;
};

struct Figures {
    long pageUs = 0, floorUs = 0, pageKb = 0, floorKb = 0;
};

// The largest channel number up to channels of each kind (the generator
// cycles udp, serial, tcp by n % 3 = 2, 0, 1).
int LastOfKind(int channels, int rest)
{
    return channels - (channels % 3 - rest + 3) % 3;
}

std::string Ip(const char* net, int n)
{
    return std::string(net) + std::to_string(n / 250) + "." + std::to_string(n % 250);
}

// Every page, with a request on the last channels of the configuration; the
// tree comes first (its first run makes the per-driver links).
std::vector<Page> Pages(int channels)
{
    const int s = LastOfKind(channels, 0), t = LastOfKind(channels, 1), u = LastOfKind(channels, 2);
    const std::string com = std::to_string(s % 8 + 1), comNew = std::to_string((s + 1) % 8 + 1);
    const std::string drv =
        "T" + std::to_string(s % bench_config::DRIVERS) + "(P" + std::to_string(s % bench_config::DRIVERS) + ")";
    const std::string typeUSO = "T" + std::to_string(s % bench_config::DRIVERS);
    const std::string typeProtocol = "P" + std::to_string(s % bench_config::DRIVERS);
    const std::string sn = std::to_string(s);
    const std::string serial = "ChanelType=serial&com=" + com;
    const std::string tcp = "IP_addr_remote=" + Ip("10.0.", t) + "&IP_port_remote=502";
    const std::string udp = "IP_addr_remote=" + Ip("10.1.", u) + "&IP_port_remote=7000&IP_port_local=7001";
    const std::string device = "SectionName=USO1" + drv + "Channel" + sn + "&com=" + com;
    const std::string channel = "SectionName=" + drv + "Channel" + sn + "&com=" + com;
    return {
        {"tree", "Kordal/tree.cgi", "", false},
        {"chanel serial", "Kordal/chanel/chanel.cgi", "com=" + com, false},
        {"chanel tcp", "Kordal/chanel/chanel.cgi", tcp, false},
        {"chanel udp", "Kordal/chanel/chanel.cgi", udp, false},
        {"serials", "Kordal/chanel/serials.cgi", "", false},
        {"eth list", "Kordal/chanel/eth.cgi", "", false},
        {"bind bind", "Kordal/chanel/bind.cgi", "mode=bind&" + serial + "&type_USO=T3&type_protocol=P3", true},
        {"bind unbind", "Kordal/chanel/bind.cgi",
         "mode=unbind&" + serial + "&type_USO1=" + typeUSO + "&type_protocol1=" + typeProtocol, true},
        {"bind changeport", "Kordal/chanel/bind.cgi",
         "mode=changeport&" + serial + "&type_USO=" + typeUSO + "&type_protocol=" + typeProtocol +
             "&ChanelType_new=serial&com_new=" + comNew,
         true},
        {"bind save", "Kordal/chanel/bind.cgi",
         "mode=save&ChanelType=udp&" + udp +
             "&IP_addr_remote_new=10.9.9.9&IP_port_remote_new=7000&IP_port_local_new=7001",
         true},
        {"Driver.cgi", "Kordal/driver/Driver.cgi", channel, false},
        {"USO dialog", "Kordal/USO/USO.cgi", device, false},
        {"USO multi", "Kordal/USO/USO.cgi", channel + "&mode=multi", false},
        {"USO save", "Kordal/USO/USO.cgi", device + "&mode=save&paramname1=address&value1=5", true},
        {"USO savemulti", "Kordal/USO/USO.cgi",
         channel + "&mode=savemulti&USO1=1&USO2=2&USO3=3&paramname1=address&value1=5", true},
        {"USO del", "Kordal/USO/USO.cgi", device + "&mode=del&paramname1=period", true},
        {"addUSO", "Kordal/USO/addUSO.cgi", "portID=" + com + "&USO=1&count=1&ChanelSectionNum=" + sn, true},
        {"listUSO", "Kordal/USO/listUSO.cgi", "portID=" + com + "&ChanelSectionNum=" + sn, false},
        {"removeUSO", "Kordal/USO/removeUSO.cgi", "sectionNumber=" + sn + "&USO1=8", true},
        {"Trend.cgi", "Kordal/Trend/Trend.cgi", "SectionName=TrendUSO1" + drv + "Channel" + sn + "&com=" + com, false},
        {"Attach.cgi", "Kordal/Attach/Attach.cgi", "SectionName=AttachUSO1" + drv + "Channel" + sn + "&com=" + com,
         false},
        {"editTags", "Kordal/Attach/editTags.cgi",
         "TypeUSO=" + typeUSO + "&TypeProtocol=" + typeProtocol + "&buttonName=btn_EditParams1&Channel=Channel" + sn +
             "&USO=1&tagname1=Value1(1,1)",
         false},
        {"addTag", "Kordal/Attach/addTag.cgi", "typeUSO=" + typeUSO + "&typeProtocol=" + typeProtocol, false},
        {"Quorvel form", "Kordal/Quorvel/Quorvel.cgi", "", false},
        {"Quorvel save", "Kordal/Quorvel/Quorvel.cgi", "mode=save&var_primary=x&work_mode=2&roll_trend_conv=1", true},
        {"csd load", "plugins/csd.cgi", "mode=load&section=ttyS1_add", false},
        {"csd save", "plugins/csd.cgi",
         "mode=save&section=ttyS1_add&tty=ttyS1&tel=%2B79001234567&tout=30&com_baud=9600&com_databits=8"
         "&com_stopbits=1&com_parity=not&Init_str=ATZ",
         true},
    };
}

const char VKRCONF[] =
    "[ttyS1_add]\ntty=ttyS1\ntel=+79001234567\ntout=30\ncom_baud=9600\ncom_databits=7\n"
    "com_stopbits=2\ncom_parity=even\nInit_str=AT&F\n[gprs]\napn=internet\n";

// Runs every page on both configurations, in turn; false when a page is
// broken.
bool Measure(const std::string& stage, const int sizes[2], int runs, std::map<std::string, Figures> figures[2],
             size_t bytes[2])
{
    const std::vector<Page> pages[2] = {Pages(sizes[0]), Pages(sizes[1])};
    std::ostringstream list;
    for (size_t i = 0; i < pages[0].size(); ++i)
        list << pages[0][i].name << '\t' << pages[0][i].program << '\t' << (pages[0][i].saves ? 1 : 0) << '\t'
             << pages[0][i].query << '\t' << pages[1][i].query << "\t\n";
    const std::string ini[2] = {"/tmp/pages_bench." + std::to_string(sizes[0]) + ".ini",
                                "/tmp/pages_bench." + std::to_string(sizes[1]) + ".ini"};
    kordal_test::CgiRun run;
    run.cgi = PAGES_BENCH_RUNNER;
    run.args = {stage, std::to_string(runs), "/tmp/pages_bench.list", ini[0], ini[1]};
    run.devices = {"ttyS0", "ttyS1", "ttyS2", "ttyS3", "ttyS4", "ttyS5", "ttyS6", "ttyS7"};
    run.rawFiles["/tmp/pages_bench.list"] = list.str();
    for (int s = 0; s < 2; ++s) {
        run.rawFiles[ini[s]] = kordal_test::ToCp866(bench_config::Config(sizes[s]));
        bytes[s] = run.rawFiles[ini[s]].size();
    }
    run.files["/plx/settings/vkrconf.ini"] = VKRCONF;
    for (int d = 0; d < bench_config::DRIVERS; ++d)
        run.files["/plx/guicfg/kordal/drivers/drv" + std::to_string(d) + ".ini"] = bench_config::Driver(d);
    run.tmpfsSizeKb = 256 * 1024;
    run.timeoutMs = 3600000;
    kordal_test::CgiResult result = kordal_test::RunCgi(run);
    std::istringstream lines(result.out);
    std::string line;
    bool broken = false;
    while (std::getline(lines, line)) {
        if (line.find(" BROKEN ") != std::string::npos) {
            std::fprintf(stderr, "%s\n", line.c_str());
            broken = true;
            continue;
        }
        // The name may hold blanks: the eight numbers are the last fields.
        size_t at = line.size();
        for (int blanks = 0; blanks < 8 && at != std::string::npos && at > 0; ++blanks) at = line.rfind(' ', at - 1);
        if (at == std::string::npos || at == 0) continue;
        Figures f[2];
        if (std::sscanf(line.c_str() + at + 1, "%ld %ld %ld %ld %ld %ld %ld %ld", &f[0].pageUs, &f[0].floorUs,
                        &f[0].pageKb, &f[0].floorKb, &f[1].pageUs, &f[1].floorUs, &f[1].pageKb, &f[1].floorKb) == 8)
            for (int s = 0; s < 2; ++s) figures[s][line.substr(0, at)] = f[s];
    }
    if (result.exitCode != 0 || broken) {
        std::fprintf(stderr, "the run failed (exit %d, signal %d%s)\n%s", result.exitCode, result.signal,
                     result.timedOut ? ", timed out" : "", result.err.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    int runs = 15;
    std::string stage = KORDAL_STAGE_DIR;
    int sizes[2] = {250, 500};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--stage") == 0 && i + 1 < argc)
            stage = argv[++i];
        else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--channels") == 0 && i + 1 < argc &&
                 std::sscanf(argv[++i], "%d,%d", &sizes[0], &sizes[1]) == 2 && sizes[0] > 0 && sizes[1] > 0)
            ;
        else {
            std::fprintf(stderr, "usage: %s [--runs N] [--channels A,B] [--stage DIR]\n", argv[0]);
            return 2;
        }
    }
    std::map<std::string, Figures> figures[2];
    size_t bytes[2] = {0, 0};
    const bool ok = Measure(stage, sizes, runs, figures, bytes);
    std::printf("%d runs each; kordal.ini of %d channels: %zu bytes, of %d channels: %zu bytes\n", runs, sizes[0],
                bytes[0], sizes[1], bytes[1]);
    std::printf("%-16s %10s %10s %8s %8s %10s %10s %9s\n", "page", "ms", "floor ms", "x floor", "x floor", "growth",
                "peak MB", "floor MB");
    std::printf("%-16s %10d %10d %8d %8d %4d->%-5d %10d %9d\n", "", sizes[1], sizes[1], sizes[1], sizes[0], sizes[0],
                sizes[1], sizes[1], sizes[1]);
    for (const Page& page : Pages(sizes[1])) {
        auto big = figures[1].find(page.name), small = figures[0].find(page.name);
        if (big == figures[1].end() || small == figures[0].end()) {
            std::printf("%-16s broken\n", page.name.c_str());
            continue;
        }
        const Figures& b = big->second;
        const Figures& a = small->second;
        std::printf("%-16s %10.2f %10.2f %8.2f %8.2f %10.2f %10.1f %9.1f\n", page.name.c_str(), b.pageUs / 1e3,
                    b.floorUs / 1e3, double(b.pageUs) / double(b.floorUs), double(a.pageUs) / double(a.floorUs),
                    double(b.pageUs) / double(a.pageUs), b.pageKb / 1024.0, b.floorKb / 1024.0);
    }
    return ok ? 0 : 1;
}
