// The product's engine and its direct form (the test-side reference it must match bit for bit)
// on the same material and settings: what the engine's caches and arrangement gain.

#include "BenchmarkCounters.h"
#include "DynamicsEngine.h"
#include "ReferenceEngine.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int frames = 4800;

enum class Case
{
    staticParameters,
    parametersEverySample,
    mono
};

struct Material
{
    std::vector<double> left, right, main, warmth, output;

    Material()
    {
        std::uint32_t seed = 1;
        auto noise = [&seed]
        {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<double> (seed >> 8) / 8388608.0 - 1.0;
        };

        for (int i = 0; i < frames; ++i)
        {
            const double tone = 0.5 * std::sin (i * 0.013) + 0.2 * std::sin (i * 0.41);
            left.push_back (tone + 0.2 * noise());
            right.push_back (0.8 * tone + 0.2 * noise());

            // Parameters reach the engine as single-precision values.
            main.push_back (static_cast<float> (0.5 + 0.5 * noise()));
            warmth.push_back (static_cast<float> (0.5 + 0.5 * noise()));
            output.push_back (static_cast<float> (0.75 + 0.25 * noise()));
        }
    }
};

template <typename Engine>
void processEngine (benchmark::State& state, Case which)
{
    static const Material material;
    std::vector<double> outL (frames), outR (frames);

    Engine engine;
    engine.prepare (sampleRate);
    const bool mono = which == Case::mono;
    const bool moving = which == Case::parametersEverySample;

    DynamicsEngine::Settings settings;
    settings.sampleRate = sampleRate;
    settings.main = 0.6;
    settings.warmth = 0.5;
    settings.output = 0.995;
    settings.mono = mono;

    const quorvelbench::AudioTimer timer (frames, sampleRate);
    for (auto _ : state)
    {
        for (std::size_t i = 0; i < frames; ++i)
        {
            if (moving)
            {
                settings.main = material.main[i];
                settings.warmth = material.warmth[i];
                settings.output = material.output[i];
            }

            engine.processSample (material.left[i], mono ? material.left[i] : material.right[i], &outL[i],
                                  mono ? &outL[i] : &outR[i], settings);
        }

        benchmark::DoNotOptimize (outL.data());
        benchmark::DoNotOptimize (outR.data());
        benchmark::ClobberMemory();
    }

    timer.report (state);
}

void productEngine (benchmark::State& state, Case which)
{
    processEngine<DynamicsEngine> (state, which);
}

void referenceEngine (benchmark::State& state, Case which)
{
    processEngine<ReferenceEngine> (state, which);
}
} // namespace

BENCHMARK_CAPTURE (productEngine, static_parameters, Case::staticParameters);
BENCHMARK_CAPTURE (productEngine, parameters_every_sample, Case::parametersEverySample);
BENCHMARK_CAPTURE (productEngine, mono, Case::mono);
BENCHMARK_CAPTURE (referenceEngine, static_parameters, Case::staticParameters);
BENCHMARK_CAPTURE (referenceEngine, parameters_every_sample, Case::parametersEverySample);
BENCHMARK_CAPTURE (referenceEngine, mono, Case::mono);
