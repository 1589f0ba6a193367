// Load when a read fails part-way through the file: this program replaces
// the C library's read (read_fault_shim.cpp) to make it fail on demand.
#include "CPelmar.h"
#include "PelmarTestSupport.h"

#include <cstdlib>

using namespace pelmar_test;
using Pelmar::CPelmar;

namespace {

// Sets the shim's variables for the life of the object.
class ReadFault {
public:
    ReadFault(const std::string& path, int at)
    {
        setenv("READ_FAULT_FILE", path.c_str(), 1);
        setenv("READ_FAULT_AT", std::to_string(at).c_str(), 1);
    }
    ~ReadFault()
    {
        unsetenv("READ_FAULT_FILE");
        unsetenv("READ_FAULT_AT");
    }
};

// Many lines, well over one read's worth of bytes; the last key is "last".
std::string LargeIni()
{
    std::string text = "[General Options]\nquan_channels=200\n";
    for (int n = 1; n <= 200; ++n) {
        text += "[Channel" + std::to_string(n) + " serial]\ncom_number=" + std::to_string(n) + "\n";
        text += "[Options Channel" + std::to_string(n) + "]\n";
        for (int k = 0; k < 60; ++k) text += "key" + std::to_string(k) + "=значение " + std::to_string(k) + "\n";
    }
    return text + "[Tail]\nlast=1\n";
}

}  // namespace

TEST(PelmarReadFault, ReadErrorBeforeTheEndFailsTheLoad)
{
    ScratchDir dir;
    const std::string path = dir / "kordal.ini";
    WriteBytes(path, ToCp866(LargeIni()));
    ASSERT_GT(ReadBytes(path).size(), 3u * 64 * 1024) << "the file must take several reads";

    CPelmar whole(path);
    ASSERT_EQ(0, whole.Load());
    ASSERT_EQ(1u, whole.sections.count("[Tail]"));

    for (int at : {1, 2, 3}) {
        SCOPED_TRACE(at);
        // A distinct name per case: the shim counts the reads of each name anew.
        const std::string copy = dir / ("copy" + std::to_string(at) + ".ini");
        WriteBytes(copy, ReadBytes(path));
        ReadFault fault(copy, at);
        CPelmar model(copy);
        EXPECT_EQ(-1, model.Load());
        EXPECT_EQ(0u, model.sections.count("[Tail]"));
    }
}
