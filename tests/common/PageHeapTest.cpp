// The page CGIs' operator new and delete: blocks without headers, aligned
// for their size, reused once freed, safe from several threads; large and
// over-aligned blocks from malloc.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <list>
#include <map>
#include <new>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "PlatformSkip.h"
#include "SanitizerBuild.h"

namespace {

#ifdef KORDAL_SANITIZER_BUILD
// In sanitizer builds each heap test except CarriesAModel is skipped with this reason; otherwise
// the macro expands to nothing.
#define SKIP_IN_SANITIZER_BUILD() KORDAL_PLATFORM_SKIP() << "sanitizer builds keep the sanitizer's own operator new"
#else
#define SKIP_IN_SANITIZER_BUILD()
#endif

// The alignment that plain operator new promises, and the cap on what NeededAlignment asks for.
const uintptr_t NEW_ALIGNMENT = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

// The alignment an object of n bytes may need: the largest power of two
// dividing n, up to the default new alignment (none for 0 bytes).
uintptr_t NeededAlignment(size_t n)
{
    if (n == 0) return 1;
    // Doubling stops at the first power of two that does not divide n: with a cap of 16, n = 24
    // passes 2, 4 and 8, then 24 % 16 = 8 stops it at 8, while n = 48 reaches the cap.
    uintptr_t a = 1;
    while (a < NEW_ALIGNMENT && n % (a * 2) == 0) a *= 2;
    return a;
}

// Byte i gets seed*31 + i, truncated to a byte, so blocks with different seeds hold different
// patterns that Holds can tell apart.
void Fill(void* p, size_t n, unsigned seed)
{
    unsigned char* c = static_cast<unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) c[i] = static_cast<unsigned char>(seed * 31 + i);
}

bool Holds(const void* p, size_t n, unsigned seed)
{
    const unsigned char* c = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i)
        if (c[i] != static_cast<unsigned char>(seed * 31 + i)) return false;
    return true;
}

TEST(PageHeap, SmallBlocksHaveNoHeader)
{
    SKIP_IN_SANITIZER_BUILD();
    // A fresh run of one size hands out blocks side by side.
    const size_t SIZE = 200;
    std::vector<char*> blocks;
    for (int i = 0; i < 40; ++i) blocks.push_back(static_cast<char*>(::operator new(SIZE)));
    int adjacent = 0;
    // Neighbours exactly SIZE bytes apart leave no room for a header. Requiring 30 of the 39 pairs
    // allows for a few breaks in the run.
    for (size_t i = 1; i < blocks.size(); ++i) adjacent += blocks[i] - blocks[i - 1] == static_cast<ptrdiff_t>(SIZE);
    EXPECT_GE(adjacent, 30);
    for (char* b : blocks) ::operator delete(b);
}

TEST(PageHeap, EverySizeIsAlignedAndKeepsItsBytes)
{
    SKIP_IN_SANITIZER_BUILD();
    struct Block {
        void* p;
        size_t n;
    };
    std::vector<Block> blocks;
    unsigned seed = 0;
    for (int round = 0; round < 20; ++round)
        for (size_t n = 0; n <= 600; ++n) {
            void* p = ::operator new(n);
            ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % NeededAlignment(n), 0u) << n;
            // A fresh seed for each block means any overlap between live blocks shows up as a
            // mismatch in the check below.
            Fill(p, n, seed++);
            blocks.push_back({p, n});
        }
    seed = 0;
    for (const Block& b : blocks) EXPECT_TRUE(Holds(b.p, b.n, seed++)) << b.n;
    // Half the blocks go back through sized delete and half through plain delete, so both forms
    // must accept any size, 0 included.
    for (size_t i = 0; i < blocks.size(); i += 2) ::operator delete(blocks[i].p, blocks[i].n);
    for (size_t i = 1; i < blocks.size(); i += 2) ::operator delete(blocks[i].p);
}

TEST(PageHeap, FreedBlocksAreReused)
{
    SKIP_IN_SANITIZER_BUILD();
    std::set<void*> seen;
    // A thousand rounds of 100 blocks reach at most 100 addresses only if each round reuses the
    // blocks freed by the one before.
    for (int round = 0; round < 1000; ++round) {
        std::vector<void*> blocks;
        for (int i = 0; i < 100; ++i) blocks.push_back(::operator new(48));
        seen.insert(blocks.begin(), blocks.end());
        for (void* b : blocks) ::operator delete(b);
    }
    EXPECT_LE(seen.size(), 100u);  // not 100,000: memory does not grow
}

TEST(PageHeap, LargeAndOverAlignedBlocks)
{
    SKIP_IN_SANITIZER_BUILD();
    for (size_t n : {257u, 4096u, 1u << 20}) {
        void* p = ::operator new(n);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % NEW_ALIGNMENT, 0u) << n;
        Fill(p, n, 7);
        EXPECT_TRUE(Holds(p, n, 7));
        ::operator delete(p);
    }
    for (size_t align : {32u, 64u, 4096u}) {
        void* p = ::operator new(24, std::align_val_t(align));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % align, 0u) << align;
        ::operator delete(p, std::align_val_t(align));
    }
    // new[] of an alignas(64) type goes through the aligned array overload rather than the plain
    // one.
    struct alignas(64) Wide {
        char bytes[64];
    };
    Wide* w = new Wide[3];
    EXPECT_EQ(reinterpret_cast<uintptr_t>(w) % 64, 0u);
    delete[] w;
}

TEST(PageHeap, ExhaustedMemoryThrowsOrGivesNull)
{
    SKIP_IN_SANITIZER_BUILD();
    // volatile hides the size from the compiler, so it cannot treat the call as a known constant.
    volatile size_t unknown = std::numeric_limits<size_t>::max() - 4096;  // more than any malloc gives
    const size_t TOO_MUCH = unknown;
    void* p = nullptr;
    EXPECT_THROW(p = ::operator new(TOO_MUCH), std::bad_alloc);
    // The throw happens before the assignment, so p must still be null.
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(::operator new(TOO_MUCH, std::nothrow), nullptr);
    EXPECT_EQ(::operator new[](TOO_MUCH, std::nothrow), nullptr);

    // A new handler is asked until it gives up by taking itself away.
    static int calls;
    calls = 0;
    // A handler that returns makes operator new try again. Removing itself on the third call lets
    // the next failure throw, so it is called exactly 3 times.
    std::set_new_handler([] {
        if (++calls == 3) std::set_new_handler(nullptr);
    });
    EXPECT_THROW(p = ::operator new(TOO_MUCH), std::bad_alloc);
    EXPECT_EQ(calls, 3);
    // A handler that throws must not escape the nothrow aligned form, which has to return null
    // instead.
    std::set_new_handler([] { throw std::bad_alloc(); });
    EXPECT_EQ(::operator new(TOO_MUCH, std::align_val_t(64), std::nothrow), nullptr);
    // Clearing the handler keeps it from reaching later tests.
    std::set_new_handler(nullptr);
}

TEST(PageHeap, ThreadsShareItSafely)
{
    SKIP_IN_SANITIZER_BUILD();
#ifdef KORDAL_UNDER_EMULATOR
    KORDAL_PLATFORM_SKIP()
        << "qemu-arm's user-mode emulation crashes on starting a thread here (even a bare std::thread)";
#endif
    auto work = [](unsigned id, bool* ok) {
        std::vector<std::pair<void*, size_t>> blocks;
        for (unsigned i = 0; i < 20000; ++i) {
            // Sizes run from 8 to 307 and shift with the thread's id, so the threads interleave
            // different sizes.
            const size_t n = 8 + (i * 7 + id) % 300;
            void* p = ::operator new(n);
            Fill(p, n, id + i);
            blocks.push_back({p, n});
            if (i % 3 == 0) {
                // The middle block's seed is id plus its index, and its index is found from its
                // address in the vector. A failed check means another thread wrote into a live
                // block.
                const auto& b = blocks[blocks.size() / 2];
                *ok = *ok && Holds(b.first, b.second, id + static_cast<unsigned>(&b - blocks.data()));
            }
        }
        for (size_t i = 0; i < blocks.size(); ++i) {
            *ok = *ok && Holds(blocks[i].first, blocks[i].second, id + static_cast<unsigned>(i));
            ::operator delete(blocks[i].first);
        }
    };
    bool ok[4] = {true, true, true, true};
    std::vector<std::thread> threads;
    // Ids spaced 1000003 apart give each thread its own patterns. Each thread writes only its own
    // flag.
    for (unsigned t = 0; t < 4; ++t) threads.emplace_back(work, t * 1000003u, &ok[t]);
    for (std::thread& t : threads) t.join();
    for (bool b : ok) EXPECT_TRUE(b);
}

TEST(PageHeap, CarriesAModel)
{
    // This test also runs in sanitizer builds. With 2000 sections of 10 keys each, the lookup for
    // s = 1999 and k = 9 must find the value ending in 17991.
    std::map<std::string, std::map<std::string, std::list<std::string>>> model;
    for (int s = 0; s < 2000; ++s)
        for (int k = 0; k < 10; ++k)
            model["[Options USO" + std::to_string(s) + " Channel1]"]["key" + std::to_string(k)].push_back(
                "a value long enough to need its own block " + std::to_string(s * k));
    EXPECT_EQ(model.size(), 2000u);
    EXPECT_EQ(model["[Options USO1999 Channel1]"]["key9"].front(), "a value long enough to need its own block 17991");
    model.clear();
}

}  // namespace
