// Crash safety of saves: the bind CGI is killed (SIGKILL, as by a power cut
// or the web server) at random points while it adds a channel to a large
// kordal.ini; every time the file must be either the old configuration or
// the new one, byte for byte, never a torn mix.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "Configurations.h"
#include "IniCheck.h"
#include "Sandbox.h"
#include "TimeScale.h"

using namespace robustness;
using kordal_test::CgiResult;
using kordal_test::CgiRun;

namespace {

using Clock = std::chrono::steady_clock;

const char kBind[] = "Kordal/chanel/bind.cgi";
const int kChannels = 2500;  // each with two devices and their tag lists: ~3 MB, 20000 sections
const int kMaxIterations = 40;
const long kBudgetMs = 20000;  // the kills stop when this much time is spent

// A large configuration in UTF-8: thousands of sections.
std::string LargeConfiguration()
{
    std::string text = "[General Options]\nquan_channels=" + std::to_string(kChannels) +
                       "\nwork_mode=1\nroll_trend_conv=0\nvar_primary=ПЦ1\n";
    for (int n = 1; n <= kChannels; ++n) {
        const std::string N = std::to_string(n);
        switch (n % 3) {
        case 0:
            text += "[Channel" + N + " serial]\ncom_number=" + std::to_string(n % 8 + 1) +
                    "\ncom_baud=19200\ncom_databits=8\ncom_parity=not\ncom_stopbits=1\ndata_flow=HD\n";
            break;
        case 1:
            text += "[Channel" + N + " tcp]\nIP_addr_remote=10.0." + std::to_string(n / 250) + "." +
                    std::to_string(n % 250) + "\nIP_port=" + std::to_string(500 + n) + "\n";
            break;
        default:
            text += "[Channel" + N + " udp]\nIP_addr_remote=10.1.0." + std::to_string(n % 250) +
                    "\nIP_port_remote=" + std::to_string(7000 + n) + "\nIP_port_local=" + std::to_string(9000 + n) +
                    "\n";
        }
        text += "[Options Channel" + N + "]\ntype_USO=Modbus\ntype_protocol=RTU\nquan_USO=2\ntimeout=500\n";
        for (int i = 1; i <= 2; ++i) {
            const std::string device = " USO" + std::to_string(i) + " Channel" + N + "]\n";
            text += "[Options" + device + "address=" + std::to_string(i) + "\nname=Насос " + N + "\n";
            text += "[Attach" + device;
            for (int t = 1; t <= 10; ++t)
                text += "ВД" + std::to_string(t) + "=Temp(" + std::to_string(t) + ",1),koef=1.5,per=10\n";
            text += "[Trend" + device;
            for (int t = 1; t <= 5; ++t)
                text +=
                    "Смп" + std::to_string(i) + ".Перо" + std::to_string(t) + "=Temp(" + std::to_string(t) + ",1)\n";
        }
    }
    return text;
}

long ElapsedMs(Clock::time_point since)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// The sandbox stretches every time limit by KORDAL_TIMEOUT_SCALE for slow
// builds; a kill point is a time of its own and is shrunk by it first.
int KillAfter(long ms)
{
    return static_cast<int>(std::max(1L, ms / kordal_test::TimeoutScale()));
}

bool IsSaveTempFile(const std::string& path)
{
    const std::string prefix = "/plx/settings/.kordal.ini.";
    return path.compare(0, prefix.size(), prefix) == 0 && path.size() == prefix.size() + 6;
}

TEST(SaveCrash, KilledBindLeavesTheOldOrTheNewConfiguration)
{
    if (!std::filesystem::exists(std::string(KORDAL_STAGE_DIR) + "/" + kBind))
        GTEST_SKIP() << kBind << " is not installed; the crash test is skipped";

    CgiRun run;
    run.cgi = kBind;
    run.query = "mode=bind&ChanelType=serial&com=7&type_USO=Modbus&type_protocol=RTU";
    run.rawFiles[kKordalIni] = kordal_test::ToCp866(LargeConfiguration());
    run.rawFiles[std::string(kDriversDir) + "ModbusRTU"] =
        Realistic().files.at(std::string(kDriversDir) + "modbus.ini");
    const std::string before = run.rawFiles.at(kKordalIni);
    ASSERT_GT(before.size(), 2u * 1024 * 1024);

    // The new configuration, from a run that is not killed.
    Clock::time_point start = Clock::now();
    const CgiResult reference = kordal_test::RunCgi(run);
    const long referenceMs = ElapsedMs(start);
    ASSERT_TRUE(!reference.timedOut && reference.signal == 0 && reference.exitCode == 0) << reference.err;
    ASSERT_TRUE(reference.files.count(kKordalIni));
    const std::string after = reference.files.at(kKordalIni);
    ASSERT_NE(before, after) << "the bind changed nothing";
    ASSERT_TRUE(ConfigurationKept(Change::Adds, before, after));

    // Where the save lies within the run: a run of /bin/true over the same
    // files costs the sandbox's own time; a bind to an unknown kind of port
    // loads the file and changes nothing, which marks the end of the loading.
    CgiRun idle = run;
    idle.cgi = "/bin/true";
    idle.query.clear();
    start = Clock::now();
    kordal_test::RunCgi(idle);
    const long sandboxMs = ElapsedMs(start);
    CgiRun loadOnly = run;
    loadOnly.query = "mode=bind&ChanelType=none&com=7&type_USO=Modbus&type_protocol=RTU";
    start = Clock::now();
    kordal_test::RunCgi(loadOnly);
    const long loadMs = std::max(1L, ElapsedMs(start) - sandboxMs);
    const long workMs = std::max(20L, referenceMs - sandboxMs);

    // Kill points from late in the loading to a little past the end of the
    // run; a run that ends before its kill point shows that the page needs
    // less, and later points are drawn below that (down to half of it: the
    // timings above may have been taken while the machine was busy).
    std::random_device device;
    const unsigned seed = device();
    std::mt19937 random(seed);
    long low = std::min(loadMs * 4 / 5, workMs / 2);
    long high = workMs + workMs / 5;
    int killed = 0, finished = 0, old = 0, leftovers = 0, iterations = 0;
    start = Clock::now();
    for (; iterations < kMaxIterations && ElapsedMs(start) < kBudgetMs; ++iterations) {
        const long at = std::uniform_int_distribution<long>(low, high)(random);
        run.timeoutMs = KillAfter(at);
        const CgiResult r = kordal_test::RunCgi(run);
        SCOPED_TRACE("killed after " + std::to_string(at) + " ms (seed " + std::to_string(seed) + ")");
        if (r.timedOut) {
            ++killed;
        } else {
            ++finished;
            high = std::min(high, at + at / 10);
            low = std::min(low, high / 2);
            high = std::max(low + 10, high);
        }
        EXPECT_TRUE(r.timedOut || (r.signal == 0 && r.exitCode == 0)) << r.err;

        auto file = r.files.find(kKordalIni);
        ASSERT_NE(file, r.files.end()) << "kordal.ini is gone";
        if (file->second == before) ++old;
        EXPECT_TRUE(file->second == before || file->second == after)
            << "kordal.ini is neither the old nor the new configuration (" << file->second.size() << " bytes, old "
            << before.size() << ", new " << after.size() << ")";
        for (const auto& f : r.files) {
            if (f.first == kKordalIni || run.rawFiles.count(f.first)) continue;
            if (IsSaveTempFile(f.first))
                ++leftovers;
            else
                ADD_FAILURE() << "wrote " << f.first;
        }
    }
    RecordProperty("seed", static_cast<int>(seed));
    RecordProperty("iterations", iterations);
    RecordProperty("killed", killed);
    RecordProperty("killed_with_old_file", old);
    RecordProperty("temp_files_left", leftovers);
    // The kill points must reach into the run, or nothing was tested.
    EXPECT_GT(killed, 0) << "no run was killed: the page took " << workMs << " ms";
    std::printf(
        "save crash: %d runs (%d killed, %d of them leaving the old file, %d finished), %d temp files left, "
        "seed %u, page ~%ld ms, loading ~%ld ms\n",
        iterations, killed, old, finished, leftovers, seed, workMs, loadMs);
}

}  // namespace
