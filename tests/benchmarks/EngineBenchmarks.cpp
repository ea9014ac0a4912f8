// The product's engine against its direct form (the test-side reference it must match bit for
// bit) on the same material and settings, timed in turns within each run so that both see the
// same machine: ns per frame of each and their ratio, over all passes and over each one's
// fastest pass. The engine runs as the plug-in runs it, through its block entry point; its
// per-sample entry point is timed too. Every run also counts the output samples in which the
// engine and the direct form differ, which must be none.

#include "DynamicsEngine.h"
#include "ReferenceEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
constexpr int blockSize = 512;

enum class Case
{
    fixedParameters,
    parametersEverySample,
    mono,
    nonFiniteInput,
    rateChanges
};

struct Material
{
    std::vector<double> left, right;
    std::vector<DynamicsEngine::Settings> settings;

    Material (double sampleRate, Case which)
    {
        if (which == Case::rateChanges)
        {
            // A tenth of a second at each rate, one after the other, with nobody preparing them.
            for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
                add (rate, static_cast<int> (rate / 10.0), which);
        }
        else
        {
            add (sampleRate, 4800, which);
        }
    }

    int size() const
    {
        return static_cast<int> (left.size());
    }

private:
    void add (double sampleRate, int frames, Case which)
    {
        const bool mono = which == Case::mono;
        constexpr double nan = std::numeric_limits<double>::quiet_NaN();
        constexpr double inf = std::numeric_limits<double>::infinity();

        for (int i = 0; i < frames; ++i)
        {
            const double tone = 0.5 * std::sin (i * 0.013) + 0.2 * std::sin (i * 0.41);
            double l = tone + 0.2 * noise();
            double r = mono ? l : 0.8 * tone + 0.2 * noise();

            // Parameters reach the engine as single-precision values.
            DynamicsEngine::Settings s { sampleRate, 0.6, 0.5, static_cast<float> (0.995), false, mono };
            if (which == Case::parametersEverySample)
            {
                s.main = static_cast<float> (0.5 + 0.5 * noise());
                s.warmth = static_cast<float> (0.5 + 0.5 * noise());
                s.output = static_cast<float> (0.75 + 0.25 * noise());
            }

            // Samples that are not numbers, infinite or subnormal, and once a run one so large
            // that the engine starts again.
            if (which == Case::nonFiniteInput)
            {
                if (i % 97 == 5)
                    l = nan;
                if (i % 89 == 3)
                    r = -inf;
                if (i % 61 == 1)
                    l = 1e-310;
                if (i == frames / 2)
                    l = r = 1e300;
            }

            left.push_back (l);
            right.push_back (r);
            settings.push_back (s);
        }
    }

    double noise()
    {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double> (seed >> 8) / 8388608.0 - 1.0;
    }

    std::uint32_t seed = 1;
};

struct Output
{
    std::vector<double> left, right;

    explicit Output (int frames)
        : left (static_cast<std::size_t> (frames))
        , right (static_cast<std::size_t> (frames))
    {
    }

    void keep() const
    {
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
        benchmark::ClobberMemory();
    }
};

using Clock = std::chrono::steady_clock;

template <typename Engine>
Clock::duration timePerSample (Engine& engine, const Material& m, Output& out)
{
    const auto start = Clock::now();
    for (std::size_t i = 0; i < m.left.size(); ++i)
        engine.processSample (m.left[i], m.right[i], &out.left[i], &out.right[i], m.settings[i]);

    out.keep();
    return Clock::now() - start;
}

Clock::duration timeInBlocks (DynamicsEngine& engine, const Material& m, Output& out)
{
    const auto start = Clock::now();
    for (int i = 0; i < m.size(); i += blockSize)
    {
        const int count = std::min (blockSize, m.size() - i);
        engine.process (m.left.data() + i, m.right.data() + i, out.left.data() + i, out.right.data() + i, m.settings.data() + i, count);
    }

    out.keep();
    return Clock::now() - start;
}

/** The samples in which a differs from b; in mono only the left outputs count. */
int differingSamples (const Output& a, const Output& b, const Material& m)
{
    auto differ = [] (double x, double y)
    {
        return std::memcmp (&x, &y, sizeof (x)) != 0;
    };

    int count = 0;
    for (std::size_t i = 0; i < a.left.size(); ++i)
        if (differ (a.left[i], b.left[i]) || (! m.settings[i].mono && differ (a.right[i], b.right[i])))
            ++count;

    return count;
}

void engineAgainstReference (benchmark::State& state, Case which)
{
    const auto sampleRate = static_cast<double> (state.range (0));
    const Material material (sampleRate, which);
    Output blockOut (material.size()), sampleOut (material.size()), referenceOut (material.size());

    DynamicsEngine blocks, samples;
    ReferenceEngine reference;
    blocks.prepare (sampleRate);
    samples.prepare (sampleRate);
    reference.prepare (sampleRate);

    // Totals, and each one's fastest pass: on a loaded machine the fastest passes are the ones
    // that nothing interrupted.
    Clock::duration blockTime {}, sampleTime {}, referenceTime {};
    Clock::duration bestBlock = Clock::duration::max(), bestReference = Clock::duration::max();
    double differing = 0.0;
    for (auto _ : state)
    {
        const auto block = timeInBlocks (blocks, material, blockOut);
        sampleTime += timePerSample (samples, material, sampleOut);
        const auto direct = timePerSample (reference, material, referenceOut);

        blockTime += block;
        referenceTime += direct;
        bestBlock = std::min (bestBlock, block);
        bestReference = std::min (bestReference, direct);

        state.PauseTiming();
        differing += differingSamples (blockOut, referenceOut, material) + differingSamples (sampleOut, referenceOut, material);
        state.ResumeTiming();
    }

    auto nsPerFrame = [&] (Clock::duration d)
    {
        return std::chrono::duration<double, std::nano> (d).count() / (static_cast<double> (state.iterations()) * material.size());
    };

    state.counters["ns_per_frame"] = nsPerFrame (blockTime);
    state.counters["reference_ns"] = nsPerFrame (referenceTime);
    state.counters["ratio"] = nsPerFrame (blockTime) / nsPerFrame (referenceTime);
    state.counters["per_sample_call_ns"] = nsPerFrame (sampleTime);
    state.counters["best_ns_per_frame"] = std::chrono::duration<double, std::nano> (bestBlock).count() / material.size();
    state.counters["best_ratio"] = std::chrono::duration<double> (bestBlock) / std::chrono::duration<double> (bestReference);
    state.counters["differing"] = differing;
}

void atEveryRate (benchmark::internal::Benchmark* b)
{
    b->ArgName ("rate")->Arg (44100)->Arg (48000)->Arg (96000)->Arg (192000)->Unit (benchmark::kMillisecond);
}
} // namespace

BENCHMARK_CAPTURE (engineAgainstReference, fixed_parameters, Case::fixedParameters)->Apply (atEveryRate);
BENCHMARK_CAPTURE (engineAgainstReference, parameters_every_sample, Case::parametersEverySample)->Apply (atEveryRate);
BENCHMARK_CAPTURE (engineAgainstReference, mono, Case::mono)->Apply (atEveryRate);
BENCHMARK_CAPTURE (engineAgainstReference, non_finite_input, Case::nonFiniteInput)->Apply (atEveryRate);

// Prepared for 44.1 kHz, then 44.1, 48, 96 and 192 kHz in turn.
BENCHMARK_CAPTURE (engineAgainstReference, rate_changes, Case::rateChanges)->ArgName ("prepared")->Arg (44100)->Unit (benchmark::kMillisecond);
