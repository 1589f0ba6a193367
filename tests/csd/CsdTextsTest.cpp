// The dialog's fixed texts and the channel helpers.
#include <gtest/gtest.h>

#include "CTolvan.h"
#include "CsdChannel.h"
#include "CsdTexts.h"

namespace {

// Finds start only right after a line feed, so a match on the very first line of text is never
// found. It returns that whole line without its line feed, or the rest of the text when no line
// feed follows. Example: in "a\nkey=1\nb" with start "key", at is 1 and the length is 7-1-1,
// giving "key=1".
std::string LineStartingWith(const std::string& text, const std::string& start)
{
    const size_t at = text.find("\n" + start);
    if (at == std::string::npos) return "";
    return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

TEST(CsdTexts, PageHeaderIsTheDialogsOwnHeaderAndHead)
{
    const std::string headerLines =
        "pragma: no-cache\nExpires: Thu, 1 Jan 1970 00:00:00 GMT\n"
        "Cache-Control: no-store, no-cache, must-revalidate\nCache-Control: post-check=0, pre-check=0\n"
        "Content-type: text/html\n\n"
        "<!doctype html public \"-//W3C//DTD HTML 3.2 Final//EN\"><HTML><head>";
    // The fixed header lines must open PAGE_HEADER at offset 0, not merely appear somewhere in it.
    EXPECT_EQ(0u, PAGE_HEADER.find(headerLines));
    EXPECT_NE(std::string::npos, PAGE_HEADER.find("\n<title>Настройка правила CSD-канал </title>\n"));
    const std::string end = "</script>\n</head><body bgcolor=#ffffff link=#0000ee vlink=#0000ee text=#000000>";
    // rfind equals size minus the tail's length only when the tail is the final bytes of
    // PAGE_HEADER.
    EXPECT_EQ(PAGE_HEADER.size() - end.size(), PAGE_HEADER.rfind(end));  // no line feed after it

    // The status line is the one of every page of the module.
    CTolvan frame(KORDAL_DOCTYPE, "", "");
    // The expected status line is taken from a CTolvan frame's output rather than written out
    // here, so both texts must change together.
    const std::string status = LineStartingWith(frame.output.str(), "defaultStatus=\"");
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status, LineStartingWith(PAGE_HEADER, "defaultStatus="));
    EXPECT_NE(std::string::npos, status.find("Webmin 1.510"));
    EXPECT_NE(std::string::npos, status.find("(Debian Linux 5.0)"));
}

// Every value of the address goes through encodeURIComponent; the address as
// a whole does not go through encodeURI, which would leave "#" alone.
TEST(CsdTexts, TheApplyScriptEncodesEachValue)
{
    // Each value is appended as +"&key="+encodeURIComponent(key.value), one such piece for every
    // key of CSD_KEYS.
    EXPECT_EQ(std::string::npos, JAVASCRIPT.find("encodeURI("));
    EXPECT_NE(std::string::npos, JAVASCRIPT.find("\"?mode=save&section=\"+encodeURIComponent(section)"));
    for (const char* key : CSD_KEYS)
        EXPECT_NE(std::string::npos,
                  JAVASCRIPT.find(std::string("+\"&") + key + "=\"+encodeURIComponent(" + key + ".value)"))
            << key;
    // The first script element is _onClose_; the _onApply_ element follows it in the same text.
    EXPECT_EQ(0u, JAVASCRIPT.find("<script type=\"text/javascript\" id=\"_onClose_\">\n"));
    EXPECT_EQ('\n', JAVASCRIPT.back());
    EXPECT_NE(std::string::npos, JAVASCRIPT.find("status==200"));
}

// The title number is the digits plus one ("007" gives 8, "99999" gives 100000). Six digits, a
// prefix, a trailing line feed, lowercase "ttys", no digits and the empty section all give "" and
// are titled like port 1.
TEST(CsdChannel, PortNumberAndTitle)
{
    const struct {
        const char* section;
        const char* digits;
        const char* title;
    } cases[] = {
        {"ttyS0_add", "0", "Порт №1(ttyS0)"},       {"ttyS2_add", "2", "Порт №3(ttyS2)"},
        {"ttyS007_add", "007", "Порт №8(ttyS007)"}, {"ttyS99999_add", "99999", "Порт №100000(ttyS99999)"},
        {"ttyS123456_add", "", "Порт №1(ttyS)"},    {"xttyS1_add", "", "Порт №1(ttyS)"},
        {"ttyS1_add\n", "", "Порт №1(ttyS)"},       {"ttyS_add", "", "Порт №1(ttyS)"},
        {"ttys1_add", "", "Порт №1(ttyS)"},         {"", "", "Порт №1(ttyS)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.digits, Extract_ttyS_Number(c.section)) << c.section;
        EXPECT_EQ(c.title, CsdTitle(c.section)) << c.section;
    }
}

TEST(CsdChannel, StorableSections)
{
    // Blanks, brackets, "=", Cyrillic letters and "№" are accepted. The empty name, a colon,
    // control characters, DEL, the non-ASCII "é" and "€" and a lone byte 0xff are refused.
    for (const char* ok : {"ttyS2_add", "a b", "a]b[c", "x=y", "Порт", "№ ?"}) EXPECT_TRUE(IsStorableSection(ok)) << ok;
    for (const char* bad :
         {"", "a:b", ":", "a\tb", "a\rb", "a\nb", "\x1b", "a\x7f", "ttyS1_addé", "ttyS1_add€", "a\xff"})
        EXPECT_FALSE(IsStorableSection(bad)) << bad;
    // An empty telephone still leaves its "tel-" label in the summary.
    EXPECT_EQ("ttyS2, tel-,tout-60", CsdSummary("ttyS2", "", "60"));
}

}  // namespace
