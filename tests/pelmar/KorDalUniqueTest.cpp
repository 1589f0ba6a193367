// Next free channel, port and device numbers of a kordal.ini.
#include "KorDalUnique.h"
#include "PelmarTestSupport.h"

using namespace pelmar_test;
using Pelmar::CPelmar;

namespace {

struct Case {
    const char* file;  // UTF-8
    const char* channel;
    const char* port;
    const char* uso;  // for "[Options Channel1]"
};

}  // namespace

TEST(KorDalUnique, NextNumbers)
{
    const Case cases[] = {
        {"", "1", "1", "1"},
        {"[General Options]\nquan_channels=0\n", "1", "1", "1"},
        {"[Channel1 serial]\ncom_number=1\n[Channel2 tcp]\nIP_port=502\n[Channel7 udp]\nIP_port_remote=600\n", "8",
         "601", "1"},
        {"[Channel2 tcp]\nIP_port=502\n[Channel3 udp]\nIP_port=9000\nIP_port_remote=600\n", "4", "601", "1"},
        // Six digits, options sections and near misses do not count; 007 is 7.
        {"[Channel123456 serial]\nk=1\n[Options Channel40]\nquan_USO=2\n[Channel007 tcp]\nIP_port=7\n"
         "[Channel9 serial] x]\nk=1\n[channel50 tcp]\nIP_port=1\n[Channel60 TCP]\nk=1\n",
         "8", "8", "1"},
        {"[Channel99999 serial]\nk=1\n", "100000", "1", "1"},
        {"[Channel100000 serial]\nk=1\n[Channel3 serial]\nk=1\n", "4", "1", "1"},
        // Ports read as strtol: blanks, signs and leading zeros; a text without digits is 0.
        {"[Channel1 tcp]\nIP_port= +0502x\n[Channel2 udp]\nIP_port_remote=порт\n", "3", "503", "1"},
        {"[Channel1 tcp]\nIP_port=-5\n", "2", "-4", "1"},
        {"[Channel1 tcp]\nIP_port=99999999999\n", "2", "2147483648", "1"},
        {"[Channel1 tcp]\naddr=1\n[Channel2 tcp]\nIP_port=-3\n", "3", "1", "1"},
        // Device counts.
        {"[Options Channel1]\nquan_USO=3\n", "1", "1", "4"},
        {"[Options Channel1]\nquan_USO=\n", "1", "1", "1"},
        {"[Options Channel1]\nquan_USO=003\nquan_USO=9\n", "1", "1", "4"},
        {"[Options Channel1]\nquan_USO=-2\n", "1", "1", "-1"},
        {"[Options Channel2]\nquan_USO=3\n", "1", "1", "1"},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteBytes(dir / "kordal.ini", ToCp866(c.file));
        CPelmar model(dir / "kordal.ini");
        ASSERT_EQ(0, model.Load());
        size_t sections = model.sections.size();
        EXPECT_EQ(c.channel, Pelmar::NextChannelNumber(model));
        EXPECT_EQ(c.port, Pelmar::NextPortNumber(model));
        EXPECT_EQ(c.uso, Pelmar::NextUSONumber(model, "[Options Channel1]"));
        EXPECT_EQ(sections, model.sections.size()) << "looking numbers up creates no section";
    }
}

// The free port for new channels lies above every UDP local port as well.
TEST(KorDalUnique, NextFreePortAboveLocalPorts)
{
    const struct {
        const char* file;  // UTF-8
        const char* port;
    } cases[] = {
        {"", "1"},
        {"[Channel1 tcp]\nIP_port=502\n[Channel2 udp]\nIP_port_remote=500\nIP_port_local=504\n", "505"},
        {"[Channel1 udp]\nIP_port_remote=900\nIP_port_local=7\n", "901"},
        {"[Channel1 tcp]\nIP_port=5\nIP_port_local=70\n", "6"},  // a TCP channel has no local port
        {"[Channel1 udp]\nIP_port_remote=1\nIP_port_local=65535\n", "65536"},
        {"[Options Channel1]\nIP_port_local=80\n[Channel1 udp] x]\nIP_port_local=90\n", "1"},
    };
    ScratchDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WriteBytes(dir / "kordal.ini", ToCp866(c.file));
        CPelmar model(dir / "kordal.ini");
        ASSERT_EQ(0, model.Load());
        EXPECT_EQ(c.port, Pelmar::NextFreePortNumber(model));
    }
}
