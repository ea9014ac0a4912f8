#pragma once

#include <functional>

/** Threads that run this library's code on their own, and that an unload of the library must not
    overtake: a host may unload the plug-in right after it closed an editor whose update check
    still runs, and a check can outlast any wait (the network library waits for a hanging name
    lookup even when its request is cancelled).

    A thread has not left the library when its function returns. On Linux it still runs the end of
    its function in our code, then the C library's own ending, which calls any thread-local
    destructors of ours. On Windows the compiler's runtime is linked into the library, so every step
    of a thread's start and end up to the system's own exit call is our code too. So each thread
    holds a reference to the library, taken before the thread exists, and a host's unload leaves a
    held library loaded; the thread gives the reference back from code that never returns into
    the library:
    - on Windows with FreeLibraryAndExitThread;
    - on Linux from a thread-local destructor, which the C library runs after the thread's function,
      keeping the library mapped until that destructor has returned. An unheld library then goes at
      the next unload of any library. The threads stay joinable: the unload joins those that have
      ended, as the next start does.
*/
namespace LibraryThreads
{
/** Starts a thread that runs work and ends; an exception that escapes work ends only the work.
    Throws std::system_error when no thread can be started.
*/
void start (std::function<void()> work);

/** The threads started that are still running: on Linux, that have not ended; on Windows, whose
    work has not ended.
*/
int getNumRunning();

/** Waits until no thread started is still running, for at most timeoutMs; returns true when none
    is. The threads must not start others.
*/
bool waitForAll (int timeoutMs);
} // namespace LibraryThreads
