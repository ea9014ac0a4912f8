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

/** What one update worker needs to deliver its answer. */
struct UpdateWorkerRecord
{
    NewVersionFlag answer;
};

/** The request address: the maker's web server, the update path and this version's query. */
juce::String getUpdateCheckAddress();

/** The worker's body: one request, one answer. Status 202 sets the flag, any other status clears
    it, and a request that reached no server leaves it as it is.
*/
void checkForUpdate (UpdateWorkerRecord record);

/** Starts one worker thread running checkForUpdate and detaches it at once: nothing waits for it
    but the library's unload. Throws std::system_error when no thread can be started.
*/
void startUpdateCheck (const NewVersionFlag& answer);

/** The workers that have been started and have not finished yet. */
int getNumRunningUpdateWorkers() noexcept;

/** Waits until no worker runs, for at most timeoutMs; returns true when none runs. */
bool waitForUpdateWorkers (int timeoutMs);
