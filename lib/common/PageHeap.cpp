// The page CGIs' operator new and delete. A page's memory is mostly the
// nodes and strings of its INI models: hundreds of thousands of blocks of a
// few sizes, made once and freed at the exit. malloc gives each block a
// header and rounds it up (on x86-64 a list node of 48 bytes takes 64), and
// a fresh process pays a page fault for every 4 KB it touches first.
//
// Here blocks up to SMALL_MAX bytes come from one reserved region, in runs of
// one size each (sizes step by 8), with no header: a block is found free
// again through its run's size. Past its first half megabyte the region is
// marked for transparent huge pages where the kernel has them: a few 2 MB
// faults instead of thousands of 4 KB ones. Larger blocks, and every block
// once the region is full or could not be reserved, come from malloc. A
// block of n bytes is aligned to the largest power of two dividing n, up to
// 16: enough for any object of that size. Sanitizer builds keep their own
// allocator: this file then defines nothing.
#include "SanitizerBuild.h"

#ifndef KORDAL_SANITIZER_BUILD

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <sys/mman.h>
#include <sys/single_threaded.h>

namespace {

const size_t SMALL_MAX = 256;
const size_t STEP = 8;
const size_t CLASSES = SMALL_MAX / STEP + 1;  // class c holds blocks of c * STEP bytes
const size_t RUN = 16 << 10;
const size_t HUGE_PAGE = 2 << 20;
const size_t SMALL_START = 512 << 10;
#if UINTPTR_MAX > 0xffffffffu
const size_t RESERVE = size_t(1) << 30;
#else
const size_t RESERVE = size_t(128) << 20;  // address space is scarce on 32 bits
#endif

struct FreeBlock {
    FreeBlock* next;
};

struct Region {
    char* base = nullptr;  // null: not reserved yet; reinterpret_cast<char*>(1): could not be
    char* end = nullptr;
    char* nextRun = nullptr;
    char* bump[CLASSES] = {};
    char* bumpEnd[CLASSES] = {};
    FreeBlock* free[CLASSES] = {};
    unsigned char runClass[RESERVE / RUN] = {};
};

Region region;
std::atomic_flag busy = ATOMIC_FLAG_INIT;

// Only taken once the process has threads: a page CGI has none.
class Guard {
public:
    Guard() : locked_(!__libc_single_threaded)
    {
        if (locked_)
            while (busy.test_and_set(std::memory_order_acquire)) {
            }
    }
    ~Guard()
    {
        if (locked_) busy.clear(std::memory_order_release);
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    bool locked_;
};

bool Reserve()
{
    if (region.base) return region.end != nullptr;
    void* p =
        mmap(nullptr, RESERVE + HUGE_PAGE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) {
        region.base = reinterpret_cast<char*>(1);
        return false;
    }
    const uintptr_t aligned = (reinterpret_cast<uintptr_t>(p) + HUGE_PAGE - 1) & ~uintptr_t(HUGE_PAGE - 1);
    region.base = reinterpret_cast<char*>(aligned);
    region.end = region.base + RESERVE;
    // The first SMALL_START bytes stay in 4 KB pages, so that a page with
    // little data does not take a whole huge page; where there are no huge
    // pages, 4 KB pages serve throughout.
    region.nextRun = region.base + HUGE_PAGE - SMALL_START;
    madvise(region.base + HUGE_PAGE, RESERVE - HUGE_PAGE, MADV_HUGEPAGE);
    return true;
}

bool InRegion(const void* p)
{
    const char* c = static_cast<const char*>(p);
    return region.end && c >= region.base && c < region.end;
}

// The class of a block of n bytes (up to SMALL_MAX; 0 counts as 1).
inline size_t ClassOf(size_t n)
{
    return n == 0 ? 1 : (n + STEP - 1) / STEP;
}

// A free or fresh block of class c from the current run; null when the
// class has none left. The caller holds the lock where there is one.
inline void* TakeFromRun(size_t c)
{
    if (FreeBlock* b = region.free[c]) {
        region.free[c] = b->next;
        return b;
    }
    char* b = region.bump[c];
    if (static_cast<size_t>(region.bumpEnd[c] - b) < c * STEP) return nullptr;
    region.bump[c] = b + c * STEP;
    return b;
}

// A block of class c, a new run started when needed; null when the region
// has no room.
void* TakeSmall(size_t c)
{
    Guard guard;
    if (void* b = TakeFromRun(c)) return b;
    if (!Reserve() || static_cast<size_t>(region.end - region.nextRun) < RUN) return nullptr;
    region.runClass[(region.nextRun - region.base) / RUN] = static_cast<unsigned char>(c);
    region.bump[c] = region.nextRun;
    region.bumpEnd[c] = region.nextRun + RUN;
    region.nextRun += RUN;
    return TakeFromRun(c);
}

void GiveSmall(void* p)
{
    Guard guard;
    const size_t c = region.runClass[(static_cast<char*>(p) - region.base) / RUN];
    FreeBlock* b = static_cast<FreeBlock*>(p);
    b->next = region.free[c];
    region.free[c] = b;
}

// After an allocation failed: runs the new handler, if any; false when there
// is none or it gave up, so that the allocation fails.
bool TryNewHandler() noexcept
{
    std::new_handler handler = std::get_new_handler();
    if (!handler) return false;
    try {
        handler();
    } catch (...) {
        return false;
    }
    return true;
}

// A block from a new run or malloc, under the lock where there is one; the
// new handler while that fails.
__attribute__((noinline)) void* AllocateRest(size_t n) noexcept
{
    do {
        void* p = nullptr;
        if (n <= SMALL_MAX) p = TakeSmall(ClassOf(n));
        if (!p) p = std::malloc(n == 0 ? 1 : n);
        if (p) return p;
    } while (TryNewHandler());
    return nullptr;
}

// The usual block, in a process without threads, straight from its run;
// the rest out of line.
inline void* Allocate(size_t n) noexcept
{
    if (n - 1 < SMALL_MAX && __libc_single_threaded)
        if (void* p = TakeFromRun(ClassOf(n))) return p;
    return AllocateRest(n);
}

void Release(void* p) noexcept
{
    if (!p) return;
    if (InRegion(p))
        GiveSmall(p);
    else
        std::free(p);
}

void* AllocateAligned(size_t n, std::align_val_t al) noexcept
{
    size_t align = static_cast<size_t>(al);
    if (align < sizeof(void*)) align = sizeof(void*);
    do {
        void* p = nullptr;
        if (posix_memalign(&p, align, n == 0 ? 1 : n) == 0) return p;
    } while (TryNewHandler());
    return nullptr;
}

}  // namespace

void* operator new(size_t n)
{
    if (void* p = Allocate(n)) return p;
    throw std::bad_alloc();
}

void* operator new[](size_t n)
{
    if (void* p = Allocate(n)) return p;
    throw std::bad_alloc();
}

void* operator new(size_t n, const std::nothrow_t&) noexcept
{
    return Allocate(n);
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept
{
    return Allocate(n);
}
void operator delete(void* p) noexcept
{
    Release(p);
}
void operator delete[](void* p) noexcept
{
    Release(p);
}
void operator delete(void* p, size_t) noexcept
{
    Release(p);
}
void operator delete[](void* p, size_t) noexcept
{
    Release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    Release(p);
}

void* operator new(size_t n, std::align_val_t al)
{
    if (void* p = AllocateAligned(n, al)) return p;
    throw std::bad_alloc();
}

void* operator new[](size_t n, std::align_val_t al)
{
    if (void* p = AllocateAligned(n, al)) return p;
    throw std::bad_alloc();
}

void* operator new(size_t n, std::align_val_t al, const std::nothrow_t&) noexcept
{
    return AllocateAligned(n, al);
}
void* operator new[](size_t n, std::align_val_t al, const std::nothrow_t&) noexcept
{
    return AllocateAligned(n, al);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(p);
}

#endif
