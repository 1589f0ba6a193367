// Large-file interfaces: directories of 64-bit file systems list correctly on 32-bit builds.
#define _FILE_OFFSET_BITS 64

#include "PelmarTestSupport.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iconv.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pelmar_test {

namespace {

// The code pages are converted with the C library's iconv, which the header describes as
// independent of the converter under test. The buffer has 4 bytes per input byte plus 16, enough
// for any expansion between these code pages. A failed conversion records a test failure but
// returns the bytes converted so far.
std::string Iconv(const char* to, const char* from, const std::string& text)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv_open " << from << " -> " << to;
        return std::string();
    }
    std::string out(text.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* o = &out[0];
    size_t oLeft = out.size();
    if (iconv(cd, &in, &inLeft, &o, &oLeft) == static_cast<size_t>(-1))
        ADD_FAILURE() << "text not convertible from " << from << " to " << to;
    out.resize(out.size() - oLeft);
    iconv_close(cd);
    return out;
}

// Uses lstat so a symlink is unlinked itself and never followed into its target.
void RemoveTree(const std::string& path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
        // Depth-first: a directory's content must be gone before rmdir can remove the directory.
        for (const std::string& name : ListDir(path)) RemoveTree(path + "/" + name);
        rmdir(path.c_str());
    } else {
        unlink(path.c_str());
    }
}

}  // namespace

std::string ToCp866(const std::string& utf8)
{
    return Iconv("CP866", "UTF-8", utf8);
}
std::string FromCp866(const std::string& cp866)
{
    return Iconv("UTF-8", "CP866", cp866);
}

std::string ReadBytes(const std::string& path)
{
    // Binary mode returns the bytes as they are, with no line-end translation, so CR and NUL
    // checks see the real file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Closing before the check makes a failed final write show up in the stream state.
    out.close();
    ASSERT_TRUE(out) << "cannot write " << path;
}

std::vector<std::string> ListDir(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(d);
    }
    // Sorted because readdir gives names in no defined order.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Fixture(const std::string& relativePath)
{
    std::string path = std::string(KORDAL_TEST_DIR) + "/" + relativePath;
    std::ifstream in(path, std::ios::binary);
    // EXPECT rather than ASSERT: a missing fixture fails the test but the function still returns,
    // with an empty string.
    EXPECT_TRUE(in) << "missing " << path;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

::testing::AssertionResult MatchesGolden(const std::string& name, const std::string& text)
{
    std::string path = std::string(KORDAL_TEST_DIR) + "/golden/" + name;
    const char* update = std::getenv("KORDAL_UPDATE_GOLDEN");
    // Only the exact value "1" rewrites the golden file, and then the comparison always passes.
    if (update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return ::testing::AssertionSuccess();
    }
    std::string expected = ReadBytes(path);
    if (expected == text) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "differs from " << path << "\n--- expected\n"
                                         << expected << "--- actual\n"
                                         << text;
}

ScratchDir::ScratchDir()
{
    std::string base = PELMAR_TEST_SCRATCH;
    // An existing base directory makes mkdir fail, and that is ignored.
    mkdir(base.c_str(), 0755);
    std::string pattern = base + "/run.XXXXXX";
    // mkdtemp replaces "XXXXXX" in place; on failure path_ stays empty, so the destructor removes
    // nothing.
    if (mkdtemp(&pattern[0])) path_ = pattern;
    EXPECT_FALSE(path_.empty()) << "cannot create a directory in " << base;
}

ScratchDir::~ScratchDir()
{
    if (!path_.empty()) RemoveTree(path_);
}

int RunInChild(const std::function<int()>& body)
{
    // Flushing first keeps output buffered in the parent from being written a second time by the
    // child.
    fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) return -1;
    // _exit skips the parent's atexit handlers and static destructors in the child, and passes
    // body's result as the exit status, so only its low 8 bits arrive.
    if (pid == 0) _exit(body());
    int status = 0;
    // waitpid is retried when a signal interrupts it.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ForkWorks()
{
    // Static, so the probe forks only once per process; a child that returns 42 proves fork works.
    static const bool works = RunInChild([] { return 42; }) == 42;
    return works;
}

}  // namespace pelmar_test
