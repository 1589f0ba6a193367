// The module archive of this build (scripts/package.sh), unpacked in the
// sandbox as onto a controller's Webmin root: it holds the installed tree and
// the module's module.info, and its programs run from where they were
// unpacked, under the emulator when the build is a cross build.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "Sandbox.h"

namespace fs = std::filesystem;
using kordal_test::CgiResult;
using kordal_test::CgiRun;
using kordal_test::RunCgi;

namespace {

const std::string kRoot = "/tmp/webmin";  // where the sandbox unpacks the archive
const std::string kOut = "/tmp/out";

// The one archive the build made.
std::string ArchivePath()
{
    std::vector<std::string> found;
    for (const fs::directory_entry& e : fs::directory_iterator(KORDAL_BINARY_DIR)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("kordal-module-", 0) == 0 && name.size() > 7 && name.compare(name.size() - 7, 7, ".tar.gz") == 0)
            found.push_back(e.path().string());
    }
    EXPECT_EQ(1u, found.size()) << "kordal-module-*.tar.gz in " << KORDAL_BINARY_DIR;
    return found.empty() ? "" : found[0];
}

// A small configuration: one serial channel on a present port, one TCP channel.
CgiRun Controller()
{
    CgiRun run;
    run.devices = {"ttyS0", "ttyS1"};
    run.files["/plx/settings/kordal.ini"] =
        "[Channel1 serial]\ncom_number=2\ntype_USO=MB\ntype_protocol=RTU\n"
        "[Options Channel1]\nquan_USO=0\n"
        "[Channel2 tcp]\nIP_addr_remote=10.0.0.1\nIP_port=502\ntype_USO=MB\ntype_protocol=TCP\n"
        "[Options Channel2]\nquan_USO=0\n";
    return run;
}

// Unpacks the archive in the sandbox, then runs the shell commands in steps.
// The build tree is hidden behind an empty directory: nothing of it (the
// staged install, the libraries) can stand in for what the archive lacks.
CgiResult Unpacked(const std::string& archive, const std::string& steps)
{
    const fs::path empty = fs::path(KORDAL_BINARY_DIR) / "tests/target/empty";
    fs::create_directories(empty);
    CgiRun run = Controller();
    run.cgi = "/bin/sh";
    run.binds["/tmp/module.tar.gz"] = archive;
    run.binds[KORDAL_BINARY_DIR] = empty.string();
    run.args = {"-c", "set -e\n! test -e '" + std::string(KORDAL_STAGE_DIR) + "'\nmkdir -p " + kRoot + " " + kOut +
                          "\ntar -xzf /tmp/module.tar.gz -C " + kRoot + "\n" + steps};
    return RunCgi(run);
}

// Regular files and links below dir, relative to it: path -> "" for a file,
// "-> target" for a link.
std::map<std::string, std::string> Tree(const fs::path& dir)
{
    std::map<std::string, std::string> tree;
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = it->path().lexically_relative(dir).string();
        if (it->is_symlink())
            tree[rel] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_regular_file())
            tree[rel] = "";
    }
    return tree;
}

// The ELF machine of a program (e_machine, little-endian).
int Machine(const std::string& elf)
{
    if (elf.size() < 20 || elf.compare(0, 4,
                                       "\x7f"
                                       "ELF") != 0)
        return -1;
    return static_cast<unsigned char>(elf[18]) | static_cast<unsigned char>(elf[19]) << 8;
}

TEST(ModuleArchive, HoldsTheInstalledTreeAndTheModuleInfo)
{
    const std::string archive = ArchivePath();
    ASSERT_FALSE(archive.empty());
    CgiResult r = Unpacked(archive, "");
    ASSERT_EQ(0, r.exitCode) << r.err;

    std::map<std::string, std::string> unpacked;
    for (const auto& f : r.files)
        if (f.first.rfind(kRoot + "/", 0) == 0) unpacked[f.first.substr(kRoot.size() + 1)] = "";
    for (const auto& l : r.links)
        if (l.first.rfind(kRoot + "/", 0) == 0) unpacked[l.first.substr(kRoot.size() + 1)] = "-> " + l.second;
    EXPECT_EQ(Tree(KORDAL_STAGE_DIR), unpacked);
    EXPECT_EQ("-> tree.cgi", unpacked["Kordal/index.cgi"]);

    const std::string info = r.files[kRoot + "/Kordal/module.info"];
    for (const char* line : {"name=Kordal\n", "os_support=*linux\n"})
        EXPECT_NE(std::string::npos, ("\n" + info).find(std::string("\n") + line)) << line << "in\n" << info;
    for (const char* key : {"desc=", "category="})
        EXPECT_NE(std::string::npos, ("\n" + info).find(std::string("\n") + key)) << key << " in\n" << info;

    // The archive is named by the machine its programs are built for.
    const int machine = Machine(r.files[kRoot + "/Kordal/tree.cgi"]);
    EXPECT_EQ(Machine(kordal_test::ReadFile(std::string(KORDAL_STAGE_DIR) + "/Kordal/tree.cgi")), machine);
    const std::map<int, std::string> names = {{40, "armhf"}, {62, "amd64"}, {183, "arm64"}};
    ASSERT_EQ(1u, names.count(machine)) << "machine " << machine;
    EXPECT_EQ("kordal-module-" + names.at(machine) + ".tar.gz", fs::path(archive).filename().string());
}

// Programs of each installed directory run from the unpacked tree, each in its
// own directory as the web server starts them; the pages are those of the
// staged install.
TEST(ModuleArchive, UnpackedProgramsRunWhereTheyLie)
{
    const std::string archive = ArchivePath();
    ASSERT_FALSE(archive.empty());
    const std::string run = kordal_test::ShellLauncher();
    CgiResult r =
        Unpacked(archive, "cd " + kRoot + "/Kordal && " + run + "./index.cgi > " + kOut +
                              "/index\n"
                              "cd " +
                              kRoot + "/Kordal/chanel && " + run + "./serials.cgi > " + kOut +
                              "/serials\n"
                              "cd " +
                              kRoot + "/console && QUERY_STRING=console=2 " + run + "./switchConsole.cgi > " + kOut +
                              "/console\n"
                              "cd " +
                              kRoot + "/tools && PATH=/nonexistent " + run + "./dravik print > " + kOut + "/dravik\n");
    ASSERT_EQ(0, r.exitCode) << r.err;

    for (const auto& page :
         std::map<std::string, std::string>{{"index", "Kordal/tree.cgi"}, {"serials", "Kordal/chanel/serials.cgi"}}) {
        CgiRun staged = Controller();
        staged.cgi = page.second;
        CgiResult expected = RunCgi(staged);
        ASSERT_EQ(0, expected.exitCode) << expected.err;
        EXPECT_NE(std::string::npos, expected.out.find("com=2"));
        EXPECT_EQ(expected.out, r.files[kOut + "/" + page.first]) << page.first;
    }
    EXPECT_EQ(std::string("Content-Type: multipart\n\n") + '\0', r.files[kOut + "/console"]);
    EXPECT_EQ("-1\n", r.files[kOut + "/dravik"]);
}

}  // namespace
