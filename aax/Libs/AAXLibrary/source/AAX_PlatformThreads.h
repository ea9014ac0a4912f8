#pragma once

#include <cstdint>

/** The little that the library needs from the platform's threads: an unnamed mutex that nobody
    owns when it is made, and thread ids. The kernel's on Windows, the standard library's elsewhere.
*/
namespace AAX::Platform
{
/** A new mutex, or null when none can be made. */
void* NewMutex() noexcept;
/** Waits, without time-out, until the calling thread owns the mutex. */
void LockMutex (void* mutex) noexcept;
/** Called only by the thread that owns the mutex. */
void UnlockMutex (void* mutex) noexcept;
void FreeMutex (void* mutex) noexcept;
/** The calling thread's id; never 0. */
uint32_t CurrentThreadId() noexcept;
} // namespace AAX::Platform
