/*
 * Windows side of LibraryThreads: start takes a module reference for each thread before creating
 * it, and run gives that reference back with FreeLibraryAndExitThread once the work and its task
 * are gone. One atomic counter holds the number of threads whose work has not ended; getNumRunning
 * reads it and waitForAll polls it.
 */
#include "LibraryThreads.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <system_error>
#include <thread>

namespace
{
struct Task
{
    std::function<void()> work;
    HMODULE library = nullptr;
};

std::atomic<int> runningThreads { 0 };

DWORD WINAPI run (void* argument)
{
    HMODULE library = nullptr;

    {
        // The task, including the work's captured state, is destroyed when this scope closes,
        // before the counter drops.
        const std::unique_ptr<Task> task (static_cast<Task*> (argument));
        library = task->library;

        try
        {
            task->work();
        }
        catch (...)
        {
        }
    }

    // The thread still runs library code after this point, but its own module reference keeps the
    // library loaded.
    runningThreads.fetch_sub (1);
    // Does not return: it releases the reference and ends the thread in one system call.
    FreeLibraryAndExitThread (library, 0);
}
} // namespace

void LibraryThreads::start (std::function<void()> work)
{
    auto task = std::make_unique<Task>();
    task->work = std::move (work);

    // The thread's own reference to the library, taken before the thread exists.
    if (! GetModuleHandleExW (GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR> (&runningThreads), &task->library))
        throw std::system_error ((int) GetLastError(), std::system_category(), "cannot hold the library");

    // The thread is counted before it exists, so waitForAll cannot miss a thread that has only
    // just been started.
    runningThreads.fetch_add (1);

    if (auto* thread = CreateThread (nullptr, 0, run, task.get(), 0, nullptr))
    {
        task.release();
        // The handle is closed at once; the thread is never joined, and completion is seen only
        // through the counter.
        CloseHandle (thread);
        return;
    }

    // When no thread could be made, the count and the reference taken for it are both undone
    // before throwing.
    runningThreads.fetch_sub (1);
    FreeLibrary (task->library);
    throw std::system_error (std::make_error_code (std::errc::resource_unavailable_try_again), "cannot start a thread");
}

int LibraryThreads::getNumRunning()
{
    return runningThreads.load();
}

bool LibraryThreads::waitForAll (int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

    // Polls every 5 ms; with a timeout of 0 it returns true only if nothing is running at the
    // first check.
    while (runningThreads.load() > 0)
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;

        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }

    return true;
}
