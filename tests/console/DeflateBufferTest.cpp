// Compression of the screen cells into one zlib stream.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <zlib.h>

#include "DeflateBuffer.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Inflates a whole zlib stream; fails unless the stream is complete (its
// Adler-32 trailer checked) and uses every byte given.
::testing::AssertionResult InflatesTo(const Bytes& stream, const Bytes& expected)
{
    Bytes out(expected.size() + 64);
    z_stream z = {};
    if (inflateInit(&z) != Z_OK) return ::testing::AssertionFailure() << "inflateInit";
    z.next_in = const_cast<unsigned char*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    int rc = inflate(&z, Z_FINISH);
    const unsigned long produced = z.total_out;
    const unsigned left = z.avail_in;
    inflateEnd(&z);
    if (rc != Z_STREAM_END) return ::testing::AssertionFailure() << "inflate returned " << rc;
    if (left != 0) return ::testing::AssertionFailure() << left << " bytes after the stream end";
    out.resize(produced);
    if (out != expected)
        return ::testing::AssertionFailure()
               << "inflated " << produced << " bytes, expected " << expected.size() << " other bytes";
    return ::testing::AssertionSuccess();
}

Bytes Deflate(const Bytes& input)
{
    unsigned char* packed = nullptr;
    unsigned long length = 0;
    int rc = DeflateBuffer(input.data(), input.size(), Z_DEFAULT_COMPRESSION, &packed, &length);
    EXPECT_EQ(0, rc);
    Bytes out(packed, packed + length);
    std::free(packed);
    return out;
}

Bytes RandomBytes(std::size_t size, unsigned seed)
{
    std::mt19937 gen(seed);
    Bytes bytes(size);
    for (auto& b : bytes) b = static_cast<unsigned char>(gen());
    return bytes;
}

// An 80 x 25 screen: a prompt line and blanks in grey on black.
Bytes TypicalScreen()
{
    Bytes cells;
    const std::string text = "root@controller:~# ls /plx/settings";
    for (int i = 0; i < 80 * 25; ++i) {
        cells.push_back(i < static_cast<int>(text.size()) ? text[i] : ' ');
        cells.push_back(0x07);
    }
    return cells;
}

// What zlib gives for the whole input with one sync flush and the finish.
Bytes Reference(const Bytes& input)
{
    Bytes out(compressBound(input.size()) + 64);
    z_stream z = {};
    deflateInit(&z, Z_DEFAULT_COMPRESSION);
    z.next_in = const_cast<unsigned char*>(input.data());
    z.avail_in = static_cast<uInt>(input.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_SYNC_FLUSH);
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

TEST(ConsoleDeflate, ScreenIsSyncFlushedThenFinished)
{
    const Bytes cells = TypicalScreen();
    const Bytes packed = Deflate(cells);
    ASSERT_GE(packed.size(), 2u);
    EXPECT_EQ(0x78, packed[0]);  // zlib header, default level
    EXPECT_EQ(0x9C, packed[1]);
    EXPECT_EQ(Reference(cells), packed);
    EXPECT_TRUE(InflatesTo(packed, cells));
}

TEST(ConsoleDeflate, EmptyInputGivesCompleteStream)
{
    const Bytes packed = Deflate({});
    EXPECT_EQ(Reference({}), packed);
    EXPECT_TRUE(InflatesTo(packed, {}));
}

// Incompressible input whose output reaches, just misses and just passes a
// multiple of the 16000-byte growth step, both in the sync flush and in the
// finish (random data grows by a fixed overhead, so each byte of input moves
// the output by one byte).
TEST(ConsoleDeflate, OutputAroundEachGrowthStep)
{
    for (std::size_t step = 16000; step <= 48000; step += 16000) {
        bool endsOnStep = false;
        for (std::size_t n = step - 35; n < step - 5; ++n) {
            const Bytes input = RandomBytes(n, static_cast<unsigned>(n));
            const Bytes packed = Deflate(input);
            ASSERT_TRUE(InflatesTo(packed, input)) << "input of " << n << " bytes";
            endsOnStep = endsOnStep || packed.size() == step;
        }
        EXPECT_TRUE(endsOnStep) << "no stream of exactly " << step << " bytes";
    }
}

TEST(ConsoleDeflate, LargestScreen)
{
    const Bytes input = RandomBytes(255 * 255 * 2, 7);
    EXPECT_TRUE(InflatesTo(Deflate(input), input));
}

TEST(ConsoleDeflate, BadLevelIsReported)
{
    const Bytes input = TypicalScreen();
    unsigned char* packed = reinterpret_cast<unsigned char*>(1);
    unsigned long length = 99;
    EXPECT_EQ(Z_STREAM_ERROR, DeflateBuffer(input.data(), input.size(), 42, &packed, &length));
    EXPECT_EQ(nullptr, packed);
    EXPECT_EQ(0u, length);
}

}  // namespace
