#pragma once

#include <QuorvelAudioProcessor.h>

#include <gtest/gtest.h>

namespace quorvel_test
{
/** Puts the read-out mode in decibels or not, the way the editor's click does. */
inline void setDecibelReadout (ProcessorView& view, bool decibel)
{
    if (view.isDecibelReadout() != decibel)
        view.flipReadoutMode();
}

/** Everything the processor saves, set as a host sets the parameters and the editor the read-out mode. */
struct SavedValues
{
    float enable, main, warmth, output, monitor;
    bool decibel;
};

inline void setSavedValues (QuorvelAudioProcessor& processor, const SavedValues& values)
{
    const auto& parameters = processor.getPluginParameters();
    parameters.enable.setValueNotifyingHost (values.enable);
    parameters.main.setValueNotifyingHost (values.main);
    parameters.warmth.setValueNotifyingHost (values.warmth);
    parameters.output.setValueNotifyingHost (values.output);
    parameters.monitor.setValueNotifyingHost (values.monitor);
    setDecibelReadout (processor, values.decibel);
}

/** A varied stereo signal of single-precision values (so that both precisions see the same input):
    tones, a burst above full scale, noise and a stretch of silence. */
inline juce::AudioBuffer<double> makeSignal (int numChannels, int numSamples, double sampleRate, int seed = 1)
{
    juce::AudioBuffer<double> signal (numChannels, numSamples);
    juce::Random random (seed);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
        {
            const double t = i / sampleRate;
            double x = 0.4 * std::sin (2.0 * juce::MathConstants<double>::pi * (90.0 + 40.0 * channel) * t) + 0.2 * std::sin (2.0 * juce::MathConstants<double>::pi * 3100.0 * t) + 0.1 * (random.nextDouble() * 2.0 - 1.0);

            if (i > numSamples / 3 && i < numSamples / 2)
                x *= 3.0;
            if (i > numSamples * 3 / 4 && i < numSamples * 4 / 5)
                x = 0.0;

            signal.setSample (channel, i, (double) (float) x);
        }

    return signal;
}

/** Runs a signal through a processor in blocks, in the precision of the buffer given. */
template <typename Sample>
void processInBlocks (juce::AudioProcessor& processor, juce::AudioBuffer<Sample>& signal, int blockSize)
{
    juce::MidiBuffer midi;

    for (int start = 0; start < signal.getNumSamples(); start += blockSize)
    {
        const int length = juce::jmin (blockSize, signal.getNumSamples() - start);
        juce::AudioBuffer<Sample> block (signal.getArrayOfWritePointers(), signal.getNumChannels(), start, length);
        processor.processBlock (block, midi);
    }
}

struct ProgramRun
{
    int exitCode = -1;
    juce::String output;
};

/** Runs a program to its end, with what it printed. */
inline ProgramRun runProgram (const juce::StringArray& command)
{
    ProgramRun run;

    // Under Wine the framework's child process now and then misses what a process wrote just
    // before it ended (it stops reading once the process has gone and the pipe looks empty): a
    // run that failed without a word is asked once more, which changes nothing for a refusal.
#if JUCE_WINDOWS
    constexpr int attempts = 2;
#else
    constexpr int attempts = 1;
#endif

    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        juce::ChildProcess process;
        run = {};

        if (! process.start (command))
            return run;

        run.output = process.readAllProcessOutput();
        process.waitForProcessToFinish (60000);
        run.exitCode = (int) process.getExitCode();

        if (run.exitCode == 0 || run.output.isNotEmpty())
            break;
    }

    return run;
}

inline void prepare (QuorvelAudioProcessor& processor, double sampleRate, int blockSize, int numChannels = 2)
{
    processor.setPlayConfigDetails (numChannels, numChannels, sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

template <typename Sample>
::testing::AssertionResult buffersEqual (const juce::AudioBuffer<Sample>& a, const juce::AudioBuffer<Sample>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return ::testing::AssertionFailure() << "sizes differ";

    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (std::memcmp (a.getReadPointer (channel) + i, b.getReadPointer (channel) + i, sizeof (Sample)) != 0)
                return ::testing::AssertionFailure() << "channel " << channel << " sample " << i << ": "
                                                     << a.getSample (channel, i) << " vs " << b.getSample (channel, i);

    return ::testing::AssertionSuccess();
}
} // namespace quorvel_test
