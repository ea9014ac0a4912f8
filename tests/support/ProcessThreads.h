#pragma once

namespace quorvel_test
{
/** The number of threads this process has now, or -1 where it cannot be read. */
int countProcessThreads();

/** Waits until the process has at most `count` threads. A program that loads the plug-in's file
    cannot ask it about its update checks, and the network library frees what a check's thread kept
    both at the thread's end and at the process's exit: a test program that returns from main while
    a check's thread is still ending can see the two meet. Returns false on timeout.
*/
bool waitForProcessThreads (int count, int timeoutMs);
} // namespace quorvel_test
