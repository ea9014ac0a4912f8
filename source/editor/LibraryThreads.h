#pragma once

#include <functional>

/** Threads that run this library's code on their own, and that an unload of the library must not
    overtake: a host may unload the plug-in right after it closed an editor whose update check
    still runs.

    A thread has not left the library when its function returns. On Linux it still runs the end of
    its function in our code, then the thread library's own ending, which calls any thread-local
    destructors of ours; only the thread's end is certain. On Windows the compiler's runtime is
    linked into the library, so every step of a thread's start and end up to the system's own exit
    call is our code too. Hence:
    - on Linux a thread stays joinable; the unload joins it, which returns once it has ended, and a
      thread that has ended is joined when the next one starts;
    - on Windows a thread holds a reference to the library from before it starts and gives it back
      with FreeLibraryAndExitThread, which never returns into the library: while a thread runs, the
      library stays loaded. An unload could not wait for a thread's end there: every ending thread
      needs the loader lock that the unload holds.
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
