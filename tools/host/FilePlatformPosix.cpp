#include "FilePlatform.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

// The signal handler may only use what is safe in a signal handler: the path is prepared
// beforehand, and the handler unlinks it and ends the process by the signal's default action.
namespace FilePlatform
{
namespace
{
constexpr int interruptions[] = { SIGINT, SIGTERM, SIGHUP };

char guardedPath[4096];
volatile sig_atomic_t guarding = 0;

extern "C" void onInterruption (int signalNumber)
{
    if (guarding != 0)
        ::unlink (guardedPath);

    struct sigaction defaultAction
    {
    };
    defaultAction.sa_handler = SIG_DFL;
    ::sigemptyset (&defaultAction.sa_mask);
    ::sigaction (signalNumber, &defaultAction, nullptr);
    ::raise (signalNumber); // delivered once this handler returns
}

sigset_t interruptionSet()
{
    sigset_t set;
    ::sigemptyset (&set);

    for (const auto signalNumber : interruptions)
        ::sigaddset (&set, signalNumber);

    return set;
}

void installHandlers()
{
    static bool installed = false;

    if (installed)
        return;

    installed = true;

    for (const auto signalNumber : interruptions)
    {
        struct sigaction previous
        {
        };

        // A signal that whoever started the host ignores (nohup, a background job) stays ignored.
        if (::sigaction (signalNumber, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;

        struct sigaction action
        {
        };
        action.sa_handler = onInterruption;
        action.sa_mask = interruptionSet();
        ::sigaction (signalNumber, &action, nullptr);
    }
}
} // namespace

bool sameFile (const juce::File& a, const juce::File& b)
{
    struct stat first
    {
    }, second {};

    return ::stat (a.getFullPathName().toRawUTF8(), &first) == 0 && ::stat (b.getFullPathName().toRawUTF8(), &second) == 0 && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool guardTemporary (const juce::File& file)
{
    const auto path = file.getFullPathName().toStdString();

    if (path.size() >= sizeof (guardedPath))
        return false;

    installHandlers();
    ScopedHold hold;
    std::memcpy (guardedPath, path.c_str(), path.size() + 1);
    std::atomic_thread_fence (std::memory_order_seq_cst); // the whole path before the flag, for a handler on another thread
    guarding = 1;
    return true;
}

void forgetTemporary()
{
    ScopedHold hold;
    guarding = 0;
}

bool interruptionRequested()
{
    return false;
}

// Holds nest (a commit forgets its file within its own hold): only the outermost lets go.
static thread_local int holdDepth = 0;

ScopedHold::ScopedHold()
{
    if (holdDepth++ == 0)
    {
        const auto set = interruptionSet();
        ::pthread_sigmask (SIG_BLOCK, &set, nullptr);
    }
}

ScopedHold::~ScopedHold()
{
    if (--holdDepth == 0)
    {
        const auto set = interruptionSet();
        ::pthread_sigmask (SIG_UNBLOCK, &set, nullptr);
    }
}
} // namespace FilePlatform
