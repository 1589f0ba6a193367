#pragma once
// Page bodies go straight to standard output, after the buffered frame.
#include <cstdio>
#include <string>

namespace Kordal {

inline void PrintPage(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
}

}  // namespace Kordal
