#pragma once

#include <cstdint>

/** The little that the library needs from the platform's threads: an unnamed mutex that nobody
    owns when it is made, thread ids and thread tokens. The kernel's on Windows, the standard
    library's elsewhere.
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
/** The calling thread's token; never 0. Unlike an id, no later thread gets the token of a thread
    that ended, so what was kept for a thread cannot be mistaken for another's.
*/
uint64_t CurrentThreadToken() noexcept;
} // namespace AAX::Platform
