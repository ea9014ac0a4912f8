#pragma once

namespace quorvel_test
{
/** The number of threads this process has now, or -1 where it cannot be read. */
int countProcessThreads();

/** Waits until the process has at most `count` threads. An update check's worker lowers its
    counter before the thread itself has ended, and the network library frees what the thread kept
    both at the thread's end and at the process's exit: a test program that returns from main while
    a worker is still ending can see the two meet. Returns false on timeout.
*/
bool waitForProcessThreads (int count, int timeoutMs);
} // namespace quorvel_test
