/*
 * Fills buffers with one sine per channel at 0.6 peak, 220 Hz on channel 0 and 330 Hz on channel
 * 1, each further channel 110 Hz higher, and checks returned audio for NaN or infinite samples.
 */
#include "TestSignal.h"

namespace TestSignal
{
void fill (juce::AudioBuffer<float>& buffer, double sampleRate, int offset)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            // The offset keeps the phase continuous across blocks: filling with offset 512 after a
            // 512-sample block carries on where that block ended.
            const double t = (offset + i) / sampleRate;
            buffer.setSample (channel, i, (float) (0.6 * std::sin (2.0 * juce::MathConstants<double>::pi * (220.0 + 110.0 * channel) * t)));
        }
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (channel, i)))
                return false;

    return true;
}
} // namespace TestSignal
