#include "AAX_PlatformThreads.h"

#if defined(_WIN32)
    #ifndef WIN32_LEAN_AND_MEAN
        #define WIN32_LEAN_AND_MEAN
    #endif
    #ifndef NOMINMAX
        #define NOMINMAX
    #endif
    #include <windows.h>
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
#endif
} // namespace AAX::Platform
