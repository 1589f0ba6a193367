// Key codes and the bytes the console receives for them.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "KeyCodes.h"

namespace {

// KeyBytes fills the buffer and returns how many bytes it wrote, so an unmapped code gives an
// empty string.
std::string Bytes(unsigned short code)
{
    char bytes[kMaxKeyBytes];
    return std::string(bytes, KeyBytes(code, bytes));
}

// High byte of a special key and its Linux console sequence.
const std::map<unsigned, std::string> kSpecial = {
    {0x81, "\x1b[[A"},  {0x82, "\x1b[[B"},  {0x83, "\x1b[[C"},  {0x84, "\x1b[[D"},  {0x85, "\x1b[[E"},
    {0x86, "\x1b[17~"}, {0x87, "\x1b[18~"}, {0x88, "\x1b[19~"}, {0x89, "\x1b[20~"}, {0x8A, "\x1b[21~"},
    {0xA0, "\x1b[1~"},  {0xA1, "\x1b[A"},   {0xA2, "\x1b[5~"},  {0xA4, "\x1b[D"},   {0xA6, "\x1b[C"},
    {0xA8, "\x1b[4~"},  {0xA9, "\x1b[B"},   {0xAA, "\x1b[6~"},  {0xAB, "\x1b[2~"},  {0xAC, "\x1b[3~"},
};

TEST(ConsoleKeyCodes, SingleBytesPassUnchanged)
{
    // Every code from 0 to 255 must come back as that single byte.
    for (unsigned code = 0; code <= 0xFF; ++code)
        EXPECT_EQ(std::string(1, static_cast<char>(code)), Bytes(code)) << code;
}

TEST(ConsoleKeyCodes, SpecialKeysByHighByteWhateverTheLowByte)
{
    // Only the high byte picks the sequence, checked here against four low bytes. For example,
    // 0x8141 and 0x81FF both give "\x1b[[A", while a high byte missing from kSpecial, such as
    // 0xA3, must give nothing.
    for (unsigned high = 0x01; high <= 0xFF; ++high) {
        auto it = kSpecial.find(high);
        const std::string expected = it == kSpecial.end() ? "" : it->second;
        for (unsigned low : {0x00u, 0x01u, 0x41u, 0xFFu})
            EXPECT_EQ(expected, Bytes(static_cast<unsigned short>(high << 8 | low)))
                << std::hex << "code 0x" << (high << 8 | low);
    }
}

}  // namespace
