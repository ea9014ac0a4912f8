#include "BenchmarkCounters.h"
#include "DynamicsEngine.h"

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
    staticDirectForm,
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

void processEngine (benchmark::State& state, Case which)
{
    static const Material material;
    std::vector<double> outL (frames), outR (frames);

    DynamicsEngine engine;
    engine.useCoefficientCache = which != Case::staticDirectForm;
    const bool mono = which == Case::mono;
    const bool moving = which == Case::parametersEverySample;

    const quorvelbench::AudioTimer timer (frames, sampleRate);
    for (auto _ : state)
    {
        for (std::size_t i = 0; i < frames; ++i)
        {
            const double main = moving ? material.main[i] : 0.6;
            const double warmth = moving ? material.warmth[i] : 0.5;
            const double output = moving ? material.output[i] : 0.995;
            engine.processSample (material.left[i], mono ? material.left[i] : material.right[i], &outL[i],
                                  mono ? &outL[i] : &outR[i], sampleRate, main, warmth, output, 0.0, mono);
        }

        benchmark::DoNotOptimize (outL.data());
        benchmark::DoNotOptimize (outR.data());
        benchmark::ClobberMemory();
    }

    timer.report (state);
}
} // namespace

BENCHMARK_CAPTURE (processEngine, static_parameters, Case::staticParameters);
BENCHMARK_CAPTURE (processEngine, static_parameters_direct_form, Case::staticDirectForm);
BENCHMARK_CAPTURE (processEngine, parameters_every_sample, Case::parametersEverySample);
BENCHMARK_CAPTURE (processEngine, mono, Case::mono);
