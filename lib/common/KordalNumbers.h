#pragma once
// Numbers are read as on the 32-bit controller: a strtol-style read saturates
// at the limits of a 32-bit long on every build.
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

// strtol with 32-bit saturation: same result, end pointer and errno as the
// C library's strtol where long has 32 bits.
inline long StrToLong32(const char* text, char** end, int base)
{
    errno = 0;
    long long v = std::strtoll(text, end, base);
    if (v > INT32_MAX) {
        errno = ERANGE;
        return INT32_MAX;
    }
    if (v < INT32_MIN) {
        errno = ERANGE;
        return INT32_MIN;
    }
    return static_cast<long>(v);
}

// A decimal integer as the pages read it: leading white space and a sign are
// accepted, reading stops at the first non-digit, a text without digits gives 0.
// The text ends at its first NUL byte.
inline long ReadLong(const std::string& text)
{
    return StrToLong32(text.c_str(), nullptr, 10);
}

// Decimal text of a number, without leading zeros.
inline std::string LongToText(long value)
{
    return std::to_string(value);
}

// The value of one hexadecimal digit, or -1 for any other character.
inline int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
