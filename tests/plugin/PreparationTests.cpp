// prepareToPlay makes the engine's windows ahead of a new sample rate but resets nothing: with
// any sequence of prepares, rates and blocks the processor sounds exactly like one whose engine
// was never prepared, which made its windows on the first sample at each rate.

#include "PluginTestUtilities.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace
{
struct HostStep
{
    enum Kind
    {
        prepare,  // the rate and block size, then prepareToPlay
        release,  // releaseResources
        rateOnly, // a new rate without prepareToPlay, as from a host that never prepared it
        play
    };

    Kind kind;
    double sampleRate;
    int blockSize;
    int samples;
};

HostStep prepareAt (double sampleRate, int blockSize)
{
    return { HostStep::prepare, sampleRate, blockSize, 0 };
}

HostStep releaseResources()
{
    return { HostStep::release, 0.0, 0, 0 };
}

HostStep rateOnly (double sampleRate)
{
    return { HostStep::rateOnly, sampleRate, 512, 0 };
}

HostStep play (int samples, int blockSize)
{
    return { HostStep::play, 0.0, blockSize, samples };
}

struct Case
{
    const char* name;
    std::vector<HostStep> steps;
};

const Case cases[] = {
    { "prepared again at the rate in use for a larger block, as the AAX wrapper does",
      { prepareAt (48000.0, 512), play (12000, 512), prepareAt (48000.0, 1024), play (12000, 1024) } },
    { "stopped and started again at the same rate",
      { prepareAt (48000.0, 256), play (8000, 256), releaseResources(), prepareAt (48000.0, 256), play (8000, 100) } },
    { "a change of rate",
      { prepareAt (48000.0, 512), play (20000, 512), releaseResources(), prepareAt (192000.0, 512), play (70000, 512) } },
    { "a change of rate and back",
      { prepareAt (44100.0, 64), play (15000, 64), releaseResources(), prepareAt (96000.0, 480), play (30000, 480),
        releaseResources(), prepareAt (44100.0, 64), play (15000, 64) } },
    { "blocks at rates that were never prepared",
      { prepareAt (48000.0, 512), play (6000, 512), rateOnly (96000.0), play (6000, 300), prepareAt (96000.0, 512),
        play (6000, 512), rateOnly (48000.0), play (6000, 7) } },
    { "prepared for a rate that never plays",
      { prepareAt (48000.0, 512), play (6000, 512), prepareAt (96000.0, 512), prepareAt (48000.0, 512), play (6000, 512) } },
};

using RunOnAudioThread = std::function<void (const std::function<void()>&)>;

void runHere (const std::function<void()>& job)
{
    job();
}

/** Takes one processor through the steps, and another whose engine is never prepared; the blocks
    run through runOnAudioThread, everything else on this thread.
*/
template <typename Sample>
void expectSameAsUnprepared (const Case& c, const RunOnAudioThread& runOnAudioThread = runHere)
{
    SCOPED_TRACE (c.name);

    int total = 0;
    for (const auto& step : c.steps)
        total += step.samples;

    const auto input = quorvel_test::makeSignal (2, total, 48000.0, 3);
    juce::AudioBuffer<Sample> prepared, unprepared;
    prepared.makeCopyOf (input);
    unprepared.makeCopyOf (input);

    QuorvelAudioProcessor processor, reference;

    for (auto* p : { &processor, &reference })
    {
        const auto& parameters = p->getPluginParameters();
        parameters.main.setValueNotifyingHost (0.7f);
        parameters.warmth.setValueNotifyingHost (0.4f);
    }

    int start = 0;
    for (const auto& step : c.steps)
    {
        switch (step.kind)
        {
            case HostStep::prepare:
                processor.setRateAndBufferSizeDetails (step.sampleRate, step.blockSize);
                processor.prepareToPlay (step.sampleRate, step.blockSize);
                reference.setRateAndBufferSizeDetails (step.sampleRate, step.blockSize);
                break;

            case HostStep::release:
                processor.releaseResources();
                break;

            case HostStep::rateOnly:
                processor.setRateAndBufferSizeDetails (step.sampleRate, step.blockSize);
                reference.setRateAndBufferSizeDetails (step.sampleRate, step.blockSize);
                break;

            case HostStep::play:
            {
                juce::AudioBuffer<Sample> part (prepared.getArrayOfWritePointers(), 2, start, step.samples);
                runOnAudioThread ([&]
                                  { quorvel_test::processInBlocks (processor, part, step.blockSize); });

                juce::AudioBuffer<Sample> referencePart (unprepared.getArrayOfWritePointers(), 2, start, step.samples);
                quorvel_test::processInBlocks (reference, referencePart, step.blockSize);
                start += step.samples;
                break;
            }
        }
    }

    EXPECT_TRUE (quorvel_test::buffersEqual (prepared, unprepared));
    EXPECT_EQ (processor.getMeterLevel(), reference.getMeterLevel());
}

TEST (ProcessorPreparation, SoundsLikeAProcessorWhoseEngineWasNeverPrepared)
{
    for (const auto& c : cases)
    {
        expectSameAsUnprepared<float> (c);
        expectSameAsUnprepared<double> (c);
    }
}

//==============================================================================
/** A host's audio thread: it runs one job at a time, started and waited for through a lock, as a
    host starts its callbacks after preparing and stops them before preparing again.
*/
class AudioThread
{
public:
    AudioThread() = default;

    ~AudioThread()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            quit = true;
        }
        changed.notify_all();
        thread.join();
    }

    void runAndWait (const std::function<void()>& job)
    {
        std::unique_lock<std::mutex> lock (mutex);
        pending = &job;
        changed.notify_all();
        changed.wait (lock, [this]
                      { return pending == nullptr; });
    }

private:
    void loop()
    {
        std::unique_lock<std::mutex> lock (mutex);

        for (;;)
        {
            changed.wait (lock, [this]
                          { return quit || pending != nullptr; });
            if (quit)
                return;

            const auto* job = pending;
            lock.unlock();
            (*job)();
            lock.lock();
            pending = nullptr;
            changed.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable changed;
    const std::function<void()>* pending = nullptr;
    bool quit = false;
    std::thread thread { [this]
                         { loop(); } };
};

// Windows made on the preparing thread are taken over by the audio thread without a lock of the
// processor's own: the host's ordering of prepare before process is all it needs.
TEST (ProcessorPreparation, PreparedOnOneThreadAndPlayedOnTheAudioThread)
{
    AudioThread audioThread;
    const RunOnAudioThread onAudioThread = [&audioThread] (const std::function<void()>& job)
    { audioThread.runAndWait (job); };

    for (const auto& c : cases)
    {
        expectSameAsUnprepared<float> (c, onAudioThread);
        expectSameAsUnprepared<double> (c, onAudioThread);
    }
}
} // namespace
