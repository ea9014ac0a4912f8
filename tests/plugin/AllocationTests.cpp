// Counts the heap allocations made on the calling thread, to show that the audio path makes none.

#include "PluginTestUtilities.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// Checked before the thread's own flag, so that threads that do not count never touch
// thread-local storage here: where that storage is emulated (mingw-w64), its first use on a
// thread allocates, which would come straight back into these functions.
std::atomic<bool> anyThreadCounting { false };
thread_local bool counting = false;
thread_local int allocations = 0;

void count()
{
    if (anyThreadCounting.load (std::memory_order_relaxed) && counting)
        ++allocations;
}

void* allocate (std::size_t size)
{
    count();

    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}
} // namespace

// The framework's buffers allocate with malloc itself; the link routes those calls here.
extern "C" void* __real_malloc (std::size_t);
extern "C" void* __real_calloc (std::size_t, std::size_t);
extern "C" void* __real_realloc (void*, std::size_t);

extern "C" void* __wrap_malloc (std::size_t size)
{
    count();
    return __real_malloc (size);
}

extern "C" void* __wrap_calloc (std::size_t n, std::size_t size)
{
    count();
    return __real_calloc (n, size);
}

extern "C" void* __wrap_realloc (void* p, std::size_t size)
{
    count();
    return __real_realloc (p, size);
}

void* operator new (std::size_t size)
{
    return allocate (size);
}

void* operator new[] (std::size_t size)
{
    return allocate (size);
}

void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    count();
    return std::malloc (size == 0 ? 1 : size);
}

void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    count();
    return std::malloc (size == 0 ? 1 : size);
}

void operator delete (void* p, const std::nothrow_t&) noexcept
{
    std::free (p);
}

void operator delete[] (void* p, const std::nothrow_t&) noexcept
{
    std::free (p);
}

void operator delete (void* p) noexcept
{
    std::free (p);
}

void operator delete[] (void* p) noexcept
{
    std::free (p);
}

void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}

void operator delete[] (void* p, std::size_t) noexcept
{
    std::free (p);
}

TEST (Processor, BlocksUpToThePreparedSizeAllocateNothing)
{
    QuorvelAudioProcessor processor;
    quorvel_test::prepare (processor, 48000.0, 512);

    auto wide = quorvel_test::makeSignal (2, 4096, 48000.0);
    juce::AudioBuffer<float> narrow;
    narrow.makeCopyOf (wide);
    juce::MidiBuffer midi;

    // The first sample at a new rate allocates the engine's windows.
    juce::AudioBuffer<float> first (narrow.getArrayOfWritePointers(), 2, 0, 1);
    processor.processBlock (first, midi);

    // This thread's storage is in place before the allocation functions look at it.
    allocations = 0;
    counting = true;
    anyThreadCounting = true;
    for (const int blockSize : { 512, 1, 7, 300 })
    {
        juce::AudioBuffer<float> block (narrow.getArrayOfWritePointers(), 2, 1, blockSize);
        processor.processBlock (block, midi);
        juce::AudioBuffer<double> wideBlock (wide.getArrayOfWritePointers(), 2, 1, blockSize);
        processor.processBlock (wideBlock, midi);
    }
    anyThreadCounting = false;
    counting = false;

    EXPECT_EQ (allocations, 0);
}
