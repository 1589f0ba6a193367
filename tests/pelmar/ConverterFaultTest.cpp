// Load and Save when the CP866 conversion cannot be set up: this program
// replaces the C library's iconv_open to make it fail on demand.
#include "CEncodingConverter.h"
#include "CPelmar.h"
#include "PelmarTestSupport.h"

#include <dlfcn.h>
#include <iconv.h>

using namespace pelmar_test;
using Pelmar::CPelmar;

namespace {
int failFromCall = 0;  // the first iconv_open call that fails (1-based), 0: none
int calls = 0;
}  // namespace

extern "C" iconv_t iconv_open(const char* to, const char* from)
{
    typedef iconv_t (*Open)(const char*, const char*);
    static Open real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "iconv_open"));
    ++calls;
    if (failFromCall > 0 && calls >= failFromCall) {
        errno = EINVAL;
        return reinterpret_cast<iconv_t>(-1);
    }
    return real(to, from);
}

TEST(PelmarWithoutConverter, LoadAndSaveFailWithoutTouchingModelOrFile)
{
    ScratchDir dir;
    const std::string old = ToCp866("[General Options]\nwork_mode=1\n");
    WriteBytes(dir / "kordal.ini", old);
    for (int failing : {1, 2}) {  // either direction of the conversion
        SCOPED_TRACE(failing);
        CPelmar model(dir / "kordal.ini");
        model.SetValue("[Kept]", "k", "v");
        calls = 0;
        failFromCall = failing;
        EXPECT_EQ(-1, model.Load());
        calls = 0;
        EXPECT_EQ(-1, model.Save());
        failFromCall = 0;
        EXPECT_EQ(1u, model.sections.size());
        EXPECT_EQ(old, ReadBytes(dir / "kordal.ini"));
        EXPECT_EQ(std::vector<std::string>{"kordal.ini"}, ListDir(dir.Path()));
    }

    CEncodingConverter converter;
    failFromCall = 1;
    calls = 0;
    EXPECT_EQ(-1, converter.Init("cp866"));
    failFromCall = 0;
    EXPECT_EQ(nullptr, converter.To_UTF8("x"));
    EXPECT_EQ(nullptr, converter.From_UTF8("x"));

    CPelmar works(dir / "kordal.ini");
    EXPECT_EQ(0, works.Load());
    EXPECT_EQ(0, works.Save());
}
