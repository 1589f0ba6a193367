// The help text and bad command lines.
#include "DravikRun.h"

#include <gtest/gtest.h>
#include <iconv.h>

using namespace dravik_test;

namespace {

std::string ToCp1251(const std::string& utf8)
{
    iconv_t cd = iconv_open("CP1251", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return "iconv_open failed";
    std::string in = utf8;
    std::string out(in.size(), '\0');
    char* inp = in.data();
    char* outp = out.data();
    size_t inLeft = in.size();
    size_t outLeft = out.size();
    size_t rc = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1)) return "iconv failed";
    out.resize(out.size() - outLeft);
    return out;
}

// The help text as the user sees it: every line ends with a line feed, and
// puts adds the last (empty) line.
const char kHelp[] =
    "dravik once - переводит ЛУНВ в режим PRG (один раз).\n"
    "\n"
    "dravik on - переводит ЛУНВ в режим программирования (навсегда).\n"
    "\n"
    "dravik off - переводит ЛУНВ в режим нормальной работы (навсегда).\n"
    "\n"
    "dravik start <ext_code> - иниц. действия.\n"
    "  ext_code задает аппаратный признак DRAVIK (0 или 1).\n"
    "  Код возврата будет 1, если в текущий момент режим PRG; 0 - если режим WORK.\n"
    "  Дополнительно, сбрасывает флаг, выставленный при выполнении dravik once "
    "(иначе контроллер всегда будет стартовать в режиме PRG).\n"
    " \n"
    "dravik print - выводит на экран 1, если в текущий момент режим PRG; 0 - если режим WORK; "
    "-1 - если ошибка (неправильно настроен контроллер).\n"
    " \n"
    "dravik help\n"
    "dravik --help\n"
    "  Выводит этот хелп.\n"
    "\n"
    "\n";

// Every flag set, so that any command run by mistake shows.
Files AllSet()
{
    return State({{kPrgOn, ""}, {kPrgOnce, ""}, {kPrgCur, "0\n"}});
}

}  // namespace

TEST(DravikHelp, PrintsTheHelpTextInCp1251)
{
    const std::string expected = ToCp1251(kHelp);
    // "ЛУНВ" as CP1251 bytes: the text is not left in UTF-8 or CP866.
    ASSERT_NE(expected.find("\xCB\xD3\xCD\xC2"), std::string::npos);
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"help"}, {"--help"}, {"help", "start", "1"}}) {
        SCOPED_TRACE(args[0] + " with " + std::to_string(args.size() - 1) + " more");
        kordal_test::CgiResult r = RunDravik(args, AllSet());
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out, expected);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(FilesAfter(r), AllSet());
        EXPECT_EQ(Reboots(r), 0);
    }
}

// A missing or unknown command, or start without its code: exit status 255,
// no output, no file touched, no reboot.
TEST(DravikCommandLine, BadCommandLineChangesNothing)
{
    // No prg_cur, so that a start run by mistake would write it.
    const Files before = State({{kPrgOn, ""}, {kPrgOnce, ""}});
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{},
                                                                                      {""},
                                                                                      {"ONCE"},
                                                                                      {"On"},
                                                                                      {"once "},
                                                                                      {"of"},
                                                                                      {"reboot"},
                                                                                      {"-help"},
                                                                                      {"HELP"},
                                                                                      {"status"},
                                                                                      {"start"},
                                                                                      {"Start", "1"},
                                                                                      {"print1"}}) {
        SCOPED_TRACE(args.empty() ? "(no arguments)" : "\"" + args[0] + "\"");
        kordal_test::CgiResult r = RunDravik(args, before);
        EXPECT_EQ(r.exitCode, 255);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(FilesAfter(r), before);
        EXPECT_EQ(Reboots(r), 0);
    }
}
