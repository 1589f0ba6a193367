// Load+Save of a 5 MB kordal.ini against plain iconv of the same file.
//
//   cmake --build <build> --target bench_pelmar
//   (or: pelmar_bench <work directory> [megabytes])
//
// Instructions, which do not depend on machine load, of one fresh process each:
//   valgrind --tool=callgrind pelmar_bench --load-save <dir>/kordal-100.ini
//   valgrind --tool=callgrind iconv -f CP866 -t UTF-8 <dir>/kordal-100.ini -o /dev/null
//
// Generates kordal.ini files in CP866 with thousands of channel, device and
// tag sections (a quarter, half and all of the given size, 5 MB by default)
// and takes the best of several runs of CPelmar Load+Save on each; then
// times `iconv -f CP866 -t UTF-8 <file> -o <file>.utf8` on the largest and
// prints the ratio, which should be about 3 or less. The time per megabyte
// stays flat as the file grows (Load and Save are single passes).
//
// A last line times both as fresh processes, as a CGI runs (this program
// allocates as the page CGIs do): there the first touch of the model's
// memory (page faults) adds a cost that iconv, which keeps little in memory,
// does not have.
#include "CPelmar.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iconv.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

const int RUNS = 7;

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A kordal.ini of at least `bytes` bytes in CP866: channels with their
// options, devices and tag lists, with comments as a person would leave them.
std::string Generate(size_t bytes)
{
    std::string out = "[General Options]\nwork_mode=0 : рабочий режим\nroll_trend_conv=1\n";
    // Cyrillic letters take two bytes in UTF-8 and one in CP866.
    for (int ch = 1; out.size() < bytes * 5 / 4; ++ch) {
        std::string n = std::to_string(ch);
        out += "[Channel" + n + " serial]\ncom_number=" + std::to_string(ch % 8 + 1) +
               "\ntype_USO=ТМ\ntype_protocol=Modbus RTU\n";
        out += "[Options Channel" + n + "]\nquan_USO=4\ncom_baud=9600\nТаймаут=1000\n";
        for (int uso = 1; uso <= 4; ++uso) {
            std::string u = std::to_string(uso);
            out += "[Options USO" + u + " Channel" + n + "]\naddr=" + u + "\nНазвание=Прибор учёта " + u + "\n";
            out += "[Attach USO" + u + " Channel" + n + "]\n";
            for (int tag = 1; tag <= 6; ++tag) {
                std::string t = std::to_string(tag);
                out += "АВ" + t + "=Давление(" + t + ",1),koef=1.5+sch=<A" + t + ">+per=10\n";
            }
            out += "[Trend USO" + u + " Channel" + n + "]\n";
            for (int tag = 1; tag <= 3; ++tag) {
                std::string t = std::to_string(tag);
                out += "Смп1.Перо" + t + "=Температура(" + t + "),koef=1\n";
            }
        }
    }
    return out;
}

bool WriteCp866(const std::string& path, const std::string& utf8)
{
    iconv_t cd = iconv_open("CP866", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::string out(utf8.size(), '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* o = &out[0];
    size_t oLeft = out.size();
    size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) return false;
    out.resize(out.size() - oLeft);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && ok;
}

bool LoadSave(const std::string& path)
{
    Pelmar::CPelmar model(path);
    return model.Load() == 0 && model.Save() == 0;
}

double TimeLoadSave(const std::string& path)
{
    double start = Now();
    if (!LoadSave(path)) {
        std::fprintf(stderr, "Load or Save of %s failed\n", path.c_str());
        std::exit(1);
    }
    return Now() - start;
}

// Runs a program (without copying this process's memory) and times it.
double TimeProgram(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    double start = Now();
    pid_t pid = 0;
    int status = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::exit(1);
    }
    return Now() - start;
}

double Best(const std::function<double()>& run)
{
    double best = 1e9;
    for (int i = 0; i < RUNS; ++i) {
        double t = run();
        if (t < best) best = t;
    }
    return best;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--load-save") == 0) return LoadSave(argv[2]) ? 0 : 1;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <work directory> [megabytes]\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1];
    double megabytes = argc > 2 ? std::atof(argv[2]) : 5.0;
    mkdir(dir.c_str(), 0755);

    std::string path;
    double pelmar = 0;
    for (double part : {0.25, 0.5, 1.0}) {
        path = dir + "/kordal-" + std::to_string(static_cast<int>(part * 100)) + ".ini";
        if (!WriteCp866(path, Generate(static_cast<size_t>(part * megabytes * 1048576)))) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        TimeLoadSave(path);  // drops the comments: time the file as the pages leave it
        struct stat st;
        stat(path.c_str(), &st);
        Pelmar::CPelmar model(path);
        model.Load();
        pelmar = Best([&] { return TimeLoadSave(path); });
        double mb = st.st_size / 1048576.0;
        std::printf("%5.2f MB, %6zu sections: Load+Save %7.1f ms (%.1f ms/MB)\n", mb, model.sections.size(),
                    pelmar * 1000, pelmar * 1000 / mb);
    }
    double iconv = Best([&] {
        return TimeProgram({"iconv", "-f", "CP866", "-t", "UTF-8", path, "-o", path + ".utf8"});
    });
    std::printf("iconv of the largest: %.1f ms\n", iconv * 1000);
    std::printf("ratio: %.2f (target: about 3 or less)\n", pelmar / iconv);

    double fresh = Best([&] { return TimeProgram({argv[0], "--load-save", path}); });
    std::printf("as fresh processes: Load+Save %.1f ms, ratio %.2f (target: about 3 or less)\n", fresh * 1000,
                fresh / iconv);
    return 0;
}
