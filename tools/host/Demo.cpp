// demo: a few seconds of a drum-like stereo signal through the plug-in at a few settings, with the
// levels before and after; tools/build.sh runs it on the installed plug-in.

#include "Command.h"
#include "PluginHost.h"

#include <iostream>

namespace
{
struct Levels
{
    double peak = 0.0, rms = 0.0;
};

// Peak is the largest absolute sample across all channels; RMS is taken over every sample of every
// channel together.
Levels measure (const juce::AudioBuffer<float>& buffer)
{
    Levels levels;
    double sum = 0.0;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const double x = buffer.getSample (channel, i);
            levels.peak = juce::jmax (levels.peak, std::abs (x));
            sum += x * x;
        }

    // The jmax keeps a buffer with no samples from dividing by zero; it gives an RMS of 0.
    levels.rms = std::sqrt (sum / juce::jmax (1, buffer.getNumChannels() * buffer.getNumSamples()));
    return levels;
}

juce::String describe (const Levels& levels)
{
    // A level of zero has no logarithm, so it is shown as the -150 dBFS floor.
    return "peak " + juce::String (juce::Decibels::gainToDecibels (levels.peak, -150.0), 2) + " dBFS, RMS " + juce::String (juce::Decibels::gainToDecibels (levels.rms, -150.0), 2) + " dBFS";
}

int run (const Arguments& args)
{
    const double sampleRate = 48000.0;
    // Three seconds of stereo at 48 kHz is 144000 frames.
    juce::AudioBuffer<float> input (2, (int) sampleRate * 3);
    // The fixed seed makes the hi-hat noise, and so every run's levels, repeat exactly.
    juce::Random random (7);

    for (int i = 0; i < input.getNumSamples(); ++i)
    {
        const double t = i / sampleRate;
        // A kick every 0.5 s is a decaying 55 Hz sine, a noise hat every 0.125 s decays faster,
        // and under them sits a steady 330 Hz pad. The hat's sign and the pad's level differ
        // between channels, so the two channels are not identical.
        const double beat = std::fmod (t, 0.5);
        const double kick = std::exp (-beat * 18.0) * std::sin (2.0 * juce::MathConstants<double>::pi * 55.0 * beat);
        const double hat = std::exp (-std::fmod (t, 0.125) * 60.0) * (random.nextDouble() * 2.0 - 1.0);
        const double pad = 0.12 * std::sin (2.0 * juce::MathConstants<double>::pi * 330.0 * t);
        input.setSample (0, i, (float) (0.5 * kick + 0.15 * hat + pad));
        input.setSample (1, i, (float) (0.5 * kick - 0.15 * hat + pad * 0.8));
    }

    std::cout << "input:  " << describe (measure (input)) << std::endl;

    const juce::StringArray settings[] = { { "Level=0", "Warmth=0", "Output=0.995" },
                                           { "Level=0.5", "Warmth=0.5", "Output=0.995" },
                                           { "Level=1", "Warmth=1", "Output=0.995" },
                                           { "Level=1", "Warmth=0", "Output=0.5" } };

    for (const auto& setting : settings)
    {
        // Each row loads a new instance from a copy of the arguments with only that row's
        // settings, so no row inherits the state of the previous one.
        Arguments withSettings = args;
        withSettings.settings = setting;
        auto session = openPlugin (withSettings, sampleRate, 512);

        if (session.instance == nullptr)
            return fail (session.error);

        juce::AudioBuffer<float> output;
        // Each row processes its own copy, so every setting sees the same input.
        output.makeCopyOf (input);
        PluginHost::prepare (*session.instance, sampleRate, 512);
        PluginHost::process (*session.instance, output, 512, false);
        session.instance->releaseResources();
        std::cout << setting.joinIntoString (" ").paddedRight (' ', 34) << " output: " << describe (measure (output)) << std::endl;
    }

    return 0;
}
} // namespace

const Command Commands::demo {
    "demo",
    "  demo                      a generated stereo signal at a few settings, with peak and RMS\n",
    run
};
