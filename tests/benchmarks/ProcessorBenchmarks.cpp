// processBlock in both precisions against the bare engine on the same signal: what the
// framework glue costs on top of the sound itself.

#include "BenchmarkCounters.h"

#include <DynamicsEngine.h>
#include <QuorvelAudioProcessor.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int totalFrames = 9600;

template <typename Sample>
void processBlocks (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    const juce::ScopedJuceInitialiser_GUI framework;

    QuorvelAudioProcessor processor;
    const auto& parameters = processor.getPluginParameters();
    parameters.main.setValueNotifyingHost (0.6f);
    parameters.warmth.setValueNotifyingHost (0.5f);
    processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<Sample> source (2, totalFrames), work (2, totalFrames);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < totalFrames; ++i)
            source.setSample (channel, i, (Sample) (0.5 * std::sin (i * (0.013 + 0.002 * channel)) + 0.2 * std::sin (i * 0.41)));

    // The bare engine through the entry point the processor uses, with the settings the
    // processor reads from its parameters.
    DynamicsEngine engine;
    engine.prepare (sampleRate);
    const std::vector<DynamicsEngine::Settings> settings ((size_t) blockSize, { sampleRate, 0.6f, 0.5f, 0.995f, false, false });
    std::vector<double> left (totalFrames), right (totalFrames);
    juce::MidiBuffer midi;

    // Totals, and each one's fastest pass, which nothing on a loaded machine interrupted.
    using Clock = std::chrono::steady_clock;
    Clock::duration pluginTime {}, engineTime {};
    Clock::duration bestPlugin = Clock::duration::max(), bestEngine = Clock::duration::max();

    for (auto _ : state)
    {
        work.makeCopyOf (source, true);
        auto start = Clock::now();
        for (int offset = 0; offset < totalFrames; offset += blockSize)
        {
            juce::AudioBuffer<Sample> block (work.getArrayOfWritePointers(), 2, offset, juce::jmin (blockSize, totalFrames - offset));
            processor.processBlock (block, midi);
        }
        const auto pluginPass = Clock::now() - start;
        pluginTime += pluginPass;
        bestPlugin = std::min (bestPlugin, pluginPass);
        benchmark::DoNotOptimize (work.getReadPointer (0));

        for (int i = 0; i < totalFrames; ++i)
        {
            left[(size_t) i] = source.getSample (0, i);
            right[(size_t) i] = source.getSample (1, i);
        }
        start = Clock::now();
        for (int offset = 0; offset < totalFrames; offset += blockSize)
        {
            const auto o = (size_t) offset;
            engine.process (&left[o], &right[o], &left[o], &right[o], settings.data(), juce::jmin (blockSize, totalFrames - offset));
        }
        const auto enginePass = Clock::now() - start;
        engineTime += enginePass;
        bestEngine = std::min (bestEngine, enginePass);
        benchmark::DoNotOptimize (left.data());
    }

    const auto frames = (double) state.iterations() * totalFrames;
    const std::chrono::duration<double> plugin = pluginTime, bare = engineTime;
    quorvelbench::AudioTimer::setFigures (state, frames, sampleRate, plugin.count());
    state.counters["ratio_to_engine"] = plugin.count() / bare.count();
    state.counters["best_ratio_to_engine"] = std::chrono::duration<double> (bestPlugin) / std::chrono::duration<double> (bestEngine);
}
} // namespace

BENCHMARK_TEMPLATE (processBlocks, float)->Arg (32)->Arg (512)->Arg (2048)->Unit (benchmark::kMillisecond);
BENCHMARK_TEMPLATE (processBlocks, double)->Arg (32)->Arg (512)->Arg (2048)->Unit (benchmark::kMillisecond);

//==============================================================================
namespace
{
double median (std::vector<double> values)
{
    const auto middle = values.begin() + (std::ptrdiff_t) (values.size() / 2);
    std::nth_element (values.begin(), middle, values.end());
    return *middle;
}

// The first block after prepareToPlay at a new rate against the blocks after it. Preparing makes
// the engine's windows, so the first block must cost no more than a later one; with prepared 0
// the host only sets the rate, and the first block makes them as the engine did before. A small
// excess that remains at high rates is the cold caches and address translations that the
// kernel's mapping and unmapping of the windows in prepareToPlay leave, not work in the block.
template <typename Sample>
void firstBlockAfterPrepare (benchmark::State& state)
{
    const double rate = (double) state.range (0);
    const bool prepared = state.range (1) != 0;
    constexpr int blockSize = 64, laterBlocks = 15;
    const juce::ScopedJuceInitialiser_GUI framework;

    QuorvelAudioProcessor processor;
    const auto& parameters = processor.getPluginParameters();
    parameters.main.setValueNotifyingHost (0.6f);
    parameters.warmth.setValueNotifyingHost (0.5f);

    juce::AudioBuffer<Sample> block (2, blockSize);
    juce::MidiBuffer midi;
    int phase = 0;

    auto play = [&]
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i, ++phase)
                block.setSample (channel, i, (Sample) (0.5 * std::sin (phase * 0.013) + 0.2 * std::sin (phase * 0.41)));

        const auto start = std::chrono::steady_clock::now();
        processor.processBlock (block, midi);
        return std::chrono::duration<double, std::micro> (std::chrono::steady_clock::now() - start).count();
    };

    // Medians, so that a block that the system interrupted does not count.
    std::vector<double> first, later;

    for (auto _ : state)
    {
        // Another rate first, so that every round changes the rate.
        processor.setRateAndBufferSizeDetails (44100.0, blockSize);
        processor.prepareToPlay (44100.0, blockSize);
        play();
        processor.releaseResources();

        processor.setRateAndBufferSizeDetails (rate, blockSize);
        if (prepared)
            processor.prepareToPlay (rate, blockSize);

        first.push_back (play());
        for (int i = 0; i < laterBlocks; ++i)
            later.push_back (play());
    }

    state.counters["first_block_us"] = median (first);
    state.counters["later_block_us"] = median (later);
    state.counters["first_to_later"] = median (first) / median (later);
}
} // namespace

BENCHMARK_TEMPLATE (firstBlockAfterPrepare, float)->ArgsProduct ({ { 48000, 192000 }, { 1, 0 } })->ArgNames ({ "rate", "prepared" });
BENCHMARK_TEMPLATE (firstBlockAfterPrepare, double)->ArgsProduct ({ { 48000, 192000 }, { 1, 0 } })->ArgNames ({ "rate", "prepared" });
