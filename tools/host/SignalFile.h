/*
 * Reads and writes signals as raw doubles with no header: all of one channel's samples, then all
 * of the next channel's. Because nothing in the file records the channel count, the reader must be
 * told it. encode lays the data out, and write stores it by replacing the file.
 */
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** How signals travel between the console host and whoever calls it: little-endian doubles,
    one channel after the other. */
namespace SignalFile
{
inline bool read (const juce::File& file, int numChannels, juce::AudioBuffer<double>& signal)
{
    juce::MemoryBlock data;

    if (numChannels <= 0 || ! file.loadFileAsData (data))
        return false;

    // The sample count is rounded down. A 100-byte file read as 2 channels holds 12 whole doubles,
    // so each channel gets 6 samples and the last 4 bytes are ignored.
    const auto numSamples = (int) (data.getSize() / sizeof (double) / (size_t) numChannels);
    signal.setSize (numChannels, numSamples);
    juce::MemoryInputStream in (data, false);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            signal.setSample (channel, i, in.readDouble());

    return true;
}

inline juce::MemoryBlock encode (const juce::AudioBuffer<double>& signal)
{
    juce::MemoryOutputStream out;

    for (int channel = 0; channel < signal.getNumChannels(); ++channel)
        for (int i = 0; i < signal.getNumSamples(); ++i)
            out.writeDouble (signal.getSample (channel, i));

    return out.getMemoryBlock();
}

inline bool write (const juce::File& file, const juce::AudioBuffer<double>& signal)
{
    const auto data = encode (signal);
    return file.replaceWithData (data.getData(), data.getSize());
}
} // namespace SignalFile
