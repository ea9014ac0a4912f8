/*
 * Counts threads as the entries of /proc/self/task, and polls that count every 5 ms until it
 * reaches the target or the deadline passes.
 */
#include "ProcessThreads.h"

#include <dirent.h>

#include <chrono>
#include <thread>

namespace quorvel_test
{
int countProcessThreads()
{
    auto* directory = ::opendir ("/proc/self/task");

    if (directory == nullptr)
        return -1;

    int count = 0;

    // Skipping . and .. leaves one entry per thread.
    while (const auto* entry = ::readdir (directory))
        if (entry->d_name[0] != '.')
            ++count;

    ::closedir (directory);
    return count;
}

bool waitForProcessThreads (int count, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

    for (;;)
    {
        const auto now = countProcessThreads();

        if (now >= 0 && now <= count)
            return true;

        // An unreadable count ends the wait at once as a failure.
        if (now < 0 || std::chrono::steady_clock::now() >= deadline)
            return false;

        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
}
} // namespace quorvel_test
