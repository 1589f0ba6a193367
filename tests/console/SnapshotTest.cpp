// getBuffer and getCompressedBuffer: the screen of /dev/vcsa<N>, plain and
// as one zlib stream.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <zlib.h>

#include "ConsoleRun.h"

using namespace console_test;

namespace {

// A zlib stream inflated; fails unless it is complete (Adler-32 checked)
// and nothing follows it.
::testing::AssertionResult Inflate(const std::string& stream, std::string& out)
{
    // Room for the largest screen, 255 rows by 255 columns of two bytes each (130050), plus 16
    // spare bytes. Inflating is a single call with no retry, so a stream that inflates to more
    // than this does not reach Z_STREAM_END and fails.
    out.assign(255 * 255 * 2 + 16, '\0');
    z_stream z = {};
    inflateInit(&z);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z.avail_in = static_cast<uInt>(stream.size());
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = static_cast<uInt>(out.size());
    // Z_FINISH in one call must consume the whole stream. Z_STREAM_END is returned only after the
    // trailing Adler-32 matched the inflated bytes.
    const int rc = inflate(&z, Z_FINISH);
    // Trims the buffer to the bytes actually produced, so the caller compares exactly the inflated
    // cells.
    out.resize(z.total_out);
    // Read before inflateEnd. Input left over means bytes followed the end of the zlib stream.
    const unsigned left = z.avail_in;
    inflateEnd(&z);
    if (rc != Z_STREAM_END) return ::testing::AssertionFailure() << "inflate returned " << rc;
    if (left != 0) return ::testing::AssertionFailure() << left << " bytes after the stream";
    return ::testing::AssertionSuccess();
}

// Checks a compressed reply against the screen it was made from.
void ExpectCompressedReply(const std::string& out, const std::string& vcsa)
{
    // The compressed reply starts with what Ok gives for the device's four header bytes. A 4-byte
    // length and the stream follow.
    const std::string head = Ok(vcsa.substr(0, 4));
    ASSERT_GE(out.size(), head.size() + 4);
    EXPECT_EQ(head, out.substr(0, head.size()));
    const unsigned char* n = reinterpret_cast<const unsigned char*>(out.data() + head.size());
    // Little-endian, so bytes 10 00 00 00 give 16. The cast on n[3] keeps the shift by 24 in
    // unsigned arithmetic instead of int.
    const uint32_t length = n[0] | n[1] << 8 | n[2] << 16 | static_cast<uint32_t>(n[3]) << 24;
    const std::string stream = out.substr(head.size() + 4);
    ASSERT_EQ(length, stream.size()) << "length field";
    ASSERT_GE(stream.size(), 2u);
    // 0x78 0x9C is the zlib header for the default level with a 32 KiB window.
    EXPECT_EQ("\x78\x9c", stream.substr(0, 2)) << "zlib header at the default level";
    std::string cells;
    ASSERT_TRUE(Inflate(stream, cells));
    // Rows times columns times two from the header, for example 25 * 80 * 2 = 4000. Any bytes
    // after that count are left out by the substr below, as in TrailingBytesIgnored.
    const size_t size =
        static_cast<size_t>(static_cast<unsigned char>(vcsa[0])) * static_cast<unsigned char>(vcsa[1]) * 2;
    EXPECT_EQ(vcsa.substr(4, size), cells);
}

// An 80 x 25 console with a prompt in colours and the cursor after it.
std::string Console80x25()
{
    std::string cells = TextCells(25, 80, "root@controller:~# ls /plx/settings", 0x07);
    // Byte 2*i+1 is the attribute of cell i. Even cells get 0x02 and odd cells get 0x02 + 0x1E =
    // 0x20, for the first 16 cells.
    for (size_t i = 0; i < 16; ++i) cells[2 * i + 1] = static_cast<char>(0x02 + (i & 1) * 0x1E);
    // 19 and 0 put the cursor right after the 19 characters of "root@controller:~# ".
    return Vcsa(25, 80, 19, 0, cells);
}

// cellBytes is the expected cell count, written out by hand rather than derived from vcsa, so the
// reply length is checked independently.
struct Screen {
    const char* label;
    std::string vcsa;  // device contents
    size_t cellBytes;  // rows * columns * 2
};

// Lets gtest print a parameter by its label instead of dumping the raw device bytes.
void PrintTo(const Screen& screen, std::ostream* os)
{
    *os << screen.label;
}

class ConsoleScreen : public ::testing::TestWithParam<Screen> {};

// Both CGIs read the same /dev/vcsa1 in one run. The plain reply and the inflated compressed reply
// must carry the same header and cells.
TEST_P(ConsoleScreen, PlainAndCompressedAgree)
{
    const Screen& screen = GetParam();
    kordal_test::CgiRun run;
    run.rawFiles["/dev/vcsa1"] = screen.vcsa;
    Sequence seq = RunSteps({Cgi("getBuffer.cgi", ""), Cgi("getCompressedBuffer.cgi", "")}, run);
    ASSERT_EQ(2u, seq.replies.size());

    const Reply& plain = seq.replies[0];
    EXPECT_EQ(0, plain.exitCode);
    // The expected size is kHeader, one more byte, the 4 device header bytes and the cells: 4000
    // cell bytes for Console80x25, and none for NoRows.
    EXPECT_EQ(kHeader.size() + 1 + 4 + screen.cellBytes, plain.out.size());
    EXPECT_TRUE(plain.out == Ok(screen.vcsa.substr(0, 4 + screen.cellBytes)))
        << "plain reply differs from the device's header and cells";

    const Reply& packed = seq.replies[1];
    EXPECT_EQ(0, packed.exitCode);
    ExpectCompressedReply(packed.out, screen.vcsa);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ConsoleScreen,
    ::testing::Values(Screen{"Console80x25", Console80x25(), 4000},
                      // the cursor bytes pass through whatever they hold
                      Screen{"CursorBytesAsDelivered", Vcsa(2, 3, 0xFF, 0x80, TextCells(2, 3, "abcdef", 0x70)), 12},
                      Screen{"NoRows", Vcsa(0, 80, 0, 0, ""), 0}, Screen{"NoColumns", Vcsa(25, 0, 0, 0, ""), 0},
                      // bytes after the cells are not part of the screen
                      Screen{"TrailingBytesIgnored",
                             Vcsa(1, 2, 1, 0,
                                  "a\x07"
                                  "b\x07"
                                  "junk"),
                             4},
                      // compressed well beyond several 16000-byte growth steps
                      Screen{"Largest255x255Random", Vcsa(255, 255, 254, 254, RandomCells(255, 255, 1)), 130050}),
    [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.label); });

// present false leaves /dev/vcsa1 out of the run entirely, unlike an empty file.
struct BadScreen {
    const char* label;
    bool present;
    std::string vcsa;
};

// The device cannot be opened or delivers less than its header promises.
TEST(ConsoleSnapshot, UnreadableScreenFails)
{
    // In each case fewer bytes arrive than the header needs. "short header" gives 3 of the 4
    // header bytes. 25x80 needs 4000 cell bytes but gets 3999. 1x1 needs 2 cell bytes and gets
    // none.
    const std::vector<BadScreen> cases = {
        {"missing device", false, ""},
        {"empty device", true, ""},
        {"short header", true, "\x19\x50\x00"},
        {"one cell byte short", true, Vcsa(25, 80, 0, 0, TextCells(25, 80, "x")).substr(0, 4 + 3999)},
        {"header only", true, Vcsa(1, 1, 0, 0, "")},
    };
    for (const BadScreen& c : cases) {
        SCOPED_TRACE(c.label);
        kordal_test::CgiRun run;
        if (c.present) run.rawFiles["/dev/vcsa1"] = c.vcsa;
        Sequence seq = RunSteps({Cgi("getBuffer.cgi", ""), Cgi("getCompressedBuffer.cgi", "")}, run);
        ASSERT_EQ(2u, seq.replies.size());
        for (const Reply& reply : seq.replies) {
            EXPECT_EQ(Failed(), reply.out);
            // Both CGIs answer a failed read the same way: Failed() and exit status 255.
            EXPECT_EQ(255, reply.exitCode);
        }
    }
}

// The query carries nothing but must still decode.
TEST(ConsoleSnapshot, QueryMustDecode)
{
    const std::string vcsa = Vcsa(1, 1, 0, 0, "a\x07");
    kordal_test::CgiRun run;
    run.rawFiles["/dev/vcsa1"] = vcsa;
    Step unset = Cgi("getBuffer.cgi", "");
    unset.unsetQuery = true;
    Step unsetPacked = Cgi("getCompressedBuffer.cgi", "");
    unsetPacked.unsetQuery = true;
    // The first four requests fail to decode. "x" has no "=", "%zz" is not hex, and the last two
    // have QUERY_STRING unset. The fifth decodes, since "x=%41" is complete, and returns the
    // screen.
    Sequence seq = RunSteps(
        {
            Cgi("getBuffer.cgi", "t=12345&x"),
            Cgi("getCompressedBuffer.cgi", "t=%zz"),
            unset,
            unsetPacked,
            Cgi("getBuffer.cgi", "t=12345&x=%41"),
        },
        run);
    ASSERT_EQ(5u, seq.replies.size());
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(HeaderOnly(), seq.replies[i].out) << "step " << i;
        EXPECT_EQ(255, seq.replies[i].exitCode) << "step " << i;
    }
    EXPECT_EQ(Ok(vcsa), seq.replies[4].out);
}

// switchConsole.cgi with console=2 makes the later requests read /dev/vcsa2. The reply made before
// the switch still shows vcsa1.
TEST(ConsoleSnapshot, EachRequestReadsTheConsoleActiveThen)
{
    const std::string first = Vcsa(1, 1, 0, 0, "1\x07");
    const std::string second = Vcsa(1, 2, 1, 0,
                                    "2\x07"
                                    "2\x07");
    kordal_test::CgiRun run;
    run.rawFiles["/dev/vcsa1"] = first;
    run.rawFiles["/dev/vcsa2"] = second;
    Sequence seq = RunSteps(
        {
            Cgi("getCompressedBuffer.cgi", ""),
            Cgi("switchConsole.cgi", "console=2"),
            Cgi("getCompressedBuffer.cgi", ""),
            Cgi("getBuffer.cgi", ""),
        },
        run);
    ASSERT_EQ(4u, seq.replies.size());
    ExpectCompressedReply(seq.replies[0].out, first);
    ExpectCompressedReply(seq.replies[2].out, second);
    EXPECT_EQ(Ok(second), seq.replies[3].out);
}

}  // namespace
