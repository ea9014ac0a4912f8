#pragma once

// Shared by the engine tests and by the copies of the probe that drive engines built at other
// optimisation levels; those are compiled with the engine's names renamed, so nothing here may
// depend on them having one particular spelling.

#include "DynamicsEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <vector>

namespace enginetest
{
inline std::uint64_t bitsOf (double x)
{
    std::uint64_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    return bits;
}

/** Rounds to single precision, as parameter values reach the engine. Through memory: GCC 12
    drops a double-to-float-to-double round trip where it vectorises two of them (the engine's
    own rounding works the same way for that reason), which made the test material depend on the
    build: the Release build lost the rounding, the sanitizer builds kept it.
*/
inline double single (double x)
{
    volatile float rounded = static_cast<float> (x);
    return rounded;
}

/** A small deterministic generator, the same on every platform. */
class Random
{
public:
    explicit Random (std::uint64_t seed)
        : state (seed * 0x9e3779b97f4a7c15ull + 1)
    {
    }

    std::uint64_t next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }

    /** Uniform in [0, 1). */
    double unit()
    {
        return static_cast<double> (next() >> 11) * 0x1.0p-53;
    }

    double between (double low, double high)
    {
        return low + (high - low) * unit();
    }

private:
    std::uint64_t state;
};

/** Music-like test material: two drifting partials, noise, and bursts well above full scale. */
class VariedSignal
{
public:
    explicit VariedSignal (std::uint64_t seed)
        : random (seed)
    {
    }

    void next (double sampleRate, double& left, double& right)
    {
        phase1 += 2.0 * 3.141592653589793 * (90.0 + 40.0 * std::sin (slow)) / sampleRate;
        phase2 += 2.0 * 3.141592653589793 * 3100.0 / sampleRate;
        slow += 0.7 / sampleRate;

        if (--burstLeft <= 0)
        {
            burstLeft = static_cast<int> (random.between (0.01, 0.4) * sampleRate);
            burstGain = random.between (0.02, 3.5);
        }

        const double base = 0.5 * std::sin (phase1) + 0.2 * std::sin (phase2);
        left = burstGain * (base + 0.3 * random.between (-1.0, 1.0));
        right = burstGain * (0.8 * base + 0.3 * random.between (-1.0, 1.0));
    }

private:
    Random random;
    double phase1 = 0.0, phase2 = 0.0, slow = 0.0;
    int burstLeft = 0;
    double burstGain = 1.0;
};

/** Input for an engine: each sample's left and right value and its settings. */
struct Run
{
    std::vector<double> left, right;
    std::vector<DynamicsEngine::Settings> settings;

    void add (double l, double r, const DynamicsEngine::Settings& s)
    {
        left.push_back (l);
        right.push_back (s.mono ? l : r);
        settings.push_back (s);
    }

    std::size_t size() const
    {
        return left.size();
    }
};

/** An engine's outputs and level values. Played sample by sample, the level follows every
    sample; played in blocks, only the level after each block's last sample, blockEnds, is known.
*/
struct Render
{
    std::vector<double> left, right, level;
    std::vector<std::size_t> blockEnds;
};

/** What a right output place holds before a mono sample, which must not write it. */
constexpr double untouched = -1.0;

/** Sample by sample, into output places that are not the inputs; in mono the right output place
    must stay untouched.
*/
template <typename Engine>
Render playPerSample (Engine& engine, const Run& run)
{
    Render render;
    for (std::size_t i = 0; i < run.size(); ++i)
    {
        double outL = 0.0, outR = run.settings[i].mono ? untouched : 0.0;
        engine.processSample (run.left[i], run.right[i], &outL, &outR, run.settings[i]);
        render.left.push_back (outL);
        render.right.push_back (outR);
        render.level.push_back (engine.getLevel());
    }

    return render;
}

/** Through the block entry point, in place, in blocks of sizes below, at and above the engine's
    working chunk and of odd lengths. In mono the right input is the left one, as the processor
    hands it over, and the right output place must stay untouched.
*/
inline Render playInBlocks (DynamicsEngine& engine, const Run& run)
{
    constexpr std::size_t sizes[] = { 1, 31, 32, 33, 7, 64, 500, 2, 100, 1000 };

    Render render;
    render.left = run.left;
    for (std::size_t i = 0; i < run.size(); ++i)
        render.right.push_back (run.settings[i].mono ? untouched : run.right[i]);

    for (std::size_t start = 0, next = 0; start < run.size(); ++next)
    {
        std::size_t count = std::min (sizes[next % std::size (sizes)], run.size() - start);

        // One layout per block, as the processor has it.
        for (std::size_t i = 1; i < count; ++i)
        {
            if (run.settings[start + i].mono != run.settings[start].mono)
            {
                count = i;
                break;
            }
        }

        double* left = render.left.data() + start;
        double* right = render.right.data() + start;
        engine.process (left, run.settings[start].mono ? left : right, left, right, run.settings.data() + start, static_cast<int> (count));

        start += count;
        render.level.push_back (engine.getLevel());
        render.blockEnds.push_back (start - 1);
    }

    return render;
}

/** A few seconds of input: static parameters, parameters changing on every sample, switches
    between 44.1, 48, 96 and 192 kHz, a mono stretch, samples that are not numbers, and now and
    then one so large that the engine must start again.
*/
inline Run variedScript()
{
    Run script;
    VariedSignal signal (7);
    Random random (11);

    auto run = [&] (double sampleRate, double seconds, bool mono, auto&& parametersAt)
    {
        DynamicsEngine::Settings settings;
        settings.sampleRate = sampleRate;
        settings.mono = mono;

        const int count = static_cast<int> (sampleRate * seconds);
        for (int i = 0; i < count; ++i)
        {
            parametersAt (i, settings);

            double inL, inR;
            signal.next (sampleRate, inL, inR);
            if (i % 9973 == 5)
                inL = std::numeric_limits<double>::quiet_NaN();
            if (i % 7919 == 3)
                inR = -std::numeric_limits<double>::infinity();
            if (i % 6007 == 1)
                inL = 1e-310;
            if (i % 20011 == 17)
                inL = inR = 1e300;

            script.add (inL, inR, settings);
        }
    };

    auto fixed = [] (double main, double warmth, double output, bool monitor)
    {
        return [=] (int, DynamicsEngine::Settings& s)
        {
            s.main = main;
            s.warmth = warmth;
            s.output = output;
            s.monitor = monitor;
        };
    };

    run (48000.0, 1.5, false, fixed (0.6, 0.5, 0.995, false));

    // Every parameter moves on every sample; the monitor switch flips now and then.
    run (48000.0, 1.0, false, [&] (int i, DynamicsEngine::Settings& s)
         {
        s.main = single (random.unit());
        s.warmth = single (0.5 + 0.5 * std::sin (i * 0.001));
        s.output = single (random.between (0.5, 1.0));
        s.monitor = (i / 4000) % 3 == 2; });

    // The warmth holds while the drive moves, at another sample rate.
    run (44100.0, 1.0, false, [&] (int i, DynamicsEngine::Settings& s)
         {
        s.main = single (0.5 + 0.5 * std::sin (i * 0.0003));
        s.warmth = (i / 11025) % 2 == 0 ? 0.0 : 1.0;
        s.output = 1.0;
        s.monitor = false; });

    run (44100.0, 0.5, true, [&] (int i, DynamicsEngine::Settings& s)
         {
        s.main = 1.0;
        s.warmth = single (random.unit());
        s.output = (i / 5000) % 2 == 0 ? 0.995 : 0.25;
        s.monitor = false; });

    run (96000.0, 0.5, false, fixed (1.0, 0.25, 0.995, true));

    // And at the highest rate, every parameter moving again.
    run (192000.0, 0.25, false, [&] (int i, DynamicsEngine::Settings& s)
         {
        s.main = single (random.unit());
        s.warmth = single (random.unit());
        s.output = single (random.between (0.5, 1.0));
        s.monitor = i % 1000 < 100; });
    return script;
}
} // namespace enginetest
