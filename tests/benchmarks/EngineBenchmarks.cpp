// The product's engine against its direct form (the test-side reference it must match bit for
// bit) on the same material and settings, timed in turns within each run so that both see the
// same machine: ns per frame of each and their ratio. The engine runs as the plug-in runs it,
// through its block entry point; its per-sample entry point is timed too.

#include "DynamicsEngine.h"
#include "ReferenceEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
constexpr int frames = 4800;
constexpr int blockSize = 512;

enum class Case
{
    fixedParameters,
    parametersEverySample,
    mono
};

struct Material
{
    std::vector<double> left, right;
    std::vector<DynamicsEngine::Settings> settings;

    Material (double sampleRate, Case which)
    {
        std::uint32_t seed = 1;
        auto noise = [&seed]
        {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<double> (seed >> 8) / 8388608.0 - 1.0;
        };

        const bool mono = which == Case::mono;

        for (int i = 0; i < frames; ++i)
        {
            const double tone = 0.5 * std::sin (i * 0.013) + 0.2 * std::sin (i * 0.41);
            left.push_back (tone + 0.2 * noise());
            right.push_back (mono ? left.back() : 0.8 * tone + 0.2 * noise());

            // Parameters reach the engine as single-precision values.
            DynamicsEngine::Settings s { sampleRate, 0.6, 0.5, static_cast<float> (0.995), false, mono };
            if (which == Case::parametersEverySample)
            {
                s.main = static_cast<float> (0.5 + 0.5 * noise());
                s.warmth = static_cast<float> (0.5 + 0.5 * noise());
                s.output = static_cast<float> (0.75 + 0.25 * noise());
            }

            settings.push_back (s);
        }
    }
};

using Clock = std::chrono::steady_clock;

template <typename Engine>
Clock::duration timePerSample (Engine& engine, const Material& m, std::vector<double>& outL, std::vector<double>& outR)
{
    const auto start = Clock::now();
    for (std::size_t i = 0; i < frames; ++i)
        engine.processSample (m.left[i], m.right[i], &outL[i], &outR[i], m.settings[i]);

    benchmark::DoNotOptimize (outL.data());
    benchmark::DoNotOptimize (outR.data());
    benchmark::ClobberMemory();
    return Clock::now() - start;
}

Clock::duration timeInBlocks (DynamicsEngine& engine, const Material& m, std::vector<double>& outL, std::vector<double>& outR)
{
    const auto start = Clock::now();
    for (int i = 0; i < frames; i += blockSize)
    {
        const int count = std::min (blockSize, frames - i);
        engine.process (m.left.data() + i, m.right.data() + i, outL.data() + i, outR.data() + i, m.settings.data() + i, count);
    }

    benchmark::DoNotOptimize (outL.data());
    benchmark::DoNotOptimize (outR.data());
    benchmark::ClobberMemory();
    return Clock::now() - start;
}

void engineAgainstReference (benchmark::State& state, Case which)
{
    const auto sampleRate = static_cast<double> (state.range (0));
    const Material material (sampleRate, which);
    std::vector<double> outL (frames), outR (frames);

    DynamicsEngine blocks, samples;
    ReferenceEngine reference;
    blocks.prepare (sampleRate);
    samples.prepare (sampleRate);
    reference.prepare (sampleRate);

    Clock::duration blockTime {}, sampleTime {}, referenceTime {};
    for (auto _ : state)
    {
        blockTime += timeInBlocks (blocks, material, outL, outR);
        sampleTime += timePerSample (samples, material, outL, outR);
        referenceTime += timePerSample (reference, material, outL, outR);
    }

    auto nsPerFrame = [&state] (Clock::duration d)
    {
        return std::chrono::duration<double, std::nano> (d).count() / (static_cast<double> (state.iterations()) * frames);
    };

    state.counters["ns_per_frame"] = nsPerFrame (blockTime);
    state.counters["reference_ns"] = nsPerFrame (referenceTime);
    state.counters["ratio"] = nsPerFrame (blockTime) / nsPerFrame (referenceTime);
    state.counters["per_sample_call_ns"] = nsPerFrame (sampleTime);
}

void atEveryRate (benchmark::internal::Benchmark* b)
{
    b->ArgName ("rate")->Arg (44100)->Arg (48000)->Arg (96000)->Arg (192000)->Unit (benchmark::kMillisecond);
}
} // namespace

BENCHMARK_CAPTURE (engineAgainstReference, fixed_parameters, Case::fixedParameters)->Apply (atEveryRate);
BENCHMARK_CAPTURE (engineAgainstReference, parameters_every_sample, Case::parametersEverySample)->Apply (atEveryRate);
BENCHMARK_CAPTURE (engineAgainstReference, mono, Case::mono)->Apply (atEveryRate);
