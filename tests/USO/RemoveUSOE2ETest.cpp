// removeUSO end to end: the counts, the renumbering in section-name order
// with the tag lists, and the saved kordal.ini compared to the byte.
#include <gtest/gtest.h>

#include "USOE2E.h"

using namespace uso_test;
using kordal_test::CgiResult;
using kordal_test::RunCgi;
using kordal_test::ToCp866;

namespace {

const std::string kFrame = Frame("", "");

CgiResult Remove(const std::string& query, const std::string& ini)
{
    CgiResult r = RunCgi(Request(kRemoveUSO, query, ini));
    EXPECT_TRUE(RanCleanly(r)) << query;
    EXPECT_EQ(0u, r.out.find(kFrame)) << query;
    return r;
}

std::string Body(const CgiResult& r)
{
    return r.out.substr(kFrame.size());
}

// Device 2 of three goes: the counts 3 and 2, then the new names of the two
// kept devices; device 3 becomes device 2 with its Attach list and, having no
// Trend list, a bare Trend header; the Attach list of device 9, which has no
// settings section, is dropped; channel 15 and the other sections stay.
TEST(RemoveUSO, DeletesAndRenumbers)
{
    CgiResult r = Remove("sectionNumber=5&USO1=2", Fixture("remove.ini"));
    EXPECT_EQ("3\n2\n[Options USO1 Channel5][Options USO2 Channel5]", Body(r));
    EXPECT_EQ(
        "[Attach USO1 Channel15]\nВА1=other\n"
        "[Attach USO1 Channel5]\nВА1=a1\n"
        "[Attach USO2 Channel5]\nВА1=a3\n"
        "[Channel5 serial]\ncom_number=1\n"
        "[General Options]\nwork_mode=1\n"
        "[Options Channel15]\nquan_USO=1\n"
        "[Options Channel5]\nquan_USO=2\ntype_USO=mb\ntype_protocol=rtu\n"
        "[Options USO1 Channel15]\naddressUSO=15\n"
        "[Options USO1 Channel5]\naddressUSO=1\n"
        "[Options USO2 Channel5]\naddressUSO=3\n"
        "[Trend USO1 Channel5]\nСмп1.Перо1=t1\n"
        "[Trend USO2 Channel5]\n",
        KordalAfter(r));
}

// Every device goes: the counts down to 0 and no names.
TEST(RemoveUSO, DeletesEveryDevice)
{
    CgiResult r = Remove("sectionNumber=5&USOa=1&USOb=2&USOc=3", Fixture("remove.ini"));
    EXPECT_EQ("3\n2\n1\n0\n", Body(r));
    EXPECT_EQ(
        "[Attach USO1 Channel15]\nВА1=other\n[Channel5 serial]\ncom_number=1\n[General Options]\nwork_mode=1\n"
        "[Options Channel15]\nquan_USO=1\n[Options Channel5]\nquan_USO=0\ntype_USO=mb\ntype_protocol=rtu\n"
        "[Options USO1 Channel15]\naddressUSO=15\n",
        KordalAfter(r));
}

// A number that names no device, or one already deleted, leaves the count;
// the parameters are taken in name order (USO10 before USO2); the count
// never goes below 0, even when quan_USO was too small.
TEST(RemoveUSO, CountsOnlyDevicesThatWere)
{
    CgiResult r = Remove("sectionNumber=5&USO2=2&USO10=7&USO3=2&USO=1", Fixture("remove.ini"));
    EXPECT_EQ("3\n2\n2\n1\n1\n[Options USO1 Channel5]", Body(r));
    EXPECT_NE(std::string::npos, KordalAfter(r).find("[Options USO1 Channel5]\naddressUSO=3\n"));

    const std::string ini =
        "[Options Channel1]\nquan_USO=1\n[Options USO1 Channel1]\na=1\n[Options USO2 Channel1]\na=2\n";
    r = Remove("sectionNumber=1&USO1=1&USO2=2", ini);
    EXPECT_EQ("1\n0\n0\n", Body(r));
    EXPECT_EQ("[Options Channel1]\nquan_USO=0\n", KordalAfter(r));
}

// Twelve devices and nothing to delete: renumbered in the byte order of their
// section names, each with its tag lists (old 10 becomes 2, old 2 becomes 5).
TEST(RemoveUSO, RenumbersInSectionNameOrder)
{
    std::string ini = "[Options Channel3]\nquan_USO=12\n";
    for (int i = 1; i <= 12; ++i) {
        const std::string d = std::to_string(i);
        ini += "[Options USO" + d + " Channel3]\naddressUSO=" + d + "\n[Attach USO" + d + " Channel3]\nВА1=a" + d +
               "\n[Trend USO" + d + " Channel3]\nСмп1.Перо1=t" + d + "\n";
    }
    CgiResult r = Remove("sectionNumber=3", ini);
    std::string names;
    for (int c = 1; c <= 12; ++c) names += "[Options USO" + std::to_string(c) + " Channel3]";
    EXPECT_EQ("12\n" + names, Body(r));

    const int oldOf[13] = {0, 1, 10, 11, 12, 2, 3, 4, 5, 6, 7, 8, 9};
    std::string attach, options, trend;
    for (int c : {1, 10, 11, 12, 2, 3, 4, 5, 6, 7, 8, 9}) {
        const std::string n = std::to_string(c), o = std::to_string(oldOf[c]);
        attach += "[Attach USO" + n + " Channel3]\nВА1=a" + o + "\n";
        options += "[Options USO" + n + " Channel3]\naddressUSO=" + o + "\n";
        trend += "[Trend USO" + n + " Channel3]\nСмп1.Перо1=t" + o + "\n";
    }
    EXPECT_EQ(attach + "[Options Channel3]\nquan_USO=12\n" + options + trend, KordalAfter(r));
}

// A request for channel 1 leaves the devices of channel 15 alone, and one for
// channel 15 those of channel 1.
TEST(RemoveUSO, OtherChannelsAreUntouched)
{
    const std::string ini =
        "[Options Channel1]\nquan_USO=1\n[Options Channel15]\nquan_USO=1\n"
        "[Options USO1 Channel1]\na=1\n[Options USO1 Channel15]\na=15\n";
    CgiResult r = Remove("sectionNumber=1&USO1=1", ini);
    EXPECT_EQ("1\n0\n", Body(r));
    EXPECT_EQ("[Options Channel15]\nquan_USO=1\n[Options Channel1]\nquan_USO=0\n[Options USO1 Channel15]\na=15\n",
              KordalAfter(r));
    r = Remove("sectionNumber=15&USO1=1", ini);
    EXPECT_EQ("1\n0\n", Body(r));
    EXPECT_EQ("[Options Channel15]\nquan_USO=0\n[Options Channel1]\nquan_USO=1\n[Options USO1 Channel1]\na=1\n",
              KordalAfter(r));
}

// Mended: a channel number that is no section number names no channel:
// nothing is written (before, "[Options Channel<text>]" was created with
// quan_USO 0), and the answer says so.
TEST(RemoveUSO, InvalidChannelNumberWritesNothing)
{
    for (const char* query : {"USO1=1", "sectionNumber=&USO1=1", "sectionNumber=5.&USO1=1",
                              "sectionNumber=123456&USO1=1", "sectionNumber=%2A&USO1=1", "sectionNumber=5%5D&USO1=1"}) {
        CgiResult r = RunCgi(Request(kRemoveUSO, query, Fixture("remove.ini")));
        EXPECT_TRUE(kordal_test::AnsweredRefused(r)) << query;
        EXPECT_EQ(ToCp866(Fixture("remove.ini")), r.files[kKordalIni]) << query;
    }
}

// Mended: an unreadable kordal.ini is not replaced, and the answer says so.
TEST(RemoveUSO, UnreadableKordalIniIsNotReplaced)
{
    CgiResult r = RunCgi(WithUnreadableKordalIni(Request(kRemoveUSO, "sectionNumber=5&USO1=1", "")));
    EXPECT_TRUE(kordal_test::AnsweredRefused(r));
    EXPECT_TRUE(KordalIniUntouched(r));
}

// Mended: the count goes down by one for each device removed, but a stored
// count of 0 or less is 0 after a removal.
TEST(RemoveUSO, CountIsNotBelowZeroAfterARemoval)
{
    struct Case {
        const char* quan;
        const char* query;
        const char* body;
        const char* stored;
    } cases[] = {
        {"-2", "sectionNumber=7&USO1=1", "-2\n0\n[Options USO1 Channel7]", "0"},
        {"0", "sectionNumber=7&USO1=2&USO2=9", "0\n0\n0\n[Options USO1 Channel7]", "0"},
        {"-2", "sectionNumber=7&USO1=9", "-2\n-2\n[Options USO1 Channel7][Options USO2 Channel7]", "-2"},
        {"1", "sectionNumber=7&USO1=1&USO2=2", "1\n0\n0\n", "0"},
    };
    for (const Case& c : cases) {
        const std::string ini = std::string("[Options Channel7]\nquan_USO=") + c.quan +
                                "\n[Options USO1 Channel7]\na=1\n[Options USO2 Channel7]\na=2\n";
        CgiResult r = Remove(c.query, ini);
        EXPECT_EQ(c.body, Body(r)) << c.quan << " " << c.query;
        EXPECT_NE(std::string::npos, KordalAfter(r).find(std::string("quan_USO=") + c.stored + "\n"))
            << c.quan << " " << c.query << "\n"
            << KordalAfter(r);
    }
}

// Without kordal.ini the file is created with the channel's count 0; the
// request may come as a POST body.
TEST(RemoveUSO, MissingKordalIniAndPost)
{
    CgiResult r = RunCgi(Post(kRemoveUSO, "sectionNumber=5&USO1=1", ""));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ(kFrame + "0\n0\n", r.out);
    EXPECT_EQ("[Options Channel5]\nquan_USO=0\n", KordalAfter(r));
}

}  // namespace
