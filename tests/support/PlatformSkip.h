// A test that this build or platform forbids (an emulator's thread and fork
// limits, a sanitizer's own allocator, a kernel that refuses an operation)
// ends with KORDAL_PLATFORM_SKIP() << "reason". Its message starts with a
// fixed marker, which the test command (scripts/skipped-tests.py) reads: every
// other skip, such as a missing program, tool or root, fails the test command.
#pragma once

#include <gtest/gtest.h>

#define KORDAL_PLATFORM_SKIP_MARKER "[platform] "
#define KORDAL_PLATFORM_SKIP() GTEST_SKIP() << KORDAL_PLATFORM_SKIP_MARKER

// A skip for what only the emulator forbids: a platform skip in a test
// program run under it (a cross build's, KORDAL_UNDER_EMULATOR), a plain skip,
// which fails the test command, anywhere else.
#ifdef KORDAL_UNDER_EMULATOR
#define KORDAL_EMULATOR_SKIP() KORDAL_PLATFORM_SKIP()
#else
#define KORDAL_EMULATOR_SKIP() GTEST_SKIP()
#endif
