// processBlock in both precisions against the bare engine on the same signal: what the
// framework glue costs on top of the sound itself.

#include "BenchmarkCounters.h"

#include <DynamicsEngine.h>
#include <QuorvelAudioProcessor.h>

#include <chrono>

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
    processor.mainParam->setValueNotifyingHost (0.6f);
    processor.warmthParam->setValueNotifyingHost (0.5f);
    processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<Sample> source (2, totalFrames), work (2, totalFrames);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < totalFrames; ++i)
            source.setSample (channel, i, (Sample) (0.5 * std::sin (i * (0.013 + 0.002 * channel)) + 0.2 * std::sin (i * 0.41)));

    DynamicsEngine engine;
    std::vector<double> left (totalFrames), right (totalFrames);
    juce::MidiBuffer midi;

    using Clock = std::chrono::steady_clock;
    Clock::duration pluginTime {}, engineTime {};

    for (auto _ : state)
    {
        work.makeCopyOf (source, true);
        auto start = Clock::now();
        for (int offset = 0; offset < totalFrames; offset += blockSize)
        {
            juce::AudioBuffer<Sample> block (work.getArrayOfWritePointers(), 2, offset, juce::jmin (blockSize, totalFrames - offset));
            processor.processBlock (block, midi);
        }
        pluginTime += Clock::now() - start;
        benchmark::DoNotOptimize (work.getReadPointer (0));

        for (int i = 0; i < totalFrames; ++i)
        {
            left[(size_t) i] = source.getSample (0, i);
            right[(size_t) i] = source.getSample (1, i);
        }
        start = Clock::now();
        for (size_t i = 0; i < (size_t) totalFrames; ++i)
            engine.processSample (left[i], right[i], &left[i], &right[i], sampleRate, 0.6, 0.5, 0.995, 0.0, false);
        engineTime += Clock::now() - start;
        benchmark::DoNotOptimize (left.data());
    }

    const auto frames = (double) state.iterations() * totalFrames;
    const std::chrono::duration<double> plugin = pluginTime, bare = engineTime;
    quorvelbench::AudioTimer::setFigures (state, frames, sampleRate, plugin.count());
    state.counters["ratio_to_engine"] = plugin.count() / bare.count();
}
} // namespace

BENCHMARK_TEMPLATE (processBlocks, float)->Arg (32)->Arg (512)->Arg (2048)->Unit (benchmark::kMillisecond);
BENCHMARK_TEMPLATE (processBlocks, double)->Arg (32)->Arg (512)->Arg (2048)->Unit (benchmark::kMillisecond);
