#include "LibraryThreads.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <pthread.h>

#include <ctime>
#include <memory>
#include <mutex>
#include <system_error>

// This library's handle for the C++ runtime's destructor registrations.
extern "C" void* __dso_handle;

namespace
{
/** A thread that has been started and not joined yet. Kept in a plain list, since the unload's
    wait may run at the process's exit, after the library's static objects have been destroyed:
    the list and its lock have nothing to destroy.
*/
struct StartedThread
{
    pthread_t thread;
    StartedThread* next;
};

std::mutex startedThreadsLock;
StartedThread* startedThreads = nullptr;

/** A reference to this library, which keeps a host's unload from unmapping it (null in a program,
    which is never unloaded).
*/
void* holdLibrary()
{
    Dl_info info {};

    if (dladdr (&startedThreads, &info) == 0 || info.dli_fname == nullptr)
        return nullptr;

    return dlopen (info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
}

/** Gives a thread's reference to the library back as the thread ends (see LibraryThreads.h). It
    is registered as the compiler registers the destructor of a thread-local object of this
    library, so the C library does not unmap the library before it has run: the release cannot
    unmap the code that makes it, and nothing of the library runs on the thread after it. (No
    thread-local object itself: the leak checker of the sanitizer builds misreads a library's
    thread-local storage once the library has gone.)
*/
void releaseLibrary (void* library)
{
    if (library != nullptr)
        dlclose (library);
}

struct Task
{
    std::function<void()> work;
    void* library;
};

void* run (void* argument)
{
    const std::unique_ptr<Task> task (static_cast<Task*> (argument));
    abi::__cxa_thread_atexit (releaseLibrary, task->library, &__dso_handle);

    try
    {
        task->work();
    }
    catch (...)
    {
    }

    return nullptr;
}

/** Joins the threads in the list for which joined returns true, and forgets them. Call it with the
    lock held.
*/
template <typename Join>
void joinThreads (Join&& joined)
{
    for (auto** link = &startedThreads; *link != nullptr;)
    {
        auto* started = *link;

        if (joined (started->thread))
        {
            *link = started->next;
            delete started;
        }
        else
        {
            link = &started->next;
        }
    }
}

void joinEndedThreads()
{
    joinThreads ([] (pthread_t thread)
                 { return pthread_tryjoin_np (thread, nullptr) == 0; });
}
} // namespace

void LibraryThreads::start (std::function<void()> work)
{
    auto task = std::make_unique<Task>();
    task->work = std::move (work);
    auto started = std::make_unique<StartedThread>();

    const std::lock_guard<std::mutex> lock (startedThreadsLock);
    joinEndedThreads();

    // Held from before the thread exists.
    task->library = holdLibrary();

    if (const auto error = pthread_create (&started->thread, nullptr, run, task.get()); error != 0)
    {
        if (task->library != nullptr)
            dlclose (task->library);

        throw std::system_error (error, std::generic_category(), "cannot start a thread");
    }

    task.release();
    started->next = startedThreads;
    startedThreads = started.release();
}

int LibraryThreads::getNumRunning()
{
    const std::lock_guard<std::mutex> lock (startedThreadsLock);
    joinEndedThreads();

    int count = 0;

    for (auto* started = startedThreads; started != nullptr; started = started->next)
        ++count;

    return count;
}

bool LibraryThreads::waitForAll (int timeoutMs)
{
    // The thread library's timed join counts in the wall clock.
    timespec deadline {};
    clock_gettime (CLOCK_REALTIME, &deadline);
    deadline.tv_sec += timeoutMs / 1000;
    deadline.tv_nsec += (long) (timeoutMs % 1000) * 1000000L;

    if (deadline.tv_nsec >= 1000000000L)
    {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }

    const std::lock_guard<std::mutex> lock (startedThreadsLock);

    joinThreads ([&deadline] (pthread_t thread)
                 { return pthread_timedjoin_np (thread, nullptr, &deadline) == 0; });

    return startedThreads == nullptr;
}
