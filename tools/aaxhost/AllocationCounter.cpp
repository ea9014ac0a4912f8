#include "AllocationCounter.h"

#include <atomic>
#include <cstddef>

#if defined(__linux__) && QUORVEL_COUNT_ALLOCATIONS

namespace
{
thread_local bool counting = false;
std::atomic<long> allocations { 0 };

void noteAllocation()
{
    if (counting)
        allocations.fetch_add (1, std::memory_order_relaxed);
}
} // namespace

// The C library's own allocator under its internal names; the process's operator new and the
// plug-in's calls of malloc all come through these.
extern "C"
{
    void* __libc_malloc (std::size_t size);
    void* __libc_calloc (std::size_t count, std::size_t size);
    void* __libc_realloc (void* block, std::size_t size);
    void* __libc_memalign (std::size_t alignment, std::size_t size);

    void* malloc (std::size_t size)
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* block, std::size_t size)
    {
        noteAllocation();
        return __libc_realloc (block, size);
    }

    void* memalign (std::size_t alignment, std::size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }
}

bool AllocationCounter::available()
{
    return true;
}

void AllocationCounter::start()
{
    allocations = 0;
    counting = true;
}

long AllocationCounter::stop()
{
    counting = false;
    return allocations.load();
}

#else

bool AllocationCounter::available()
{
    return false;
}

void AllocationCounter::start()
{
}

long AllocationCounter::stop()
{
    return 0;
}

#endif
