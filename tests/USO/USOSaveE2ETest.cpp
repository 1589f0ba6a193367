// USO.cgi's save pages end to end: "save" and "savemulti" store the dialog's
// pairs, "del" and "delmulti" remove keys; each response and the saved
// kordal.ini compared to the byte.
#include <gtest/gtest.h>

#include <algorithm>

#include "USOE2E.h"

using namespace uso_test;
using kordal_test::CgiResult;
using kordal_test::RunCgi;
using kordal_test::ToCp866;

namespace {

// save.ini rewritten: sorted, without its comment, device sections replaced by
// the given texts ("" drops the section).
std::string Saved(const std::string& uso1 = "addressUSO=1\nbar=b1\nfoo=7\n",
                  const std::string& uso2 = "addressUSO=2\nbar=b2\n",
                  const std::string& uso3 = "addressUSO=3\nkeep=k3\n", const std::string& uso7 = "addressUSO=7\n",
                  const std::string& more = "")
{
    auto section = [](const char* name, const std::string& keys) {
        return keys.empty() ? std::string() : std::string(name) + "\n" + keys;
    };
    return "[Channel1 serial]\ncom_number=1\n"
           "[General Options]\nwork_mode=1\n"
           "[Options Channel1]\nquan_USO=7\ntype_USO=mb\ntype_protocol=rtu\n"
           "[Options USO1 Channel12]\nfoo=other channel\n" +
           section("[Options USO1 Channel1]", uso1) + section("[Options USO2 Channel1]", uso2) +
           section("[Options USO3 Channel1]", uso3) + more + section("[Options USO7 Channel1]", uso7);
}

CgiResult Save(const std::string& query)
{
    CgiResult r = RunCgi(Request(kUSO, query, Fixture("save.ini")));
    EXPECT_TRUE(RanCleanly(r)) << query;
    return r;
}

// ---- save -----------------------------------------------------------------

// The pairs go into the device's section as they come; an empty value drops
// the key; the answer is the frame alone.
TEST(USOSave, StoresThePairsOfOneDevice)
{
    CgiResult r = Save(
        "mode=save&SectionName=USO1mb(rtu)Channel1&paramname1=addressUSO&value1=5"
        "&paramname2=bar&value2=&paramname3=new&value3=%3C%D1%82%D0%B5%D0%BA.%20%D0%B7%D0%BD.%3E");
    EXPECT_EQ(Frame(), r.out);
    EXPECT_EQ(Saved("addressUSO=5\nfoo=7\nnew=<тек. зн.>\n"), KordalAfter(r));
}

// Pairs in the byte order of their names: paramname10 comes before
// paramname2, so of two pairs on one key paramname2's wins; k is the rest of
// the name as written (paramname01 reads value01); twelve pairs each take the
// value of their own number; a missing value stores nothing. Sent as POST.
TEST(USOSave, WalksThePairsInNameOrder)
{
    std::string body = "mode=save&SectionName=USO3mb(rtu)Channel1";
    for (int k = 1; k <= 12; ++k)
        body += "&paramname" + std::to_string(k) + "=k" + std::to_string(k) + "&value" + std::to_string(k) + "=v" +
                std::to_string(k);
    body += "&paramname20=same&value20=twenty&paramname100=same&value100=hundred";
    body += "&paramname01=lead&value01=zero-one&paramname7x=nov&paramname=bare&value=b";
    CgiResult r = RunCgi(Post(kUSO, body, Fixture("save.ini")));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ(Frame(), r.out);
    EXPECT_EQ(Saved("addressUSO=1\nbar=b1\nfoo=7\n", "addressUSO=2\nbar=b2\n",
                    "addressUSO=3\nbare=b\nk1=v1\nk10=v10\nk11=v11\nk12=v12\nk2=v2\nk3=v3\nk4=v4\nk5=v5\nk6=v6\n"
                    "k7=v7\nk8=v8\nk9=v9\nkeep=k3\nlead=zero-one\nsame=twenty\n"),
              KordalAfter(r));
}

// A device section that does not exist yet is created.
TEST(USOSave, CreatesAMissingDeviceSection)
{
    CgiResult r = Save("mode=save&SectionName=USO5a(b)Channel1&paramname1=addressUSO&value1=9");
    EXPECT_EQ(Saved("addressUSO=1\nbar=b1\nfoo=7\n", "addressUSO=2\nbar=b2\n", "addressUSO=3\nkeep=k3\n",
                    "addressUSO=7\n", "[Options USO5 Channel1]\naddressUSO=9\n"),
              KordalAfter(r));
}

// Mended: a key that would reload as another key or as a section (holding
// "=", ":" or a carriage return, starting with "[" beside a value that ends
// with "]") is refused: nothing is stored, also when the other pairs are
// fine. An empty name is skipped: the dialog's unused rows send one.
TEST(USOSave, RefusesKeysThatWouldNotReloadAsThemselves)
{
    for (const char* mode : {"save", "savemulti"}) {
        const std::string head = std::string("mode=") + mode +
                                 "&SectionName=USO2mb(rtu)Channel1&USO1=2"
                                 "&paramname1=&value1=empty&paramname4=ok&value4=1";
        for (const char* pair : {"&paramname2=a%3Db&value2=c", "&paramname3=%5BGeneral%20Options&value3=x%5D",
                                 "&paramname5=port%3A1&value5=5", "&paramname6=a%0Db&value6=6"}) {
            CgiResult r = RunCgi(Request(kUSO, head + pair, Fixture("save.ini")));
            EXPECT_TRUE(kordal_test::AnsweredRefused(r)) << head + pair;
            EXPECT_EQ(ToCp866(Fixture("save.ini")), r.files[kKordalIni]) << head + pair;
        }
        CgiResult r = Save(head);
        EXPECT_EQ(Frame(), r.out) << mode;
        EXPECT_EQ(Saved("addressUSO=1\nbar=b1\nfoo=7\n", "addressUSO=2\nbar=b2\nok=1\n"), KordalAfter(r)) << mode;
    }
}

// Mended: a value that the next load would cut at its ":" is not stored as a
// success: nothing is stored, and the answer says so.
TEST(USOSave, RefusesValuesThatWouldNotReadBack)
{
    for (const char* query : {
             "mode=save&SectionName=USO2mb(rtu)Channel1&paramname1=ok&value1=1&paramname2=IP&value2=10.0.0.1%3A502",
             "mode=save&SectionName=USO2mb(rtu)Channel1&paramname1=a&value1=:",
             "mode=savemulti&SectionName=mb(rtu)Channel1&USO1=1&USO2=2&paramname1=IP&value1=10.0.0.1:502",
             "mode=savemulti&SectionName=mb(rtu)Channel1&USO1=1&paramname1=n&value1=5%2B%2B&paramname2=t&value2=a:b",
             "mode=savemulti&SectionName=mb(rtu)Channel1&USO1=2&paramname1=a%3Ab&value1=x:y&paramname2=ok&value2=3",
         }) {
        CgiResult r = RunCgi(Request(kUSO, query, Fixture("save.ini")));
        EXPECT_TRUE(kordal_test::AnsweredRefused(r)) << query;
        EXPECT_EQ(ToCp866(Fixture("save.ini")), r.files[kKordalIni]) << query;
    }
}

// Mended: without the numbers its mode needs (a section name that matches
// neither form, a driver's name for "save") nothing is written at all, and
// the answer says so.
TEST(USOSave, SectionNameWithoutNumbersWritesNothing)
{
    for (const char* query : {
             "mode=save&SectionName=garbage&paramname1=addressUSO&value1=5",
             "mode=save&SectionName=&paramname1=addressUSO&value1=5",
             "mode=save&SectionName=mb(rtu)Channel1&paramname1=addressUSO&value1=5",
             "mode=save&SectionName=USO1mb(rtu)Channel123456&paramname1=addressUSO&value1=5",
             "mode=savemulti&SectionName=garbage&USO1=1&paramname1=addressUSO&value1=5",
         }) {
        CgiResult r = RunCgi(Request(kUSO, query, Fixture("save.ini")));
        EXPECT_TRUE(kordal_test::AnsweredRefused(r)) << query;
        EXPECT_EQ(ToCp866(Fixture("save.ini")), r.files[kKordalIni]) << query;
    }
}

// ---- savemulti --------------------------------------------------------------

// The devices come from the values of the USO parameters, in numeric order,
// each once; every rule numbers the same devices; CURRENT_VALUE keeps each
// device's own value; a device without section gets one with the rules' keys.
TEST(USOSave, GroupAppliesTheRulesInDeviceOrder)
{
    CgiResult r = Save(
        "mode=savemulti&SectionName=mb(rtu)Channel1&USO1=1&USO7=7&USO3=3&USOa=%203&USO03=03&USO=5"
        "&paramname1=addressUSO&value1=10%2B%2B5&paramname2=bar&value2=%3C%D1%82%D0%B5%D0%BA.%20%D0%B7%D0%BD.%3E"
        "&paramname3=down&value3=10--3&paramname4=half&value4=2.5%2B%2B&paramname5=plain&value5=-5%2B%2B1"
        "&paramname6=gone&value6=");
    EXPECT_EQ(Frame(), r.out);
    EXPECT_EQ(Saved("addressUSO=10\nbar=b1\ndown=10\nfoo=7\nhalf=2.5\nplain=-5++1\n", "addressUSO=2\nbar=b2\n",
                    "addressUSO=15\ndown=7\nhalf=3.5\nkeep=k3\nplain=-5++1\n",
                    "addressUSO=25\ndown=1\nhalf=5.5\nplain=-5++1\n",
                    "[Options USO5 Channel1]\naddressUSO=20\ndown=4\nhalf=4.5\nplain=-5++1\n"),
              KordalAfter(r));
}

// Decrements go below zero; floating starts print like %g.
TEST(USOSave, GroupRuleForms)
{
    CgiResult r = Save(
        "mode=savemulti&SectionName=mb(rtu)Channel1&USO1=1&USO2=2&USO3=3&USO4=7"
        "&paramname1=a&value1=1--1&paramname2=b&value2=1.5%2B%2B0.25&paramname3=c&value3=1.0%2B%2B1"
        "&paramname4=d&value4=5%2B%2B0.5&paramname5=e&value5=5%2B%2B");
    EXPECT_EQ(Saved("a=1\naddressUSO=1\nb=1.5\nbar=b1\nc=1\nd=5\ne=5\nfoo=7\n",
                    "a=0\naddressUSO=2\nb=1.75\nbar=b2\nc=2\nd=5\ne=6\n",
                    "a=-1\naddressUSO=3\nb=2\nc=3\nd=5\ne=7\nkeep=k3\n", "a=-2\naddressUSO=7\nb=2.25\nc=4\nd=5\ne=8\n"),
              KordalAfter(r));
}

// Without device parameters nothing is stored, but the file is rewritten.
TEST(USOSave, GroupWithoutDevicesRewritesTheFile)
{
    CgiResult r = Save("mode=savemulti&SectionName=mb(rtu)Channel1&paramname1=addressUSO&value1=1");
    EXPECT_EQ(Saved(), KordalAfter(r));
}

// Mended: device values that read as no device number (0, negative, past
// 99999, no number) name no device; integer rules saturate at 32 bits.
TEST(USOSave, GroupSkipsValuesThatNameNoDevice)
{
    CgiResult r = Save(
        "mode=savemulti&SectionName=mb(rtu)Channel1&USO1=abc&USO2=0&USO3=-1&USO4=100000"
        "&USO5=99999999999&USO6=2&USO7=99999&paramname1=n&value1=2147483647%2B%2B1");
    EXPECT_EQ(Saved("addressUSO=1\nbar=b1\nfoo=7\n", "addressUSO=2\nbar=b2\nn=2147483647\n", "addressUSO=3\nkeep=k3\n",
                    "addressUSO=7\n", "") +
                  "[Options USO99999 Channel1]\nn=2147483647\n",
              KordalAfter(r));
}

// Mended: an existing kordal.ini that cannot be read is left as it is.
TEST(USOSave, UnreadableKordalIniIsNotReplaced)
{
    for (const char* query : {"mode=save&SectionName=USO1mb(rtu)Channel1&paramname1=a&value1=1",
                              "mode=savemulti&SectionName=mb(rtu)Channel1&USO1=1&paramname1=a&value1=1",
                              "mode=del&SectionName=USO1mb(rtu)Channel1&paramname1=a",
                              "mode=delmulti&SectionName=mb(rtu)Channel1&USO1=1&paramname1=a"}) {
        CgiResult r = RunCgi(WithUnreadableKordalIni(Request(kUSO, query, "")));
        EXPECT_TRUE(kordal_test::AnsweredRefused(r)) << query;
        EXPECT_TRUE(KordalIniUntouched(r)) << query;
    }
}

// Without kordal.ini the save creates it with what was stored.
TEST(USOSave, MissingKordalIniIsCreated)
{
    CgiResult r = RunCgi(Request(kUSO, "mode=save&SectionName=USO2mb(rtu)Channel4&paramname1=a&value1=1", ""));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ("[Options USO2 Channel4]\na=1\n", KordalAfter(r));
}

// ---- del and delmulti -------------------------------------------------------

TEST(USORemoveParam, RemovesKeysOfOneDevice)
{
    CgiResult r = Save("mode=del&SectionName=USO1mb(rtu)Channel1&paramname1=foo&paramname2=bar&value1=x");
    EXPECT_EQ(Frame() + "Save", r.out);
    EXPECT_EQ(Saved("addressUSO=1\n"), KordalAfter(r));

    // The last key goes with its section; a standard key goes like any other.
    r = Save("mode=del&SectionName=USO7mb(rtu)Channel1&paramname5=addressUSO&paramname6=missing");
    EXPECT_EQ(Frame() + "Save", r.out);
    EXPECT_EQ(Saved("addressUSO=1\nbar=b1\nfoo=7\n", "addressUSO=2\nbar=b2\n", "addressUSO=3\nkeep=k3\n", ""),
              KordalAfter(r));

    // No numbers in the name: nothing to remove, the file is rewritten.
    r = Save("mode=del&SectionName=garbage&paramname1=foo");
    EXPECT_EQ(Frame() + "Save", r.out);
    EXPECT_EQ(Saved(), KordalAfter(r));
}

// The devices come from the names of the USO parameters, verbatim and in
// name order (USO03 names device 03, USO10 comes before USO2): each section
// name, then the first value of each removed key it has, then "Save".
TEST(USORemoveParam, GroupTraceNamesEachDeviceAndTheValuesRemoved)
{
    CgiResult r = Save(
        "mode=delmulti&SectionName=mb(rtu)Channel1&USO1=1&USO2=x&USO03=3&USO10=10"
        "&paramname1=foo&paramname2=bar");
    EXPECT_EQ(Frame() +
                  "[Options USO03 Channel1][Options USO1 Channel1]7b1[Options USO10 Channel1]"
                  "[Options USO2 Channel1]b2Save",
              r.out);
    EXPECT_EQ(Saved("addressUSO=1\n", "addressUSO=2\n"), KordalAfter(r));
}

// Mended: request and INI text in the trace is escaped.
TEST(USORemoveParam, GroupTraceIsEscaped)
{
    const std::string ini = "[Options USO1 Channel1]\nk=<b>\"&\n";
    CgiResult r =
        RunCgi(Request(kUSO, "mode=delmulti&SectionName=mb(rtu)Channel1&USO1=1&USO%3Cs%3E=1&paramname1=k", ini));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ(Frame() + "[Options USO1 Channel1]&lt;b&gt;&quot;&amp;[Options USO&lt;s&gt; Channel1]Save", r.out);
    EXPECT_EQ("", KordalAfter(r));
}

// Mended: "Save" only after a save that succeeded. A file system too full
// for the new copy of kordal.ini keeps the old file; the answer is an error.
TEST(USORemoveParam, NoSaveWordWhenTheSaveFails)
{
    std::string ini = "[Options USO1 Channel1]\nfoo=1\n";
    for (int k = 0; k < 6000; ++k) ini += "key" + std::to_string(k) + "=" + std::string(40, 'v') + "\n";
    kordal_test::CgiRun run = Request(kUSO, "mode=del&SectionName=USO1mb(rtu)Channel1&paramname1=foo", ini);
    run.tmpfsSizeKb = 400;
    CgiResult r = RunCgi(run);
    EXPECT_TRUE(kordal_test::AnsweredRefused(r));
    EXPECT_EQ(ToCp866(ini), r.files[kKordalIni]);
}

// Values typed with "&" and "=" (sent as %26 and %3D) are stored whole, not
// cut at the "&". Sent as POST.
TEST(USOSave, StoresValuesTypedWithAmpersandAndEquals)
{
    CgiResult r = RunCgi(Post(kUSO,
                              "mode=save&SectionName=USO1mb(rtu)Channel1&paramname1=init&value1=AT%26F%3D1"
                              "&paramname2=bar&value2=x%26y%3D&paramname3=after&value3=1",
                              Fixture("save.ini")));
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ(Frame(), r.out);
    EXPECT_EQ(Saved("addressUSO=1\nafter=1\nbar=x&y=\nfoo=7\ninit=AT&F=1\n"), KordalAfter(r));
}

// A group value of half a megabyte (512 KiB of digits before "++1") is read
// at once and numbers the devices. Read by patterns, a value of digits took
// work growing with the square of its length up to the engine's match limit,
// which this length reaches: some 40 s of processor time, against a few
// hundredths of a second read in one pass. The same request with its value
// as one digit and the digits in another parameter tells the work of reading
// the request in this build: the value may take thirty times that (at least
// 1 s: the limit counts whole seconds), counted in processor time, which a
// busy machine does not stretch. The run limit only guards a hang. Sent as POST.
TEST(USOSave, GroupReadsALongValuePromptly)
{
    const std::string head = "mode=savemulti&SectionName=mb(rtu)Channel1&USO1=1&USO2=2&paramname1=n&value1=";
    const std::string digits(512u << 10, '0');
    const std::string tail = "1%2B%2B1";
    const std::string saved = Saved("addressUSO=1\nbar=b1\nfoo=7\nn=1\n", "addressUSO=2\nbar=b2\nn=2\n");

    kordal_test::CgiRun reference = Post(kUSO, head + tail + "&digits=" + digits, Fixture("save.ini"));
    reference.timeoutMs = 120000;
    CgiResult r = RunCgi(reference);
    ASSERT_TRUE(RanCleanly(r));
    EXPECT_EQ(saved, KordalAfter(r));

    kordal_test::CgiRun run = Post(kUSO, head + digits + tail, Fixture("save.ini"));
    run.cpuLimitMs = std::max(1000L, 30 * r.cpuMs);
    run.timeoutMs = 120000;
    r = RunCgi(run);
    ASSERT_TRUE(RanCleanly(r)) << "processor time limit " << run.cpuLimitMs << " ms";
    EXPECT_EQ(Frame(), r.out);
    EXPECT_EQ(saved, KordalAfter(r));
}

}  // namespace
