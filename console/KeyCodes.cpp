#include "KeyCodes.h"

#include <cstring>

namespace {

struct SpecialKey {
    unsigned char high;
    const char* sequence;  // Linux console sequence
};

const SpecialKey kSpecialKeys[] = {
    {0x81, "\033[[A"},   // F1
    {0x82, "\033[[B"},   // F2
    {0x83, "\033[[C"},   // F3
    {0x84, "\033[[D"},   // F4
    {0x85, "\033[[E"},   // F5
    {0x86, "\033[17~"},  // F6
    {0x87, "\033[18~"},  // F7
    {0x88, "\033[19~"},  // F8
    {0x89, "\033[20~"},  // F9
    {0x8A, "\033[21~"},  // F10
    {0xA0, "\033[1~"},   // Home
    {0xA1, "\033[A"},    // Up
    {0xA2, "\033[5~"},   // Page Up
    {0xA4, "\033[D"},    // Left
    {0xA6, "\033[C"},    // Right
    {0xA8, "\033[4~"},   // End
    {0xA9, "\033[B"},    // Down
    {0xAA, "\033[6~"},   // Page Down
    {0xAB, "\033[2~"},   // Insert
    {0xAC, "\033[3~"},   // Delete
};

}  // namespace

std::size_t KeyBytes(unsigned short code, char bytes[kMaxKeyBytes])
{
    if (code <= 0xFF) {
        bytes[0] = static_cast<char>(code);
        return 1;
    }
    const unsigned char high = static_cast<unsigned char>(code >> 8);
    for (const SpecialKey& key : kSpecialKeys) {
        if (key.high == high) {
            const std::size_t length = std::strlen(key.sequence);
            std::memcpy(bytes, key.sequence, length);
            return length;
        }
    }
    return 0;
}
