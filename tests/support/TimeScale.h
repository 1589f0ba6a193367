// Slow builds (sanitizers, emulation) stretch every time limit of the tests by
// the whole factor in KORDAL_TIMEOUT_SCALE; anything but 1 to 100 counts as 1.
#pragma once

#include <chrono>
#include <cstdlib>

namespace kordal_test {

inline long TimeoutScale()
{
    const char* text = std::getenv("KORDAL_TIMEOUT_SCALE");
    const long scale = text ? std::atol(text) : 1;
    return scale < 1 || scale > 100 ? 1 : scale;
}

// A time limit of a healthy run on a quiet machine of the normal build,
// stretched for this build.
inline std::chrono::milliseconds Scaled(std::chrono::milliseconds limit)
{
    return limit * TimeoutScale();
}

}  // namespace kordal_test
