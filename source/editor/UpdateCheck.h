#pragma once

#include <JuceHeader.h>

#include <atomic>
#include <memory>

/** The answer of one editor's update check: a flag that the editor and its worker thread share.
    A worker that finishes after its editor has gone still writes into memory that exists, and
    that no editor reads any more. Copies share one flag; it starts false.
*/
class NewVersionFlag
{
public:
    NewVersionFlag();

    bool load() const noexcept;
    void store (bool newValue) noexcept;

private:
    std::shared_ptr<std::atomic<bool>> flag;
};

/** How an editor asks whether a newer version exists: it starts one check as it opens, whose answer
    arrives in the flag later, from any thread. The plug-in supplies the check over the network.
*/
class UpdateChecker
{
public:
    virtual ~UpdateChecker() = default;

    virtual void startCheck (const NewVersionFlag& answer) = 0;
};

/** The check over the network: each call starts one worker (startUpdateCheck). */
UpdateChecker& getOnlineUpdateChecker();

/** What one update worker needs to deliver its answer. */
struct UpdateWorkerRecord
{
    NewVersionFlag answer;
};

/** The request address: the maker's web server, the update path and this version's query. */
juce::String getUpdateCheckAddress();

/** The worker's body: one request, one answer, within a few seconds whatever the server does.
    Status 202 sets the flag and any other status clears it. A request that reached no server, ran
    out of time, or was redirected more than five times or anywhere but HTTPS leaves it as it is.
*/
void checkForUpdate (UpdateWorkerRecord record);

/** Starts one worker thread running checkForUpdate: nothing waits for it but the library's unload
    (see LibraryThreads.h). Throws std::system_error when no thread can be started.
*/
void startUpdateCheck (const NewVersionFlag& answer);

/** The workers that have been started and have not finished yet. */
int getNumRunningUpdateWorkers();

/** Waits until no worker runs, for at most timeoutMs; returns true when none runs. */
bool waitForUpdateWorkers (int timeoutMs);
