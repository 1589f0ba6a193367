/*
 * Turns UTF-8 test text into CP866 files placed in a per-test directory named "suite.test" below
 * DESCRIPTION_WORK_DIR. WorkDir creates that directory on each call, so callers need no setup
 * step. Fixture reads a fixture from the source tree and passes it through the same writer.
 */
#include "DescriptionFiles.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace description_test {

namespace {

// CP866 has one byte per character and every UTF-8 character is at least one byte, so a buffer one
// byte larger than the input always fits. Characters CP866 lacks make iconv fail, and this throws.
std::string ToCp866(const std::string& utf8)
{
    iconv_t cd = iconv_open("CP866", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open");
    std::string out(utf8.size() + 1, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* o = &out[0];
    size_t outLeft = out.size();
    size_t rc = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1)) throw std::runtime_error("text not representable in CP866");
    out.resize(out.size() - outLeft);
    return out;
}

// Creates every prefix that ends before a "/", and then the full path. mkdir errors are ignored,
// so directories that already exist are harmless.
void MakeDirs(const std::string& path)
{
    for (size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/') ::mkdir(path.substr(0, i).c_str(), 0755);
}

}  // namespace

std::string WorkDir()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string dir = std::string(DESCRIPTION_WORK_DIR) + "/" + info->test_suite_name() + "." + info->name();
    MakeDirs(dir);
    return dir;
}

std::string WriteCp866(const std::string& name, const std::string& utf8)
{
    std::string path = WorkDir() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << ToCp866(utf8);
    return path;
}

std::string Fixture(const std::string& name)
{
    std::ifstream in(std::string(KORDAL_TEST_DIR) + "/fixtures/" + name, std::ios::binary);
    if (!in) throw std::runtime_error("missing fixture " + name);
    std::stringstream text;
    text << in.rdbuf();
    return WriteCp866(name, text.str());
}

}  // namespace description_test
