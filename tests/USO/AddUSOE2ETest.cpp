// addUSO end to end: new devices from the driver description, from
// olddrv.ini and from serial, TCP and UDP template devices, with the count
// table; the saved kordal.ini compared to the byte.
#include <gtest/gtest.h>

#include "USOE2E.h"

using namespace uso_test;
using kordal_test::CgiResult;
using kordal_test::RunCgi;
using kordal_test::ToCp866;

namespace {

CgiResult Add(const std::string& query, const std::string& ini)
{
    CgiResult r = RunCgi(Request(kAddUSO, query, ini));
    EXPECT_TRUE(RanCleanly(r)) << query;
    EXPECT_EQ(Frame(), r.out) << query;
    return r;
}

std::string Chanel(const std::string& quan, const std::string& type, const std::string& protocol)
{
    return "[Options Channel1]\n" + (quan.empty() ? "" : "quan_USO=" + quan + "\n") + "type_USO=" + type +
           "\ntype_protocol=" + protocol + "\n";
}

// The two tag lists of a new device from the description.
std::string SampleLists(int n)
{
    const std::string d = std::to_string(n);
    return "[Attach USO" + d + " Channel1]\n;ВА1=test_param1\n";
}
std::string SampleTrend(int n)
{
    return "[Trend USO" + std::to_string(n) + " Channel1]\n;Смп1.Перо1=test_param1\n";
}

// ---- From the description ("notemplate") ------------------------------------

// Devices 4 and 5 after quan_USO 3: the address "1", every described device
// parameter with its default, one commented sample in each tag list.
TEST(AddUSO, FromTheDescriptionFile)
{
    CgiResult r = Add("portID=notemplate&USO=1&count=2&ChanelSectionNum=1", Chanel("3", "Modbus", "RTU"));
    const std::string device = "addressUSO=1\ncond=a>b\necho=0\nmode=1\nnote=def\nplain=p\ntimeout=100\n";
    EXPECT_EQ(SampleLists(4) + SampleLists(5) + Chanel("5", "Modbus", "RTU") + "[Options USO4 Channel1]\n" + device +
                  "[Options USO5 Channel1]\n" + device + SampleTrend(4) + SampleTrend(5),
              KordalAfter(r));
}

// Without a description file the driver's olddrv.ini section describes the
// devices; a described addressUSO replaces the "1".
TEST(AddUSO, FromOlddrvIni)
{
    CgiResult r = Add("portID=notemplate&count=1&ChanelSectionNum=1", Chanel("", "DCON", "ASCII"));
    EXPECT_EQ(SampleLists(1) + Chanel("1", "DCON", "ASCII") + "[Options USO1 Channel1]\naddressUSO=7\nspeed=9600\n" +
                  SampleTrend(1),
              KordalAfter(r));
}

// No device parameters described (a description without its section, or no
// description anywhere): the three standard keys are set empty and so left
// out of the file; the address alone stays.
TEST(AddUSO, WithoutDescribedParameters)
{
    for (const char* driver : {"NoUSO;IEC", "xx;yy"}) {
        const std::string d = driver;
        const std::string type = d.substr(0, d.find(';')), protocol = d.substr(d.find(';') + 1);
        CgiResult r = Add("portID=notemplate&count=1&ChanelSectionNum=1", Chanel("0", type, protocol));
        EXPECT_EQ(
            SampleLists(1) + Chanel("1", type, protocol) + "[Options USO1 Channel1]\naddressUSO=1\n" + SampleTrend(1),
            KordalAfter(r))
            << driver;
    }
}

// Mended: a driver name holding "/" names no description file (the path
// would reach Modbus RTU's); olddrv.ini has no such driver either.
TEST(AddUSO, DriverNameWithSlashHasNoDescription)
{
    CgiResult r = Add("portID=notemplate&count=1&ChanelSectionNum=1", Chanel("0", "../drivers/Modbus", "RTU"));
    EXPECT_EQ(SampleLists(1) + Chanel("1", "../drivers/Modbus", "RTU") + "[Options USO1 Channel1]\naddressUSO=1\n" +
                  SampleTrend(1),
              KordalAfter(r));
}

// quan_USO becomes start - 1 + the count, never less than it was.
TEST(AddUSO, CountTable)
{
    struct Case {
        const char* quan;  // "" for none
        const char* count;
        const char* after;  // quan_USO written
        int first, last;    // devices created (none when last < first)
    } cases[] = {
        {"3", "2", "5", 4, 5},
        {"", "2", "2", 1, 2},
        {"3", "0", "3", 1, 0},
        {"3", "-2", "3", 1, 0},
        {"3", "abc", "3", 1, 0},
        {"", "0", "0", 1, 0},
        {"abc", "1", "1", 1, 1},
        {"3", " 2", "5", 4, 5},
        {"3", "2x", "5", 4, 5},
        {"+3", "1", "4", 4, 4},
        {"99998", "1", "99999", 99999, 99999},
        {"-5", "0", "-5", 1, 0},
    };
    for (const Case& c : cases) {
        const std::string query = std::string("portID=notemplate&ChanelSectionNum=1&count=") + c.count;
        CgiResult r = Add(query, Chanel(c.quan, "xx", "yy"));
        std::string expected;
        for (int n = c.first; n <= c.last; ++n) expected += SampleLists(n);
        expected += Chanel(c.after, "xx", "yy");
        for (int n = c.first; n <= c.last; ++n)
            expected += "[Options USO" + std::to_string(n) + " Channel1]\naddressUSO=1\n";
        for (int n = c.first; n <= c.last; ++n) expected += SampleTrend(n);
        EXPECT_EQ(expected, KordalAfter(r)) << c.quan << " " << c.count;
    }
}

// Mended: nothing is written when a new device number would leave 1 .. 99999
// or the channel number is no section number; nor over an unreadable file.
// The answer then says that nothing was stored.
TEST(AddUSO, WritesNothingOutOfBounds)
{
    struct Case {
        const char* quan;
        const char* query;
    } cases[] = {
        {"99998", "portID=notemplate&ChanelSectionNum=1&count=2"},
        {"3", "portID=notemplate&ChanelSectionNum=1&count=100000"},
        {"3", "portID=notemplate&ChanelSectionNum=1&count=99999999999"},
        {"-5", "portID=notemplate&ChanelSectionNum=1&count=1"},
        {"2147483647", "portID=notemplate&ChanelSectionNum=1&count=1"},
        {"3", "portID=notemplate&ChanelSectionNum=&count=1"},
        {"3", "portID=notemplate&ChanelSectionNum=123456&count=1"},
        {"3", "portID=notemplate&ChanelSectionNum=1%5D%0A%5Bx&count=1"},
        {"3", "portID=notemplate&ChanelSectionNum=-1&count=1"},
        {"3", "portID=3&USO=2&ChanelSectionNum=1x&count=1"},
    };
    for (const Case& c : cases) {
        const std::string ini = "; kept as it is\n" + Chanel(c.quan, "xx", "yy");
        CgiResult r = RunCgi(Request(kAddUSO, c.query, ini));
        EXPECT_TRUE(kordal_test::AnsweredRefused(r)) << c.quan << " " << c.query;
        EXPECT_EQ(ToCp866(ini), r.files[kKordalIni]) << c.quan << " " << c.query;
    }
    CgiResult r = RunCgi(WithUnreadableKordalIni(Request(kAddUSO, "portID=notemplate&ChanelSectionNum=1&count=1", "")));
    EXPECT_TRUE(kordal_test::AnsweredRefused(r));
    EXPECT_TRUE(KordalIniUntouched(r));
}

// Without kordal.ini the devices and quan_USO are written into a new file.
TEST(AddUSO, MissingKordalIniIsCreated)
{
    CgiResult r = Add("portID=notemplate&ChanelSectionNum=7&count=1", "");
    EXPECT_EQ(
        "[Attach USO1 Channel7]\n;ВА1=test_param1\n[Options Channel7]\nquan_USO=1\n"
        "[Options USO1 Channel7]\naddressUSO=1\n[Trend USO1 Channel7]\n;Смп1.Перо1=test_param1\n",
        KordalAfter(r));
}

// ---- From a template device ---------------------------------------------------

// The lines of section name in a saved file, its name line included; "" when missing.
std::string SectionText(const std::string& text, const std::string& name)
{
    const size_t at = text.find(name + "\n");
    if (at == std::string::npos || (at > 0 && text[at - 1] != '\n')) return "";
    size_t end = at + name.size() + 1;
    while (end < text.size() && text[end] != '[') end = text.find('\n', end) + 1;
    return text.substr(at, end - at);
}

// The first channel on serial port 3 that runs the driver, in section order
// (channel 10 before channel 2; channel 6 runs another driver), gives its
// device 2: the first value of each key of its two tag lists, comments
// included, into each new device; the new devices' own settings are only
// the address " ". A tag list left over under a new number keeps its other
// values: the value that begins with the template's is replaced, else added.
TEST(AddUSO, FromASerialTemplate)
{
    CgiResult r = Add("portID=3&USO=2&count=2&ChanelSectionNum=1", Fixture("template.ini"));
    const std::string saved = KordalAfter(r);
    EXPECT_TRUE(kordal_test::MatchesGolden("add-serial-template.ini", saved));

    EXPECT_EQ("[Attach USO2 Channel1]\n;ВА9=комментарий\nВА1=old\nВА1=P(1),koef=2\nДВ3=test\n",
              SectionText(saved, "[Attach USO2 Channel1]"));
    EXPECT_EQ("[Attach USO3 Channel1]\n;ВА9=комментарий\nВА1=P(1),koef=2\nДВ3=test\n",
              SectionText(saved, "[Attach USO3 Channel1]"));
    for (const char* n : {"2", "3"}) {
        const std::string d = n;
        EXPECT_EQ("[Trend USO" + d + " Channel1]\n;Смп1.Перо1=test_param1\nСмп1.Перо2=T(1)\n",
                  SectionText(saved, "[Trend USO" + d + " Channel1]"));
        EXPECT_EQ("[Options USO" + d + " Channel1]\naddressUSO= \n",
                  SectionText(saved, "[Options USO" + d + " Channel1]"));
    }
    EXPECT_EQ("[Options Channel1]\nquan_USO=3\ntype_USO=mb\ntype_protocol=rtu\n",
              SectionText(saved, "[Options Channel1]"));
    EXPECT_EQ("[Attach USO2 Channel10]\n;ВА9=комментарий\nВА1=P(1),koef=2\nВА1=P(2)\nВА1=P(3)\nДВ3=test\n",
              SectionText(saved, "[Attach USO2 Channel10]"));
}

// A two-part port id finds only TCP channels, a three-part one only UDP
// channels; a missing tag list of the template is not written.
TEST(AddUSO, FromNetworkTemplates)
{
    CgiResult tcp = Add("portID=10.0.0.1;502&USO=1&count=1&ChanelSectionNum=1", Fixture("template.ini"));
    EXPECT_EQ("[Attach USO2 Channel1]\nВА1=old\nВА1=P(1),koef=2,start\nДВ1=tcp\n",
              SectionText(KordalAfter(tcp), "[Attach USO2 Channel1]"));
    EXPECT_EQ("", SectionText(KordalAfter(tcp), "[Trend USO2 Channel1]"));

    CgiResult udp = Add("portID=10.0.0.1;502;503&USO=1&count=1&ChanelSectionNum=1", Fixture("template.ini"));
    EXPECT_EQ("[Trend USO2 Channel1]\nСмп2.Перо1=udp\n", SectionText(KordalAfter(udp), "[Trend USO2 Channel1]"));
    EXPECT_EQ("[Attach USO2 Channel1]\nВА1=old\nВА1=P(1),koef=2,start\n",
              SectionText(KordalAfter(udp), "[Attach USO2 Channel1]"));
    EXPECT_EQ("[Options USO2 Channel1]\naddressUSO= \n", SectionText(KordalAfter(udp), "[Options USO2 Channel1]"));
}

// No template channel (no such port, a port id of no known form, a device
// without tag lists): the new devices get the address " " alone.
TEST(AddUSO, WithoutATemplateOnlyTheAddress)
{
    for (const char* query : {"portID=9&USO=2", "portID=&USO=2", "portID=10.0.0.1;503&USO=1", "portID=4&USO=1",
                              "portID=3&USO=7", "portID=NOTEMPLATE&USO=2"}) {
        CgiResult r = Add(std::string(query) + "&count=1&ChanelSectionNum=1", Fixture("template.ini"));
        const std::string saved = KordalAfter(r);
        EXPECT_EQ("[Options USO2 Channel1]\naddressUSO= \n", SectionText(saved, "[Options USO2 Channel1]")) << query;
        EXPECT_EQ("[Attach USO2 Channel1]\nВА1=old\nВА1=P(1),koef=2,start\n",
                  SectionText(saved, "[Attach USO2 Channel1]"))
            << query;
        EXPECT_EQ("", SectionText(saved, "[Trend USO2 Channel1]")) << query;
        EXPECT_EQ("[Options Channel1]\nquan_USO=2\ntype_USO=mb\ntype_protocol=rtu\n",
                  SectionText(saved, "[Options Channel1]"))
            << query;
    }
}

}  // namespace
