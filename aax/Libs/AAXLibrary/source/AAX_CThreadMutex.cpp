/*
 * Wraps a platform mutex and records its holder's thread id. A second Lock by the holder returns
 * false rather than deadlocking, and an Unlock by any other thread does nothing.
 */
#include "AAX_CPacketDispatcher.h"

#include "AAX_PlatformThreads.h"

namespace
{
constexpr uint32_t nobody = 0;
}

AAX_CThreadMutex::AAX_CThreadMutex()
    : mOwnerThread (nobody)
    , mHandle (AAX::Platform::NewMutex())
{
}

AAX_CThreadMutex::~AAX_CThreadMutex()
{
    if (mHandle != nullptr)
        AAX::Platform::FreeMutex (mHandle);
}

bool AAX_CThreadMutex::Lock()
{
    if (mHandle == nullptr)
        return false;

    const uint32_t self = AAX::Platform::CurrentThreadId();

    // Only this thread can have written its own id here, and only while holding the mutex.
    if (mOwnerThread.load() == self)
        return false;

    AAX::Platform::LockMutex (mHandle);
    mOwnerThread.store (self);
    return true;
}

void AAX_CThreadMutex::Unlock()
{
    if (mHandle == nullptr || mOwnerThread.load() != AAX::Platform::CurrentThreadId())
        return;

    // Clearing the owner before unlocking keeps this store from overwriting the id of the next
    // thread to lock.
    mOwnerThread.store (nobody);
    AAX::Platform::UnlockMutex (mHandle);
}
