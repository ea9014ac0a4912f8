#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <new>
#include <vector>

using enginetest::bitsOf;

namespace
{
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

struct Parameters
{
    double main = 0.0, warmth = 0.0, output = 1.0, monitor = 0.0;
};

/** Runs a varied signal through the engine; returns the outputs, left and right interleaved. */
std::vector<double> runVaried (DynamicsEngine& engine, double sampleRate, int samples, const Parameters& p = {},
                               std::uint64_t seed = 3)
{
    enginetest::VariedSignal signal (seed);
    std::vector<double> out;
    for (int i = 0; i < samples; ++i)
    {
        double l, r;
        signal.next (sampleRate, l, r);
        engine.processSample (l, r, &l, &r, sampleRate, p.main, p.warmth, p.output, p.monitor, false);
        out.push_back (l);
        out.push_back (r);
    }
    return out;
}

void expectSameBits (const std::vector<double>& a, const std::vector<double>& b)
{
    ASSERT_EQ (a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ (bitsOf (a[i]), bitsOf (b[i])) << "at " << i << ": " << a[i] << " vs " << b[i];
}

//==============================================================================
// Counts window allocations and fails them from a chosen call on.
int allocationCalls = 0;
int failFromCall = 0;

double* countingAllocator (std::size_t length)
{
    ++allocationCalls;
    if (failFromCall > 0 && allocationCalls >= failFromCall)
        return nullptr;
    return new (std::nothrow) double[length]();
}

//==============================================================================
TEST (DynamicsEngine, StartsEmptyAndAllocatesOnTheFirstSample)
{
    DynamicsEngine engine;
    EXPECT_EQ (engine.windowLow, nullptr);
    EXPECT_EQ (engine.windowMid, nullptr);
    EXPECT_EQ (engine.windowHigh, nullptr);
    EXPECT_EQ (engine.windowSampleRate, 0.0);
    EXPECT_EQ (engine.denormalOffset, 1e-24);
    EXPECT_EQ (engine.envLow, 0.0);
    EXPECT_EQ (engine.levelValue, 0.0);

    allocationCalls = failFromCall = 0;
    engine.windowAllocator = countingAllocator;

    double l = 0.0, r = 0.0;
    engine.processSample (0.1, 0.1, &l, &r, 44100.0, 0.0, 0.0, 1.0, 0.0, false);
    EXPECT_NE (engine.windowLow, nullptr);
    EXPECT_NE (engine.windowMid, nullptr);
    EXPECT_NE (engine.windowHigh, nullptr);
    EXPECT_EQ (engine.windowSampleRate, 44100.0);
    EXPECT_EQ (engine.windowPos, 1);
    EXPECT_EQ (allocationCalls, 3);

    // The three windows are the only allocation: none while the rate stays.
    runVaried (engine, 44100.0, 1000);
    EXPECT_EQ (allocationCalls, 3);
}

// A reset frees the windows (nothing leaks) and the next sample starts over.
TEST (DynamicsEngine, ResetFreesTheWindows)
{
    DynamicsEngine engine, fresh;
    runVaried (engine, 48000.0, 1000, { 0.7, 0.5, 1.0, 0.0 });
    engine.resetState();
    EXPECT_EQ (engine.windowLow, nullptr);
    EXPECT_EQ (engine.windowSampleRate, 0.0);
    EXPECT_EQ (engine.envLow, 0.0);
    expectSameBits (runVaried (engine, 48000.0, 1000, { 0.7, 0.5, 1.0, 0.0 }),
                    runVaried (fresh, 48000.0, 1000, { 0.7, 0.5, 1.0, 0.0 }));
}

TEST (DynamicsEngine, SampleRateChangeRestartsTheWindows)
{
    DynamicsEngine engine;
    allocationCalls = failFromCall = 0;
    engine.windowAllocator = countingAllocator;

    runVaried (engine, 96000.0, 28800 + 100, { 0.5, 0.5, 1.0, 0.0 });
    EXPECT_EQ (engine.windowPos, 100);
    const double envelopeBefore = engine.envLow;

    double l = 0.5, r = -0.5;
    engine.processSample (l, r, &l, &r, 44100.0, 0.5, 0.5, 1.0, 0.0, false);
    EXPECT_EQ (allocationCalls, 6);
    EXPECT_EQ (engine.windowSampleRate, 44100.0);
    EXPECT_EQ (engine.windowPos, 1);
    EXPECT_EQ (engine.sumLow, engine.windowLow[0]);
    EXPECT_EQ (engine.sumMid, engine.windowMid[0]);
    EXPECT_EQ (engine.sumHigh, engine.windowHigh[0]);

    // Envelopes and filter histories carry over.
    EXPECT_NEAR (engine.envLow, envelopeBefore, 0.5 * envelopeBefore);

    // The window is now 13230 long: the position wraps there and the sum covers exactly it.
    runVaried (engine, 44100.0, 13229, { 0.5, 0.5, 1.0, 0.0 });
    EXPECT_EQ (engine.windowPos, 0);
    double windowSum = 0.0;
    for (int i = 0; i < 13230; ++i)
        windowSum += engine.windowLow[i];
    EXPECT_NEAR (engine.sumLow, windowSum, 1e-9 * windowSum);
}

TEST (DynamicsEngine, SilenceSettlesAboveZero)
{
    DynamicsEngine engine;
    double l = 0.0, r = 0.0;
    for (int i = 0; i < 5 * 44100; ++i)
        engine.processSample (0.0, 0.0, &l, &r, 44100.0, 0.5, 0.5, 0.995, 0.0, false);

    EXPECT_NEAR (engine.envLow, 0.014752, 5e-7);
    EXPECT_NEAR (engine.envMid, 0.038310, 5e-7);
    EXPECT_NEAR (engine.envHigh, 0.043098, 5e-7);
    EXPECT_NEAR (engine.levelValue, 0.014742, 5e-7);

    // Each band sits at its longest release.
    EXPECT_EQ (engine.releaseLow, std::exp (std::log (0.01) / (154.0 * 44100.0 * 0.001)));
    EXPECT_EQ (engine.releaseMid, std::exp (std::log (0.01) / (400.0 * 44100.0 * 0.001)));
    EXPECT_EQ (engine.releaseHigh, std::exp (std::log (0.01) / (450.0 * 44100.0 * 0.001)));
    EXPECT_NEAR (engine.attackLow, 0.90084, 5e-6);
    EXPECT_LT (std::abs (l), 1e-12);
}

// A quiet signal with no warmth sees no compression and no limiting, so the output is the
// input times the drive and the output gain, or with monitor on, the input itself.
TEST (DynamicsEngine, DriveOutputAndMonitorGains)
{
    struct Case
    {
        Parameters parameters;
        double gain;
    };

    const Case cases[] = {
        { { 0.0, 0.0, 1.0, 0.0 }, 1.0 },
        { { 1.0, 0.0, 1.0, 0.0 }, 7.9433 },
        { { 0.0, 0.0, 0.0, 0.0 }, 0.1 },
        { { 0.0, 0.0, 0.995, 0.0 }, 0.98855 },
        { { 1.0, 0.0, 0.995, 0.0 }, 7.9433 * 0.98855 },
        { { 1.0, 0.0, 0.0, 1.0 }, 1.0 },
        { { 1.0, 0.0, 1.0, 1.0 }, 1.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "main " << c.parameters.main << " output " << c.parameters.output
                                         << " monitor " << c.parameters.monitor);
        DynamicsEngine engine;
        double inOut = 0.0, inIn = 0.0, maxError = 0.0;
        for (int i = 0; i < 48000; ++i)
        {
            const double in = 0.01 * std::sin (i * 0.05) + 0.005 * std::sin (i * 0.7);
            double l = in, r = -in;
            engine.processSample (l, r, &l, &r, 48000.0, c.parameters.main, c.parameters.warmth,
                                  c.parameters.output, c.parameters.monitor, false);
            inOut += in * l;
            inIn += in * in;
            maxError = std::max (maxError, std::abs (l - c.gain * in));
        }

        EXPECT_NEAR (inOut / inIn, c.gain, 5e-5 * c.gain);
        EXPECT_LT (maxError, 1e-6);
    }
}

TEST (DynamicsEngine, MonitorIgnoresOutputLevel)
{
    DynamicsEngine quiet, loud;
    const auto a = runVaried (quiet, 48000.0, 48000, { 1.0, 0.7, 0.0, 1.0 });
    const auto b = runVaried (loud, 48000.0, 48000, { 1.0, 0.7, 1.0, 1.0 });
    expectSameBits (a, b);
}

TEST (DynamicsEngine, MonoWritesOnlyTheLeftOutput)
{
    DynamicsEngine engine;
    runVaried (engine, 48000.0, 1000, { 1.0, 0.5, 1.0, 0.0 });
    ASSERT_NE (engine.limiterReductionDb[1], 0.0);

    enginetest::VariedSignal signal (5);
    for (int i = 0; i < 48000; ++i)
    {
        double l, r;
        signal.next (48000.0, l, r);
        double right = 7.0;
        engine.processSample (l, l, &l, &right, 48000.0, 1.0, 0.5, 1.0, 0.0, true);

        ASSERT_EQ (right, 7.0);
        ASSERT_TRUE (std::isfinite (l));
        ASSERT_EQ (bitsOf (engine.limiterReductionDb[1]), 0u);
        ASSERT_EQ (bitsOf (engine.limiterPeakDb[1]), 0u);
    }
}

// A bad sample is treated exactly as a silent one: nothing of it stays in the state.
TEST (DynamicsEngine, NonNormalInputLeavesNoTrace)
{
    for (const double bad : { nan, inf, -inf, 1e-310, -4.9e-324 })
    {
        SCOPED_TRACE (bad);
        DynamicsEngine withBad, withZero;
        enginetest::VariedSignal signal (9);
        std::vector<double> a, b;

        for (int i = 0; i < 9600; ++i)
        {
            double l, r;
            signal.next (48000.0, l, r);

            double badL = l, badR = r, zeroL = l, zeroR = r;
            if (i == 1000 || i == 3000)
            {
                badL = bad;
                zeroL = 0.0;
            }
            if (i == 2000 || i == 3000)
            {
                badR = bad;
                zeroR = 0.0;
            }

            withBad.processSample (badL, badR, &badL, &badR, 48000.0, 0.8, 0.6, 0.9, 0.0, false);
            withZero.processSample (zeroL, zeroR, &zeroL, &zeroR, 48000.0, 0.8, 0.6, 0.9, 0.0, false);
            a.insert (a.end(), { badL, badR, withBad.levelValue });
            b.insert (b.end(), { zeroL, zeroR, withZero.levelValue });
            ASSERT_TRUE (std::isfinite (badL) && std::isfinite (badR));
        }

        expectSameBits (a, b);
    }
}

//==============================================================================
// Rates the engine cannot work at pass the input through and change nothing.
TEST (DynamicsEngine, UnsupportedSampleRatesPassThrough)
{
    for (const double rate : { 0.0, -0.0, -44100.0, 3.0, 3.4, 4000.0, nan, inf, -inf, 1e10 })
    {
        SCOPED_TRACE (rate);
        EXPECT_FALSE (DynamicsEngine::isSupportedSampleRate (rate));

        DynamicsEngine fresh;
        double l = 0.3, r = -0.2;
        fresh.processSample (l, r, &l, &r, rate, 1.0, 1.0, 1.0, 0.0, false);
        EXPECT_EQ (l, 0.3);
        EXPECT_EQ (r, -0.2);
        EXPECT_EQ (fresh.windowLow, nullptr);
        EXPECT_EQ (fresh.windowSampleRate, 0.0);

        DynamicsEngine interrupted, twin;
        runVaried (interrupted, 48000.0, 1000, { 0.7, 0.5, 1.0, 0.0 });
        runVaried (twin, 48000.0, 1000, { 0.7, 0.5, 1.0, 0.0 });
        const auto* window = interrupted.windowLow;
        const auto position = interrupted.windowPos;

        for (const bool mono : { false, true })
        {
            double left = 0.25, right = -0.75;
            interrupted.processSample (left, 0.5, &left, &right, rate, 0.7, 0.5, 1.0, 0.0, mono);
            EXPECT_EQ (left, 0.25);
            EXPECT_EQ (right, mono ? -0.75 : 0.5);
        }

        EXPECT_EQ (interrupted.windowLow, window);
        EXPECT_EQ (interrupted.windowPos, position);
        EXPECT_EQ (interrupted.windowSampleRate, 48000.0);
        expectSameBits (runVaried (interrupted, 48000.0, 2000, { 0.7, 0.5, 1.0, 0.0 }, 4),
                        runVaried (twin, 48000.0, 2000, { 0.7, 0.5, 1.0, 0.0 }, 4));
    }

    EXPECT_TRUE (DynamicsEngine::isSupportedSampleRate (4000.5));
    EXPECT_TRUE (DynamicsEngine::isSupportedSampleRate (768000.0));
}

// Low but real rates, including those where a band-split coefficient is exactly 1 or would
// reach 2, give finite, audible output.
TEST (DynamicsEngine, LowSampleRatesStayFiniteAndAudible)
{
    for (const double rate : { 4000.5, 8000.0, 11025.0, 11600.0, 12000.0, 12940.0, 16000.0, 22050.0, 25880.0 })
    {
        SCOPED_TRACE (rate);
        DynamicsEngine engine;
        const int samples = static_cast<int> (2 * rate);
        const auto out = runVaried (engine, rate, samples, { 0.5, 0.5, 0.995, 0.0 });

        double energy = 0.0;
        for (std::size_t i = 0; i < out.size(); ++i)
        {
            ASSERT_TRUE (std::isfinite (out[i])) << i;
            if (i >= out.size() / 2)
                energy += out[i] * out[i];
        }
        EXPECT_GT (std::sqrt (energy / static_cast<double> (samples)), 0.05);

        for (int k = 0; k < 8; ++k)
        {
            EXPECT_EQ (bitsOf (engine.splitFeedback[k]), 0u) << k;
            EXPECT_TRUE (std::isfinite (engine.splitStage2[k])) << k;
        }
    }
}

// The band-split coefficient is 2 fc / fs wherever the stage is stable; from 2 upwards the
// stage passes its input (coefficient 1).
TEST (DynamicsEngine, BandSplitCoefficient)
{
    struct Case
    {
        double rate, cutoff, g;
    };

    const Case cases[] = {
        { 44100.0, 5800.0, 11600.0 / 44100.0 },
        { 44100.0, 12940.0, 25880.0 / 44100.0 },
        { 16000.0, 12940.0, 25880.0 / 16000.0 },
        { 11600.0, 5800.0, 1.0 },
        { 25880.0, 12940.0, 1.0 },
        { 12940.0, 12940.0, 1.0 },
        { 8000.0, 12940.0, 1.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, cutoff " << c.cutoff);
        DynamicsEngine engine;
        const double y = engine.processTwoPoleLowpass (0.5, c.rate, c.cutoff, 0.0, 5);
        const double s1 = c.g * 0.5 + 1e-24;
        EXPECT_EQ (engine.splitStage1[5], s1);
        EXPECT_EQ (engine.splitStage2[5], c.g * s1);
        EXPECT_EQ (y, c.g * s1);
        EXPECT_EQ (bitsOf (engine.splitFeedback[5]), 0u);
    }

    // With resonance the written feedback stands.
    DynamicsEngine engine;
    engine.processTwoPoleLowpass (0.5, 44100.0, 5800.0, 0.25, 0);
    const double g = 11600.0 / 44100.0;
    EXPECT_EQ (engine.splitFeedback[0], 0.25 / (1.0 - g) + 0.25);
}

//==============================================================================
// Without memory for the windows the engine passes the input through, leaks nothing, and
// tries again on the next sample.
TEST (DynamicsEngine, FailedWindowAllocationPassesThrough)
{
    for (const int failingCall : { 1, 2, 3 })
    {
        SCOPED_TRACE (failingCall);
        DynamicsEngine engine;
        const auto normalAllocator = engine.windowAllocator;
        engine.windowAllocator = countingAllocator;
        allocationCalls = 0;
        failFromCall = failingCall;

        for (int i = 0; i < 10; ++i)
        {
            double l = 0.125 * i, r = -0.5;
            engine.processSample (l, r, &l, &r, 48000.0, 1.0, 0.5, 1.0, 0.0, false);
            EXPECT_EQ (l, 0.125 * i);
            EXPECT_EQ (r, -0.5);
        }

        // One attempt per sample; once memory has run out every attempt stops at its first window.
        EXPECT_EQ (allocationCalls, failingCall + 9);
        EXPECT_EQ (engine.windowLow, nullptr);
        EXPECT_EQ (engine.windowMid, nullptr);
        EXPECT_EQ (engine.windowHigh, nullptr);
        EXPECT_EQ (engine.windowSampleRate, 0.0);

        engine.windowAllocator = normalAllocator;
        double l = 0.1, r = 0.1;
        engine.processSample (l, r, &l, &r, 48000.0, 1.0, 0.5, 1.0, 0.0, false);
        EXPECT_NE (engine.windowHigh, nullptr);
        EXPECT_NE (l, 0.1);
    }
}

//==============================================================================
// The cached coefficients must not change a single bit of the result.
TEST (DynamicsEngine, CachedFormMatchesDirectForm)
{
    DynamicsEngine cached, direct;
    direct.useCoefficientCache = false;

    const auto a = enginetest::renderVariedScript (cached);
    const auto b = enginetest::renderVariedScript (direct);
    expectSameBits (a.left, b.left);
    expectSameBits (a.right, b.right);
    expectSameBits (a.level, b.level);

    auto state = [] (const DynamicsEngine& e)
    {
        std::vector<double> s { e.limiterReductionDb[0], e.limiterReductionDb[1], e.limiterPeakDb[0], e.limiterPeakDb[1],
                                e.limiterAttackCoef, e.limiterReleaseCoef, e.envLow, e.envMid, e.envHigh,
                                e.attackLow, e.releaseLow, e.releaseMid, e.releaseHigh, e.sumLow, e.sumMid, e.sumHigh,
                                static_cast<double> (e.windowPos) };
        for (const auto* array : { e.eqX1, e.eqX2, e.eqY1, e.eqY2, e.eqB0, e.eqB1, e.eqB2, e.eqA1, e.eqA2 })
            s.insert (s.end(), array, array + 16);
        for (const auto* array : { e.splitStage1, e.splitStage2, e.splitFeedback })
            s.insert (s.end(), array, array + 8);
        return s;
    };
    expectSameBits (state (cached), state (direct));

    // The mono stretch left its right output places alone.
    const std::size_t monoStart = static_cast<std::size_t> (48000 * 2.5 + 44100);
    for (std::size_t i = monoStart; i < monoStart + 22050; ++i)
        ASSERT_EQ (a.right[i], -123.0) << i;
}
} // namespace
