// The driver and device SectionName readers give what the whole-text matches
// of their patterns give, also for texts the pattern engine could not finish.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>

#include "DriverSectionName.h"
#include "Regexp.h"
#include "TimeScale.h"

using Kordal::ParseDeviceSectionName;
using Kordal::ParseDriverSectionName;

namespace {

// Default-constructed Parts is a failed read with all fields empty. operator== and operator<< let
// EXPECT_EQ compare whole results and print them on failure.
struct Parts {
    bool matched = false;
    std::string uso, type, protocol, chanel;
    bool operator==(const Parts& o) const
    {
        return matched == o.matched && uso == o.uso && type == o.type && protocol == o.protocol && chanel == o.chanel;
    }
};

std::ostream& operator<<(std::ostream& os, const Parts& p)
{
    return os << (p.matched ? "match" : "no match") << " [" << p.uso << "|" << p.type << "|" << p.protocol << "|"
              << p.chanel << "]";
}

// Starts from empty fields, so the rule's leave-alone-on-failure behaviour makes a failed read
// equal to Parts().
Parts Driver(const std::string& text)
{
    Parts p;
    p.matched = ParseDriverSectionName(text, p.type, p.protocol, p.chanel);
    return p;
}

Parts Device(const std::string& text)
{
    Parts p;
    p.matched = ParseDeviceSectionName(text, p.uso, p.type, p.protocol, p.chanel);
    return p;
}

// Reference reader built on the pattern engine. It is static, so it is compiled once across the
// 20000 random texts. Greedy (.*) puts the type's end at the last "(" that still allows a
// whole-text match.
Parts DriverByPattern(const std::string& text)
{
    static const CRegexpT<char> re("(.*)\\((.*)\\)Channel(\\d{1,5})");
    Parts p;
    MatchResultT m = re.MatchExact(text);
    if ((p.matched = m.IsMatched())) {
        p.type = m.Group(text, 1);
        p.protocol = m.Group(text, 2);
        p.chanel = m.Group(text, 3);
    }
    return p;
}

Parts DeviceByPattern(const std::string& text)
{
    // \d{1,5} after USO takes at most five digits; any further digits fall into the type group.
    static const CRegexpT<char> re("USO(\\d{1,5})(.*)\\((.*)\\)Channel(\\d{1,5})");
    Parts p;
    MatchResultT m = re.MatchExact(text);
    if ((p.matched = m.IsMatched())) {
        p.uso = m.Group(text, 1);
        p.type = m.Group(text, 2);
        p.protocol = m.Group(text, 3);
        p.chanel = m.Group(text, 4);
    }
    return p;
}

Parts Expect(const char* type, const char* protocol, const char* chanel, const char* uso = "")
{
    Parts p;
    p.matched = true;
    p.uso = uso;
    p.type = type;
    p.protocol = protocol;
    p.chanel = chanel;
    return p;
}

TEST(DriverSectionName, ReadsTheParts)
{
    EXPECT_EQ(Driver("M(P)Channel2"), Expect("M", "P", "2"));
    // The greedy type runs up to the last "(", so "A(B)C" is the type and "D" the protocol.
    EXPECT_EQ(Driver("A(B)C(D)Channel12"), Expect("A(B)C", "D", "12"));
    EXPECT_EQ(Driver("Modbus(RTU)Channel00001"), Expect("Modbus", "RTU", "00001"));
    EXPECT_EQ(Driver("()Channel1"), Expect("", "", "1"));
    // Only one "(" exists, so the type is "A", and the greedy protocol reaches the last
    // ")Channel".
    EXPECT_EQ(Driver("A(B)Channel1)Channel2"), Expect("A", "B)Channel1", "2"));
    // Six channel digits exceed \d{1,5}, so nothing matches.
    EXPECT_EQ(Driver("A(B)Channel123456"), Parts());
    EXPECT_EQ(Driver("A(B)Channel"), Parts());
    EXPECT_EQ(Driver("AB)Channel1"), Parts());
    EXPECT_EQ(Driver("A(B)channel1"), Parts());
    // The newline ends the match: the pattern's dot does not take it.
    EXPECT_EQ(Driver("A(B\n)Channel1"), Parts());
    EXPECT_EQ(Driver(""), Parts());
    EXPECT_EQ(Device("USO3M(P)Channel2"), Expect("M", "P", "2", "3"));
    // Five digits go to the uso and the remaining "67" becomes the type.
    EXPECT_EQ(Device("USO1234567(P)Channel2"), Expect("67", "P", "2", "12345"));
    EXPECT_EQ(Device("USO(P)Channel2"), Parts());

    // A failed match leaves the outputs alone.
    std::string a = "a", b = "b", c = "c";
    EXPECT_FALSE(ParseDriverSectionName("x", a, b, c));
    EXPECT_EQ(a + b + c, "abc");
}

// Random texts over the bytes that matter give the pattern's own results.
TEST(DriverSectionName, AgreesWithThePattern)
{
    // "é" adds two-byte UTF-8 sequences. The fixed seed makes any failing text reproducible.
    const std::string alphabet[] = {"(", ")", ")Channel", "Channel", "USO", "1", "23", "\n", "x", "é"};
    std::mt19937 random(14);
    for (int n = 0; n < 20000; ++n) {
        std::string text;
        // Zero to seven pieces, so the empty text is among those tried.
        const int pieces = random() % 8;
        for (int k = 0; k < pieces; ++k) text += alphabet[random() % 10];
        ASSERT_EQ(Driver(text), DriverByPattern(text)) << text;
        ASSERT_EQ(Device(text), DeviceByPattern(text)) << text;
    }
}

// A query-sized text full of parentheses is read at once and keeps its result.
// Read by the pattern without a match limit, the text that does not match
// takes time growing with the square of its length: over a minute.
TEST(DriverSectionName, LongTextsAreReadPromptly)
{
    std::string text;
    // 200000 copies of "((()" make 800000 bytes of nested parentheses.
    for (int k = 0; k < 200000; ++k) text += "((()";
    // Only the matching text ends in ")Channel7"; the unmatched one ends in "(Channel7".
    const std::string matching = text + ")Channel7", unmatched = text + "(Channel7", device = "USO1" + matching;
    const auto start = std::chrono::steady_clock::now();
    const Parts long1 = Driver(matching), long2 = Driver(unmatched), long3 = Device(device);
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_LT(elapsed.count(), kordal_test::Scaled(std::chrono::seconds(5)).count()) << "milliseconds";
    EXPECT_EQ(long1.chanel, "7");
    // The separating "(" is the one at size-2, so the protocol is the final ")" of text.
    // EXPECT_TRUE keeps a failure from printing two 800-kilobyte strings.
    EXPECT_TRUE(long1.type == text.substr(0, text.size() - 2));
    EXPECT_EQ(long1.protocol, ")");
    EXPECT_FALSE(long2.matched);
    EXPECT_EQ(long3.uso, "1");
}

}  // namespace
