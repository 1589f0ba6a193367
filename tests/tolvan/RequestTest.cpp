// Decoding a query into the parameter map.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <time.h>

#include "CCgiRequest.h"
#include "TestIo.h"

namespace {

using Params = std::map<std::string, std::string>;

struct DecodeCase {
    std::string query;
    Params params;
};

TEST(TolvanRequest, QueriesGiveTheirParameters)
{
    const std::vector<DecodeCase> cases = {
        {"a=1&a=2", {{"a", "1"}}},  // first value wins
        {"a=b=c", {{"a", "b=c"}}},  // split at the first "="
        {"=x", {{"", "x"}}},
        {"a=", {{"a", ""}}},
        {"a", {}},
        {"", {}},
        {"&", {}},
        {"a=1&&b=2", {{"a", "1"}, {"b", "2"}}},
        {"a=1&", {{"a", "1"}}},
        {"a=1+2", {{"a", "1+2"}}},  // "+" stays
        {"n=%41%42", {{"n", "AB"}}},
        {"n=%4a%4A", {{"n", "JJ"}}},
        {"p=%4zq", {{"p", "\x04q"}}},  // the z is consumed
        // The raw text is split before its parts are decoded, so an "&" or
        // "=" typed into a field (sent as %26, %3D) arrives whole.
        {"x=1%262", {{"x", "1&2"}}},
        {"a%3Db=c", {{"a=b", "c"}}},
        {"a=1%26b%3D2", {{"a", "1&b=2"}}},
        {"Init_str=AT%26F%26D2&tty=ttyS1", {{"Init_str", "AT&F&D2"}, {"tty", "ttyS1"}}},
        {"a%26b=1&a=2", {{"a&b", "1"}, {"a", "2"}}},
        {"%26=%3D", {{"&", "="}}},
        {"a%3D1", {}},                 // an encoded "=" is no separator
        {"a=1%0A&b=2", {{"b", "2"}}},  // line feed drops the piece
        {"a=1\n&b=2", {{"b", "2"}}},
        {"a%0A=1&b=2", {{"b", "2"}}},
        {"a=x\r", {{"a", "x\r"}}},                  // a carriage return is kept
        {"a=b%00c&d=e", {{"a", "b"}, {"d", "e"}}},  // NUL ends what is matched
        {"a=b%00%0A", {{"a", "b"}}},                // a line feed after the NUL is not seen
        {"%00a=b", {}},                             // NUL in the name: no "=" was seen
        {"a%00=b&c=d", {{"c", "d"}}},
        {std::string("a=b\0c&d=e", 9), {{"a", "b"}, {"d", "e"}}},
        {std::string("a\0=b", 4), {}},
        {"a=%0x41&b=1", {{"a", ""}, {"b", "1"}}},  // "%0x" reads as 0
        {"a=%", {{"a", ""}}},                      // no number: nothing added
        {"a=%zz1", {{"a", "1"}}},
        {"a=%4", {{"a", "\x04"}}},
        {"a=%4&b=1", {{"a", "\x04"}, {"b", "1"}}},  // a "%" reads within its own piece
        {"a=%-1", {{"a", "\xff"}}},                 // sign accepted, low byte kept
        {"a=% 9", {{"a", "\t"}}},                   // leading blank skipped
        {"b=2&a=1&c=", {{"a", "1"}, {"b", "2"}, {"c", ""}}},
        {"name=%D0%9A%D0%BE", {{"name", "\xD0\x9A\xD0\xBE"}}},
    };
    for (const DecodeCase& c : cases) {
        CCgiRequest r(c.query);
        EXPECT_EQ(r.params, c.params) << "query: " << c.query;
    }
}

// The names whose first value did not arrive whole: cut at a NUL, or its
// piece dropped for a line feed in the value while the name had no value yet.
TEST(TolvanRequest, NamesTheValuesThatDidNotArriveWhole)
{
    struct Case {
        std::string query;
        std::set<std::string> cut;
        Params params;
    };
    const std::vector<Case> cases = {
        {"a=b%00c&d=e", {"a"}, {{"a", "b"}, {"d", "e"}}},
        {"a=%00", {"a"}, {{"a", ""}}},
        {"a=1%0A&b=2", {"a"}, {{"b", "2"}}},
        {"a=b%00%0A", {"a"}, {{"a", "b"}}},
        {"a=1%0A&a=2", {"a"}, {{"a", "2"}}},                              // a later piece still gives the value
        {"a=1&a=2%00x&a=%0A", {}, {{"a", "1"}}},                          // the first value arrived whole
        {"a%0A=1&%00a=b&a%00=c&x", {}, {}},                               // no name to tell
        {"a=x%0D&b=&c=%09", {}, {{"a", "x\r"}, {"b", ""}, {"c", "\t"}}},  // the rest is whole
    };
    for (const Case& c : cases) {
        CCgiRequest r(c.query);
        EXPECT_EQ(r.cutNames, c.cut) << "query: " << c.query;
        EXPECT_EQ(r.params, c.params) << "query: " << c.query;
    }
}

TEST(TolvanRequest, QueryHoldsTheDecodedText)
{
    CCgiRequest r("x=1%262+%41&a%3Db=%00c&d");
    EXPECT_EQ(r.query, std::string("x=1&2+A&a=b=\0c&d", 16));
    EXPECT_EQ(r.params, (Params{{"x", "1&2+A"}, {"a=b", ""}}));
}

// "%" and the two bytes after it decode as scanf "%x" reads them, for every
// pair of bytes, and the bytes after the pair are left alone.
TEST(TolvanRequest, PercentReadsAsScanfHex)
{
    CCgiRequest r("");
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const char window[3] = {static_cast<char>(a), static_cast<char>(b), '\0'};
            unsigned v = 0;
            const bool number = std::sscanf(window, "%x", &v) == 1;
            const std::string expected = (number ? std::string(1, static_cast<char>(v & 0xff)) : "") + "Z";
            const std::string text = std::string("%") + window[0] + window[1] + "Z";
            ASSERT_EQ(r.UriDecode(text), expected) << "bytes " << a << " " << b;
        }
        // Only one byte left after the "%".
        const char one[2] = {static_cast<char>(a), '\0'};
        unsigned v = 0;
        const bool number = std::sscanf(one, "%x", &v) == 1;
        ASSERT_EQ(r.UriDecode(std::string("%") + one[0]), number ? std::string(1, static_cast<char>(v)) : "")
            << "byte " << a;
    }
}

TEST(TolvanRequest, ParseDSplitsLikeParseAndKeepsLastValue)
{
    CCgiRequest r("a=1&a=2&b=x=y&junk&c=%26%3D");
    const std::string printed = tolvan_test::CaptureStdout([&] { r.ParseD(); });
    EXPECT_EQ(printed, "a=1\na=1\na=2\na=2\nb=x=y\nb=x=y\nc=&=\nc=&=\n");
    EXPECT_EQ(r.params, (Params{{"a", "2"}, {"b", "x=y"}, {"c", "&="}}));
}

TEST(TolvanRequest, UnencodeStaysWithinItsBuffers)
{
    struct Case {
        std::string in, out;
    };
    const std::vector<Case> cases = {
        {"a+b%41", "a bA\n"}, {"%4z!", "\x04!\n"},
        {"%zz!", "?!\n"},     {"x%4", "x\x04\n"},  // "%" near the end reads only what is left
        {"x%", "x?\n"},       {"", "\n"},
    };
    for (const Case& c : cases) {
        // Exactly sized buffers: a read past end or a write past the room
        // the header promises is caught by the address checker.
        std::vector<char> src(c.in.begin(), c.in.end());
        std::vector<char> dst(src.size() + 2);
        unencode(src.data(), src.data() + src.size(), dst.data());
        EXPECT_EQ(std::string(dst.data(), c.out.size()), c.out) << c.in;
        EXPECT_EQ(dst[c.out.size()], '\0') << c.in;
    }
}

// Queries of about n bytes each: many short pairs, one long value, a value
// of encoded "&", and pathological pieces (no "=", a huge name, only
// separators, only "%").
std::vector<std::string> LongQueries(std::size_t n)
{
    std::string many;
    for (int i = 0; many.size() < n; ++i) many += "k" + std::to_string(i % 5000) + "=%41+&";
    std::string amps = "v=";
    for (std::size_t i = 0; i < n / 4; ++i) amps += "%26";
    const std::string odd = std::string(n, 'n') + "&" + std::string(n, 'm') + "=1&" + std::string(n, '&') +
                            std::string(n, '%') + "&z=%0A" + std::string(n, 'q');
    return {many, "v=" + std::string(n, 'x') + "&w=1", amps + "&w=1", odd};
}

// Megabyte queries are decoded right.
TEST(TolvanRequest, MegabyteQueries)
{
    const std::vector<std::string> queries = LongQueries(1u << 20);
    CCgiRequest many(queries[0]), big(queries[1]), amps(queries[2]), odd(queries[3]);
    EXPECT_EQ(many.params.size(), 5000u);
    EXPECT_EQ(many.params["k42"], "A+");
    EXPECT_EQ(big.params["v"].size(), 1u << 20);
    EXPECT_EQ(big.params["w"], "1");
    EXPECT_EQ(amps.params["v"], std::string(1u << 18, '&'));
    EXPECT_EQ(amps.params["w"], "1");
    EXPECT_EQ(odd.params.count("z"), 0u);
}

// The processor time this thread has taken, which time spent waiting for a
// processor does not add to.
std::chrono::nanoseconds ThreadTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The processor time decoding the queries takes: the least of three runs.
std::chrono::nanoseconds DecodingTime(const std::vector<std::string>& queries)
{
    auto least = std::chrono::nanoseconds::max();
    for (int run = 0; run < 3; ++run) {
        const auto start = ThreadTime();
        for (const std::string& query : queries) CCgiRequest request(query);
        least = std::min(least, ThreadTime() - start);
    }
    return least;
}

// Decoding time grows in step with the query: 64 times the text takes about
// 64 times as long (up to twice that in a sanitizer build on a loaded
// machine), where a walk growing with the square of the length (splitting
// each piece off the front of the rest, say, which takes over a minute on the
// megabyte queries) takes some 4096 times as long. Both sizes are timed in one
// run, in processor time, so neither a busy machine nor a slow build moves the
// ratio much.
TEST(TolvanRequest, DecodingTimeGrowsWithTheQuery)
{
    const auto small = DecodingTime(LongQueries(1u << 12));
    const auto large = DecodingTime(LongQueries(1u << 18));
    EXPECT_LT(large.count(), 512 * small.count()) << "nanoseconds: the large queries, 64 times the small";
}

}  // namespace
