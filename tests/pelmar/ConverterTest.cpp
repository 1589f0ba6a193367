// CP866 <-> UTF-8 conversion through the converter's own buffer.
#include "CEncodingConverter.h"
#include "PelmarTestSupport.h"

#include <iconv.h>

#include <type_traits>

using pelmar_test::FromCp866;
using pelmar_test::ToCp866;

namespace {

std::string Repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

}  // namespace

TEST(EncodingConverter, BufferSizeConstant)
{
    // The static_assert checks the member's declared type at compile time, and the EXPECT checks
    // its value.
    static_assert(std::is_same<decltype(CEncodingConverter::ENCODING_BUFFER_SIZE), const int>::value,
                  "ENCODING_BUFFER_SIZE is a static int");
    EXPECT_EQ(4096, CEncodingConverter::ENCODING_BUFFER_SIZE);
}

TEST(EncodingConverter, ConvertsBothWaysWithoutLosingText)
{
    CEncodingConverter c;
    ASSERT_EQ(0, c.Init("cp866"));
    const std::string texts[] = {
        "",
        "Канал 12",
        "АВ1=Давление(1,2),koef=1.5+sch=<A1>",
        Repeat("Ж", 2048),   // 4096 bytes in UTF-8: more than the starting buffer
        Repeat("ё", 40000),  // many times the starting buffer
    };
    // Each text is checked against the test support's CP866 both ways: From_UTF8 first, then
    // To_UTF8 on the expected bytes.
    for (const std::string& utf8 : texts) {
        SCOPED_TRACE(utf8.substr(0, 40));
        std::string cp866 = ToCp866(utf8);
        const char* out = c.From_UTF8(utf8.c_str());
        // Stops the case before a null result is turned into a std::string.
        ASSERT_NE(nullptr, out);
        EXPECT_EQ(cp866, std::string(out));
        out = c.To_UTF8(cp866.c_str());
        ASSERT_NE(nullptr, out);
        EXPECT_EQ(utf8, std::string(out));
    }
}

TEST(EncodingConverter, EveryCp866ByteRoundTrips)
{
    std::string all;
    // Starts at 1 because a zero byte would end the C string handed to the converter.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    CEncodingConverter c;
    ASSERT_EQ(0, c.Init("cp866"));
    // The result is copied at once, since the next call writes into the same buffer.
    std::string utf8 = c.To_UTF8(all.c_str());
    EXPECT_EQ(FromCp866(all), utf8);
    EXPECT_EQ(all, std::string(c.From_UTF8(utf8.c_str())));
}

TEST(EncodingConverter, WhatCp866LacksBecomesQuestionMark)
{
    struct Case {
        std::string utf8;
        std::string cp866utf8;  // the expected result, read back as UTF-8
    };
    const Case cases[] = {
        {"Цена 10 €, скидка", "Цена 10 ?, скидка"},
        {"[Канал €]", "[Канал ?]"},
        {"a\xff"
         "b",
         "a?b"},  // not UTF-8 at all
        {"a\xd0"
         "b",
         "a?b"},                                // a lead byte without its continuation
        {"end\xe2\x82", "end??"},               // cut short at the end
        {"\xed\xa0\x80x", "???x"},              // an encoded surrogate
        {"\xf0\x9f\x98\x80 smile", "? smile"},  // a character beyond the BMP
        // language tags, which glibc's iconv drops without an error
        {"a\xf3\xa0\x80\xa5"
         "b",
         "a?b"},
        {"\xf3\xa0\x80\x81\xf3\xa0\x81\xbfЖ", "??Ж"},
        {"Ж\xf3\xa0\x80\xa5", "Ж?"},
    };
    CEncodingConverter c;
    ASSERT_EQ(0, c.Init("cp866"));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.cp866utf8);
        const char* out = c.From_UTF8(k.utf8.c_str());
        ASSERT_NE(nullptr, out);
        EXPECT_EQ(ToCp866(k.cp866utf8), std::string(out));
    }
}

TEST(EncodingConverter, EachCallOverwritesTheBuffer)
{
    CEncodingConverter c;
    ASSERT_EQ(0, c.Init("cp866"));
    // first and second must be the same pointer, so only the copy keeps the earlier text.
    char* first = c.From_UTF8("первый");
    std::string firstCopy = first;
    char* second = c.From_UTF8("2");
    EXPECT_EQ(first, second);
    EXPECT_EQ("2", std::string(second));
    EXPECT_EQ(ToCp866("первый"), firstCopy);
}

TEST(EncodingConverter, NothingWithoutInit)
{
    CEncodingConverter fresh;
    EXPECT_EQ(nullptr, fresh.To_UTF8("x"));
    EXPECT_EQ(nullptr, fresh.From_UTF8("x"));

    CEncodingConverter unknown;
    // A code page the library cannot open makes Init return -1 and leaves conversions returning
    // null.
    EXPECT_EQ(-1, unknown.Init("no-such-code-page"));
    EXPECT_EQ(nullptr, unknown.To_UTF8("x"));

    CEncodingConverter done;
    ASSERT_EQ(0, done.Init("cp866"));
    done.Deinit();
    EXPECT_EQ(nullptr, done.From_UTF8("x"));
    done.Deinit();  // twice is harmless
    // Init works again after Deinit, so the converter can be reused.
    ASSERT_EQ(0, done.Init("cp866"));
    EXPECT_STREQ("x", done.To_UTF8("x"));
}

// The converter's fast path must give the C library's own CP866 for every
// character, and "?" for one CP866 lacks or a malformed byte, between letters.
TEST(EncodingConverter, AgreesWithIconvForEveryCharacterBelowU3000)
{
    // A plain descriptor gives the reference CP866 for each single character.
    iconv_t raw = iconv_open("CP866", "UTF-8");
    ASSERT_NE(reinterpret_cast<iconv_t>(-1), raw);
    CEncodingConverter c;
    ASSERT_EQ(0, c.Init("cp866"));
    const std::string letter = "Ж";  // 0x86 in CP866
    for (unsigned cp = 1; cp < 0x3000; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        std::string ch;
        // Hand-built UTF-8: U+0416 gives 0xC0|0x10 = 0xD0 and 0x80|0x16 = 0x96, which is "Ж".
        if (cp < 0x80) {
            ch += static_cast<char>(cp);
        } else if (cp < 0x800) {
            ch += static_cast<char>(0xC0 | (cp >> 6));
            ch += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            ch += static_cast<char>(0xE0 | (cp >> 12));
            ch += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            ch += static_cast<char>(0x80 | (cp & 0x3F));
        }
        char out[8];
        char* in = &ch[0];
        size_t inLeft = ch.size();
        char* o = out;
        size_t outLeft = sizeof out;
        // Resets the descriptor's state so a failed character cannot affect the next one.
        iconv(raw, nullptr, nullptr, nullptr, nullptr);
        // Any failure, including a character CP866 lacks, is expected as one "?".
        std::string expected = iconv(raw, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1)
                                   ? std::string("?")
                                   : std::string(out, o - out);
        // The character sits between two letters, so the converter handles it mid-text rather than
        // at an end.
        const std::string text = letter + ch + letter;
        ASSERT_EQ("\x86" + expected + "\x86", std::string(c.From_UTF8(text.c_str()))) << "U+" << std::hex << cp;
    }
    iconv_close(raw);
    // The lone lead byte 0xD0, followed by another lead byte, and the euro sign each become a
    // single "?", and the letters around them survive.
    EXPECT_EQ(std::string("\x86?\x86?\x86"), std::string(c.From_UTF8("Ж\xd0Ж€Ж")));
}
