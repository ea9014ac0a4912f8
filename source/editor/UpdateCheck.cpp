#include "UpdateCheck.h"

#include "LibraryThreads.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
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

// The whole check, every redirect included, whatever the server does; a slow server's answer
// still fits. A request that runs over is cancelled, which the framework notices within about a
// second, its connection timeouts being whole seconds that the time left also bounds.
constexpr int checkTimeLimitMs = 4000;

// How long the library's end waits for the checks' threads to end. An unload finds them ended,
// since a running check holds the library; the process's exit does not wait for that.
constexpr int unloadWaitMs = 7000;
static_assert (checkTimeLimitMs + 2000 <= unloadWaitMs, "the wait must outlast every check");

/** Cancels the check's request in progress once the check's time is up, from a thread of its own
    that lives as long as the check.
*/
class CheckDeadline
{
public:
    explicit CheckDeadline (int limitMs)
        : deadline (Clock::now() + std::chrono::milliseconds (limitMs))
        , watchdog ([this]
                    { cancelWhenTimeIsUp(); })
    {
    }

    ~CheckDeadline()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            checkEnded = true;
        }

        wakeUp.notify_one();
        watchdog.join();
    }

    int getRemainingMs() const
    {
        return (int) std::chrono::duration_cast<std::chrono::milliseconds> (deadline - Clock::now()).count();
    }

    /** Makes request the one to cancel; false once the time is up. */
    bool watch (juce::WebInputStream& request)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        watched = timeIsUp ? nullptr : &request;
        return watched != nullptr;
    }

    /** Call before the watched request is destroyed; waits while it is being cancelled. */
    void stopWatching()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        watched = nullptr;
    }

private:
    using Clock = std::chrono::steady_clock;

    void cancelWhenTimeIsUp()
    {
        std::unique_lock<std::mutex> lock (mutex);

        if (wakeUp.wait_until (lock, deadline, [this]
                               { return checkEnded; }))
            return;

        timeIsUp = true;

        if (watched != nullptr)
            watched->cancel();
    }

    const Clock::time_point deadline;
    std::mutex mutex;
    std::condition_variable wakeUp;
    juce::WebInputStream* watched = nullptr;
    bool checkEnded = false, timeIsUp = false;
    std::thread watchdog;
};

/** One exchange with a server: its status and where a redirection leads. */
struct Response
{
    bool received = false;
    int status = 0;
    juce::String location;
};

Response ask (const juce::String& address, CheckDeadline& deadline)
{
    // Redirections are followed by the check itself, which decides where they may lead.
    juce::WebInputStream stream (juce::URL (address), false);
    stream.withExtraHeaders ({})
        .withConnectionTimeout (juce::jlimit (1, requestTimeoutMs, deadline.getRemainingMs()))
        .withNumRedirectsToFollow (0);

    if (! deadline.watch (stream))
        return {};

    const bool connected = stream.connect (nullptr);
    deadline.stopWatching();

    if (! connected || stream.isError())
        return {};

    return { true, stream.getStatusCode(), stream.getResponseHeaders()["Location"] };
}

bool isRedirection (int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool hasScheme (const juce::String& address)
{
    const auto scheme = address.upToFirstOccurrenceOf (":", false, false);
    return address.containsChar (':') && juce::CharacterFunctions::isLetter (scheme[0]) && scheme.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-.");
}

// Where a redirection leads from address: an absolute location as it is, anything else on the
// scheme, server and, for a relative path, folder of address.
juce::String resolveLocation (const juce::String& address, const juce::String& location)
{
    if (hasScheme (location))
        return location;

    const auto scheme = address.upToFirstOccurrenceOf ("://", false, false);

    if (location.startsWith ("//"))
        return scheme + ":" + location;

    const auto afterScheme = address.fromFirstOccurrenceOf ("://", false, false);
    const auto serverEnd = afterScheme.indexOfAnyOf ("/?#");
    const auto server = scheme + "://" + (serverEnd < 0 ? afterScheme : afterScheme.substring (0, serverEnd));

    if (location.startsWithChar ('/'))
        return server + location;

    const auto path = serverEnd < 0 ? juce::String ("/") : afterScheme.substring (serverEnd).upToFirstOccurrenceOf ("?", false, false).upToFirstOccurrenceOf ("#", false, false);
    return server + path.upToLastOccurrenceOf ("/", true, false) + location;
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
    CheckDeadline deadline (checkTimeLimitMs);
    auto address = getUpdateCheckAddress();

    for (int redirects = 0;; ++redirects)
    {
        const auto response = ask (address, deadline);

        if (! response.received)
            return;

        // Only the status carries the answer; the body is never read.
        if (! isRedirection (response.status) || response.location.isEmpty())
        {
            record.answer.store (response.status == newVersionStatus);
            return;
        }

        address = resolveLocation (address, response.location);

        // Anywhere but HTTPS, or too far, is no answer.
        if (redirects == maxRedirects || ! address.startsWithIgnoreCase ("https://"))
            return;
    }
}

void startUpdateCheck (const NewVersionFlag& answer)
{
    LibraryThreads::start ([record = UpdateWorkerRecord { answer }]() mutable
                           { checkForUpdate (std::move (record)); });
}

UpdateChecker& getOnlineUpdateChecker()
{
    struct OnlineUpdateChecker final : UpdateChecker
    {
        void startCheck (const NewVersionFlag& answer) override
        {
            startUpdateCheck (answer);
        }
    };

    static OnlineUpdateChecker checker;
    return checker;
}

int getNumRunningUpdateWorkers()
{
    return LibraryThreads::getNumRunning();
}

bool waitForUpdateWorkers (int timeoutMs)
{
    return LibraryThreads::waitForAll (timeoutMs);
}

//==============================================================================
// A host may unload the plug-in soon after closing an editor whose check still runs: the check's
// thread holds the library until it has left its code (see LibraryThreads.h). On Linux the
// library's end, at an unload or at the process's exit, also joins the threads.
#if defined(__ELF__)
__attribute__ ((destructor)) static void waitForUpdateWorkersBeforeUnload()
{
    LibraryThreads::waitForAll (unloadWaitMs);
}
#endif
