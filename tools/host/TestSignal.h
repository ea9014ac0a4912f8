#pragma once

#include <JuceHeader.h>

/** The signal that the commands play through the plug-in, and the check on what comes back. */
namespace TestSignal
{
/** Two sine tones, one per channel, at 0.6 peak; offset is the first sample's position. */
void fill (juce::AudioBuffer<float>& buffer, double sampleRate, int offset = 0);

bool allFinite (const juce::AudioBuffer<float>& buffer);
} // namespace TestSignal
