// bench: the whole plug-in as a host sees it, ten seconds of stereo audio, timed.

#include "Command.h"
#include "PluginHost.h"
#include "TestSignal.h"

#include <iostream>

namespace
{
// Times only processBlock calls: filling the signal and copying it fall outside each tick window.
// The block size comes from --block, defaulting to 512.
int run (const Arguments& args)
{
    const double sampleRate = 48000.0;
    int blockSize = 0;
    juce::String error;

    if (! readBlockSize (args, "block", 512, blockSize, error))
        return fail (error);

    // Any --precision other than "double" runs single precision.
    const bool doublePrecision = args.get ("precision", "single") == "double";
    auto session = openPlugin (args, sampleRate, blockSize);

    if (session.instance == nullptr)
        return fail (session.error);

    auto& instance = *session.instance;
    // Precision and the stereo layout are set before preparing, so the plug-in prepares for the
    // path it will run.
    instance.setProcessingPrecision (doublePrecision ? juce::AudioProcessor::doublePrecision : juce::AudioProcessor::singlePrecision);
    instance.setPlayConfigDetails (2, 2, sampleRate, blockSize);

    if (! PluginHost::prepareWithin (instance, sampleRate, blockSize, blockSize, error))
        return fail (error);

    // Ten seconds of blocks, rounded down, with at least one. At 512 frames that is 480000 / 512 =
    // 937 blocks, or 479744 frames.
    const int numBlocks = juce::jmax (1, (int) (sampleRate * 10.0) / blockSize);
    juce::AudioBuffer<float> narrow (2, blockSize);
    juce::AudioBuffer<double> wide (2, blockSize);
    juce::MidiBuffer midi;
    double seconds = 0.0;

    for (int b = 0; b < numBlocks; ++b)
    {
        TestSignal::fill (narrow, sampleRate, b * blockSize);
        // Both buffers get the same signal every block, because processing overwrites whichever
        // buffer was used.
        wide.makeCopyOf (narrow, true);
        const auto start = juce::Time::getHighResolutionTicks();

        if (doublePrecision)
            instance.processBlock (wide, midi);
        else
            instance.processBlock (narrow, midi);

        seconds += juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);
    }

    instance.releaseResources();
    // Nanoseconds per frame are seconds × 1e9 / frames, and the real-time factor is audio duration
    // over processing time: 9.99 s of audio processed in 0.1 s gives 99.9.
    const double frames = (double) numBlocks * blockSize;
    std::cout << PluginHost::formatName (args.plugin) << " " << (doublePrecision ? "double" : "single")
              << " block " << blockSize << ": " << juce::String (seconds * 1e9 / frames, 1) << " ns per stereo sample, real-time factor "
              << juce::String (frames / sampleRate / seconds, 1) << std::endl;
    return 0;
}
} // namespace

const Command Commands::bench {
    "bench",
    "  bench                     [--block 512] [--precision single|double]: processing speed at 48 kHz\n",
    run
};
