#include "UpdateCheck.h"

#include <chrono>
#include <thread>

namespace
{
constexpr bool startsWith (const char* text, const char* prefix)
{
    return *prefix == 0 || (*text == *prefix && startsWith (text + 1, prefix + 1));
}

// The maker's address comes from the build setting QUORVEL_MAKER_URL.
static_assert (startsWith (JucePlugin_ManufacturerWebsite, "https://"), "the update check must use HTTPS");

constexpr int requestTimeoutMs = 3000;
constexpr int maxRedirects = 5;
constexpr int newVersionStatus = 202;

// The framework gives the connection and a stalled response the request timeout each, and waits
// up to a second between polls: a request that has not ended by then never will in good order.
constexpr int unloadWaitMs = 2 * requestTimeoutMs + 1000;

std::atomic<int> runningWorkers { 0 };

void runWorker (UpdateWorkerRecord record)
{
    checkForUpdate (std::move (record));

    // The last thing a worker does with this library's data: the unload waits for it.
    runningWorkers.fetch_sub (1);
}
} // namespace

//==============================================================================
NewVersionFlag::NewVersionFlag()
    : flag (std::make_shared<std::atomic<bool>> (false))
{
}

bool NewVersionFlag::load() const noexcept
{
    return flag->load();
}

void NewVersionFlag::store (bool newValue) noexcept
{
    flag->store (newValue);
}

//==============================================================================
juce::String getUpdateCheckAddress()
{
    return juce::String (JucePlugin_ManufacturerWebsite) + "/quorvel_update.php?v=" + JucePlugin_VersionString;
}

void checkForUpdate (UpdateWorkerRecord record)
{
    const juce::URL url (getUpdateCheckAddress());

    juce::StringPairArray responseHeaders (true);
    int statusCode = 0;

    const auto stream = url.createInputStream (juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress)
                                                   .withExtraHeaders ({})
                                                   .withConnectionTimeoutMs (requestTimeoutMs)
                                                   .withNumRedirectsToFollow (maxRedirects)
                                                   .withResponseHeaders (&responseHeaders)
                                                   .withStatusCode (&statusCode));

    // Only the status carries the answer; the body is never read.
    if (stream != nullptr)
        record.answer.store (statusCode == newVersionStatus);
}

void startUpdateCheck (const NewVersionFlag& answer)
{
    runningWorkers.fetch_add (1);

    try
    {
        std::thread (runWorker, UpdateWorkerRecord { answer }).detach();
    }
    catch (...)
    {
        runningWorkers.fetch_sub (1);
        throw;
    }
}

int getNumRunningUpdateWorkers() noexcept
{
    return runningWorkers.load();
}

bool waitForUpdateWorkers (int timeoutMs)
{
    // Polls a plain counter rather than waiting on a condition variable: this also runs while the
    // library is being unloaded, when no synchronisation object can be relied on to still exist.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

    while (runningWorkers.load() > 0)
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;

        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }

    return true;
}

//==============================================================================
// A host may unload the plug-in soon after closing an editor whose worker is still waiting for
// the server. The unload waits for the workers, so that none runs on in code or data that is no
// longer mapped; the editor's close never waits.
#if defined(__ELF__)
// Runs before the library's C++ static destructors, among them the framework's network lock
// that a worker may still need.
__attribute__ ((destructor)) static void waitForUpdateWorkersBeforeUnload()
{
    waitForUpdateWorkers (unloadWaitMs);
}
#else
namespace
{
struct UpdateWorkersUnloadGuard
{
    ~UpdateWorkersUnloadGuard()
    {
        waitForUpdateWorkers (unloadWaitMs);
    }
};

UpdateWorkersUnloadGuard unloadGuard;
} // namespace
#endif
