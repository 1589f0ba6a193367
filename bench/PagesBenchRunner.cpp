// Runs inside the sandbox for pages_bench: every page of a list as a fresh
// process on two configurations in turn, each run followed by its floor,
// iconv converting kordal.ini (for a page that saves, iconv writing a file
// beside kordal.ini and syncing it). The timed runs go round the pages.
//
//   pages_bench_runner STAGE RUNS PAGES INI1 INI2
//
// INI1 and INI2 are the two kordal.ini files; PAGES has a line per page:
// name, program below STAGE, 1 for a page that saves (0 otherwise) and the
// query string on each configuration, separated by tabs. kordal.ini (and
// vkrconf.ini) is put back before each run that needs it. Prints a line per
// page, for each configuration:
//   <median page us> <median floor us> <peak page KB> <peak floor KB>
// after the name, and "<name> BROKEN <why>" for a page that crashes or
// answers nothing; the exit status is then 1.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSpawn.h"

extern char** environ;

namespace {

const char KORDAL_INI[] = "/plx/settings/kordal.ini";
const char FLOOR_OUT[] = "/plx/settings/kordal.iconv";
const char PAGE_OUT[] = "/tmp/pages_bench.out";
const char VKRCONF_INI[] = "/plx/settings/vkrconf.ini";
const char VKRCONF_KEPT[] = "/tmp/pages_bench.vkrconf.ini";

struct Page {
    std::string name, program, query[2];
    bool saves = false;
};

struct Figures {
    std::vector<long> pageUs, floorUs;
    long pageKb = 0, floorKb = 0;
};

bool Copy(const char* from, const char* to)
{
    int in = ::open(from, O_RDONLY);
    if (in < 0) return false;
    int out = ::open(to, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char buffer[65536];
    ssize_t n = 0;
    bool ok = out >= 0;
    while (ok && (n = ::read(in, buffer, sizeof buffer)) > 0) ok = ::write(out, buffer, static_cast<size_t>(n)) == n;
    ::close(in);
    if (out >= 0) ok = ::close(out) == 0 && ok;
    return ok && n == 0;
}

// kordal.ini of configuration 0 or 1 is in place.
class Configurations {
public:
    Configurations(const char* first, const char* second) : ini{first, second} {}
    void Use(int c, bool saves)
    {
        if (c == current && !saves) return;
        Copy(ini[c], KORDAL_INI);
        if (saves) Copy(VKRCONF_KEPT, VKRCONF_INI);
        current = c;
    }

private:
    const char* ini[2];
    int current = -1;
};

// The environment of a GET request with the given query.
class Request {
public:
    explicit Request(const std::string& query)
    {
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "QUERY_STRING=", 13) != 0 && std::strncmp(*e, "REQUEST_METHOD=", 15) != 0 &&
                std::strncmp(*e, "CONTENT_LENGTH=", 15) != 0)
                texts.push_back(*e);
        texts.push_back("QUERY_STRING=" + query);
        texts.push_back("REQUEST_METHOD=GET");
        for (std::string& t : texts) pointers.push_back(&t[0]);
        pointers.push_back(nullptr);
    }
    char* const* Envp() const { return pointers.data(); }

private:
    std::vector<std::string> texts;
    std::vector<char*> pointers;
};

std::string Why(const bench_spawn::Spawned& run)
{
    if (run.us < 0) return "did not start";
    if (WIFSIGNALED(run.status)) return "killed by signal " + std::to_string(WTERMSIG(run.status));
    return "exit status " + std::to_string(WEXITSTATUS(run.status));
}

// The floor: iconv to standard output, or to a file that is then synced.
bench_spawn::Spawned Floor(bool saves)
{
    std::vector<const char*> iconv = {"/usr/bin/iconv", "-f", "CP866", "-t", "UTF-8", KORDAL_INI};
    if (!saves) return bench_spawn::Spawn(iconv, environ);
    auto start = std::chrono::steady_clock::now();
    int fd = ::open(FLOOR_OUT, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bench_spawn::Spawned run = bench_spawn::Spawn(iconv, environ, "/dev/null", false, "/dev/null", fd);
    run.ok = run.ok && ::fsync(fd) == 0;
    ::close(fd);
    run.us = static_cast<long>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
    return run;
}

long Median(std::vector<long> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A checked run of a page on each configuration: it answers something and
// ends cleanly. False, with the line printed, when it is broken.
bool Check(const std::string& program, const Page& page, Configurations& configurations)
{
    for (int c = 0; c < 2; ++c) {
        configurations.Use(c, page.saves);
        bench_spawn::Spawned check = bench_spawn::Spawn({program.c_str()}, Request(page.query[c]).Envp(), PAGE_OUT);
        struct stat out = {};
        if (!check.ok || ::stat(PAGE_OUT, &out) != 0 || out.st_size == 0) {
            std::printf("%s BROKEN %s\n", page.name.c_str(), check.ok ? "answered nothing" : Why(check).c_str());
            return false;
        }
    }
    return true;
}

// One timed run of a page on each configuration, each followed by its
// floor. False, with the line printed, when it is broken.
bool RunOnce(const std::string& program, const Page& page, Configurations& configurations, Figures figures[2])
{
    for (int c = 0; c < 2; ++c) {
        configurations.Use(c, page.saves);
        bench_spawn::Spawned run = bench_spawn::Spawn({program.c_str()}, Request(page.query[c]).Envp());
        if (!run.ok) {
            std::printf("%s BROKEN %s\n", page.name.c_str(), Why(run).c_str());
            return false;
        }
        bench_spawn::Spawned floor = Floor(page.saves);
        if (!floor.ok) {
            std::printf("%s BROKEN the floor failed: %s\n", page.name.c_str(), Why(floor).c_str());
            return false;
        }
        Figures& f = figures[c];
        f.pageUs.push_back(run.us);
        f.floorUs.push_back(floor.us);
        f.pageKb = std::max(f.pageKb, run.maxRssKb);
        f.floorKb = std::max(f.floorKb, floor.maxRssKb);
    }
    return true;
}

void Print(const Page& page, const Figures figures[2])
{
    std::printf("%s", page.name.c_str());
    for (int c = 0; c < 2; ++c)
        std::printf(" %ld %ld %ld %ld", Median(figures[c].pageUs), Median(figures[c].floorUs), figures[c].pageKb,
                    figures[c].floorKb);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s STAGE RUNS PAGES INI1 INI2\n", argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[2]));
    std::vector<Page> pages;
    std::ifstream list(argv[3]);
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream fields(line);
        Page page;
        std::string saves;
        if (std::getline(fields, page.name, '\t') && std::getline(fields, page.program, '\t') &&
            std::getline(fields, saves, '\t') && std::getline(fields, page.query[0], '\t') &&
            std::getline(fields, page.query[1], '\t')) {
            page.saves = saves == "1";
            pages.push_back(page);
        }
    }
    Copy(VKRCONF_INI, VKRCONF_KEPT);
    Configurations configurations(argv[4], argv[5]);
    // Every page is checked in list order (the tree first: its first run
    // makes the per-driver links), then the timed runs go round the pages,
    // so that a spell of load on the machine touches every page alike.
    const std::string stage = argv[1];
    std::vector<bool> working;
    for (const Page& page : pages) working.push_back(Check(stage + "/" + page.program, page, configurations));
    std::vector<std::vector<Figures>> figures(pages.size(), std::vector<Figures>(2));
    for (int i = 0; i < runs; ++i)
        for (size_t p = 0; p < pages.size(); ++p)
            if (working[p])
                working[p] = RunOnce(stage + "/" + pages[p].program, pages[p], configurations, figures[p].data());
    bool ok = !pages.empty();
    for (size_t p = 0; p < pages.size(); ++p) {
        if (working[p]) Print(pages[p], figures[p].data());
        ok = ok && working[p];
    }
    std::fflush(stdout);
    // Only the measurements go back: the large files stay in the sandbox.
    const char* const made[] = {argv[4], argv[5], VKRCONF_KEPT, FLOOR_OUT, PAGE_OUT, KORDAL_INI};
    for (const char* file : made) ::unlink(file);
    return ok ? 0 : 1;
}
