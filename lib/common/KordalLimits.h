#pragma once
// Bounds shared by every page: section numbers have one to five digits.
#include <string>

namespace Limits {

// The highest channel or device number a section name can hold.
inline constexpr long MAX_SECTION_NUMBER = 99999;
inline constexpr size_t MAX_NUMBER_DIGITS = 5;
// The highest count the network list's count box takes (four digits).
inline constexpr long MAX_COUNT_BOX = 9999;
// The highest TCP or UDP port number.
inline constexpr long MAX_PORT_NUMBER = 65535;

}  // namespace Limits

// One to five decimal digits and nothing else (leading zeros allowed).
inline bool IsSectionNumber(const std::string& text)
{
    if (text.empty() || text.size() > Limits::MAX_NUMBER_DIGITS) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}
