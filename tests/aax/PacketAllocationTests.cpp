// Counts the heap allocations of the packet path, which the host may drive from a real-time thread.

#include "TestObjects.h"

#include "AAX_CPacketDispatcher.h"
#include "AAX_VController.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// Plain atomics, no thread-local storage: where that is emulated (mingw-w64) its first use allocates.
std::atomic<bool> counting { false };
std::atomic<int> allocations { 0 };
} // namespace

namespace
{
void* allocate (std::size_t size) noexcept
{
    if (counting.load (std::memory_order_relaxed))
        ++allocations;

    return std::malloc (size == 0 ? 1 : size);
}

void* allocateOrThrow (std::size_t size)
{
    if (void* p = allocate (size))
        return p;

    throw std::bad_alloc();
}
} // namespace

// Every form, so that no allocation meets a deallocation of another family (the address sanitizer
// checks that).
void* operator new (std::size_t size)
{
    return allocateOrThrow (size);
}

void* operator new[] (std::size_t size)
{
    return allocateOrThrow (size);
}

void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate (size);
}

void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate (size);
}

// GCC pairs the inlined free with the new-expression that made the pointer, not with these.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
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

void operator delete (void* p, const std::nothrow_t&) noexcept
{
    std::free (p);
}

void operator delete[] (void* p, const std::nothrow_t&) noexcept
{
    std::free (p);
}
#pragma GCC diagnostic pop

TEST (PacketPath, MarkingAndPostingAllocateNothingAfterRegistration)
{
    RegistryEffectParameters effect;
    // An identifier too long for any short-string buffer, so that a look-up through a string copy would show.
    constexpr const char* id = "AnIdentifierOfThirtyCharacters";
    effect.add (id, 1.0f);

    // A controller without a host: every post fails, so each pass fills the packet and tries again.
    AAX_VController controller (nullptr);
    AAX_CPacketDispatcher dispatcher;
    dispatcher.SetController (&controller);
    dispatcher.SetEffectParameters (&effect);
    dispatcher.RegisterPacket (id, 3);
    dispatcher.RegisterPacket ("Other", 4);

    counting = true;

    for (int i = 0; i < 100; ++i)
    {
        dispatcher.MarkDirty (id);
        dispatcher.MarkDirty ("Unregistered, and also longer than a short string");
        EXPECT_EQ (dispatcher.PostDirtyPackets(), -20004);
    }

    counting = false;
    EXPECT_EQ (allocations.load(), 0);
}
