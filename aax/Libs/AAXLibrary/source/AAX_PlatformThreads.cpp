#include "AAX_PlatformThreads.h"

#if defined(_WIN32)
    #ifndef WIN32_LEAN_AND_MEAN
        #define WIN32_LEAN_AND_MEAN
    #endif
    #ifndef NOMINMAX
        #define NOMINMAX
    #endif
    #include <windows.h>

    #include <atomic>
#else
    #include <atomic>
    #include <mutex>
    #include <new>
#endif

namespace AAX::Platform
{
#if defined(_WIN32)
void* NewMutex() noexcept
{
    return ::CreateMutexA (nullptr, FALSE, nullptr);
}

void LockMutex (void* mutex) noexcept
{
    ::WaitForSingleObject (static_cast<HANDLE> (mutex), INFINITE);
}

void UnlockMutex (void* mutex) noexcept
{
    ::ReleaseMutex (static_cast<HANDLE> (mutex));
}

void FreeMutex (void* mutex) noexcept
{
    ::CloseHandle (static_cast<HANDLE> (mutex));
}

uint32_t CurrentThreadId() noexcept
{
    return static_cast<uint32_t> (::GetCurrentThreadId());
}

namespace
{
// A slot of the system's thread storage for the token: the system recycles thread ids, but a new
// thread's slot is always empty. Not the compiler's thread_local, which mingw-w64 emulates with
// allocations and thread-exit hooks of the runtime linked into this DLL.
struct TokenSlot
{
    TokenSlot() noexcept
        : index (::TlsAlloc())
    {
    }

    ~TokenSlot()
    {
        if (index != TLS_OUT_OF_INDEXES)
            ::TlsFree (index);
    }

    const DWORD index;
};
} // namespace

uint64_t CurrentThreadToken() noexcept
{
    static TokenSlot slot;
    static std::atomic<uint64_t> lastToken { 0 };

    // Without a slot the id is the best there is.
    if (slot.index == TLS_OUT_OF_INDEXES)
        return (uint64_t (1) << 63) | ::GetCurrentThreadId();

    auto token = static_cast<uint64_t> (reinterpret_cast<uintptr_t> (::TlsGetValue (slot.index)));

    if (token == 0)
    {
        token = ++lastToken;
        ::TlsSetValue (slot.index, reinterpret_cast<void*> (static_cast<uintptr_t> (token)));
    }

    return token;
}
#else
void* NewMutex() noexcept
{
    return new (std::nothrow) std::mutex;
}

void LockMutex (void* mutex) noexcept
{
    static_cast<std::mutex*> (mutex)->lock();
}

void UnlockMutex (void* mutex) noexcept
{
    static_cast<std::mutex*> (mutex)->unlock();
}

void FreeMutex (void* mutex) noexcept
{
    delete static_cast<std::mutex*> (mutex);
}

uint32_t CurrentThreadId() noexcept
{
    static std::atomic<uint32_t> lastId { 0 };

    thread_local const uint32_t id = []
    {
        uint32_t next = 0;

        // After 2 to the power 32 threads the ids go round; 0 stays free for "nobody".
        while (next == 0)
            next = ++lastId;

        return next;
    }();

    return id;
}

uint64_t CurrentThreadToken() noexcept
{
    static std::atomic<uint64_t> lastToken { 0 };
    thread_local uint64_t token = 0;

    if (token == 0)
        token = ++lastToken;

    return token;
}
#endif
} // namespace AAX::Platform
