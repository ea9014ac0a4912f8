#include "EngineTestSupport.h"
#include "ReferenceEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <new>
#include <vector>

using enginetest::bitsOf;
using Settings = DynamicsEngine::Settings;

namespace
{
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

Settings at (double sampleRate, double main, double warmth, double output, bool monitor = false)
{
    return { sampleRate, main, warmth, output, monitor, false };
}

/** Runs a varied signal through an engine; returns the outputs, left and right interleaved. */
template <typename Engine>
std::vector<double> runVaried (Engine& engine, const Settings& settings, int samples, std::uint64_t seed = 3)
{
    enginetest::VariedSignal signal (seed);
    std::vector<double> out;
    for (int i = 0; i < samples; ++i)
    {
        double l, r;
        signal.next (settings.sampleRate, l, r);
        engine.processSample (l, r, &l, &r, settings);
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
// The three windows are the engine's only allocation: made by the first sample, and again only
// when the rate changes.
TEST (DynamicsEngine, AllocatesOnlyForTheFirstSampleAtARate)
{
    allocationCalls = failFromCall = 0;
    DynamicsEngine engine (countingAllocator);
    EXPECT_EQ (allocationCalls, 0);

    runVaried (engine, at (96000.0, 0.5, 0.5, 1.0), 1);
    EXPECT_EQ (allocationCalls, 3);

    runVaried (engine, at (96000.0, 0.5, 0.5, 1.0), 28800 + 100);
    EXPECT_EQ (allocationCalls, 3);

    runVaried (engine, at (44100.0, 0.5, 0.5, 1.0), 20000);
    EXPECT_EQ (allocationCalls, 6);
}

// From 96 to 44.1 kHz mid-stream the windows shrink from 28800 to 13230 entries and their sums and
// position start again, while envelopes and filters carry on; the engine does exactly that.
TEST (DynamicsEngine, SampleRateChangeRestartsTheWindows)
{
    DynamicsEngine engine;
    ReferenceEngine reference;
    expectSameBits (runVaried (engine, at (96000.0, 0.5, 0.5, 1.0), 28800 + 100),
                    runVaried (reference, at (96000.0, 0.5, 0.5, 1.0), 28800 + 100));
    EXPECT_EQ (reference.windowPos, 100);
    const double envelopeBefore = reference.envLow;

    double l = 0.5, r = -0.5;
    double referenceL = l, referenceR = r;
    engine.processSample (l, r, &l, &r, at (44100.0, 0.5, 0.5, 1.0));
    reference.processSample (referenceL, referenceR, &referenceL, &referenceR, at (44100.0, 0.5, 0.5, 1.0));
    EXPECT_EQ (bitsOf (l), bitsOf (referenceL));
    EXPECT_EQ (bitsOf (r), bitsOf (referenceR));

    EXPECT_EQ (reference.windowLow.size(), 13230u);
    EXPECT_EQ (reference.windowPos, 1);
    EXPECT_EQ (reference.sumLow, reference.windowLow[0]);
    EXPECT_EQ (reference.sumMid, reference.windowMid[0]);
    EXPECT_EQ (reference.sumHigh, reference.windowHigh[0]);
    EXPECT_NEAR (reference.envLow, envelopeBefore, 0.5 * envelopeBefore);

    // The position wraps at the new length, and the sum covers exactly the new window; the
    // engine follows through the wrap and past it.
    expectSameBits (runVaried (engine, at (44100.0, 0.5, 0.5, 1.0), 13229 + 5000),
                    runVaried (reference, at (44100.0, 0.5, 0.5, 1.0), 13229 + 5000));
    EXPECT_EQ (reference.windowPos, 5000);
    double windowSum = 0.0;
    for (const double squared : reference.windowLow)
        windowSum += squared;
    EXPECT_NEAR (reference.sumLow, windowSum, 1e-9 * windowSum);
}

// Silence at 44.1 kHz: every band settles at its longest release, and because a small offset is
// added after every envelope step the envelopes settle above 0.
TEST (DynamicsEngine, SilenceSettlesAboveZero)
{
    DynamicsEngine engine;
    ReferenceEngine reference;
    const Settings silence = at (44100.0, 0.5, 0.5, 0.995);

    double l = 0.0, r = 0.0, referenceL = 0.0, referenceR = 0.0;
    for (int i = 0; i < 5 * 44100; ++i)
    {
        engine.processSample (0.0, 0.0, &l, &r, silence);
        reference.processSample (0.0, 0.0, &referenceL, &referenceR, silence);
    }

    EXPECT_NEAR (engine.getLevel(), 0.014742, 5e-7);
    EXPECT_LT (std::abs (l), 1e-12);
    EXPECT_EQ (bitsOf (engine.getLevel()), bitsOf (reference.getLevel()));
    EXPECT_EQ (bitsOf (l), bitsOf (referenceL));

    EXPECT_NEAR (reference.envLow, 0.014752, 5e-7);
    EXPECT_NEAR (reference.envMid, 0.038310, 5e-7);
    EXPECT_NEAR (reference.envHigh, 0.043098, 5e-7);
    EXPECT_EQ (reference.releaseLow, std::exp (std::log (0.01) / (154.0 * 44100.0 * 0.001)));
    EXPECT_EQ (reference.releaseMid, std::exp (std::log (0.01) / (400.0 * 44100.0 * 0.001)));
    EXPECT_EQ (reference.releaseHigh, std::exp (std::log (0.01) / (450.0 * 44100.0 * 0.001)));
    EXPECT_NEAR (reference.attack, 0.90084, 5e-6);
}

// A quiet signal with no warmth sees no compression and no limiting, so the output is the
// input times the drive and the output gain, or with monitor on, the input itself.
TEST (DynamicsEngine, DriveOutputAndMonitorGains)
{
    struct Case
    {
        double main, output;
        bool monitor;
        double gain;
    };

    const Case cases[] = {
        { 0.0, 1.0, false, 1.0 },
        { 1.0, 1.0, false, 7.9433 },
        { 0.0, 0.0, false, 0.1 },
        { 0.0, 0.995, false, 0.98855 },
        { 1.0, 0.995, false, 7.9433 * 0.98855 },
        { 1.0, 0.0, true, 1.0 },
        { 1.0, 1.0, true, 1.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "main " << c.main << " output " << c.output << " monitor " << c.monitor);
        DynamicsEngine engine;
        double inOut = 0.0, inIn = 0.0, maxError = 0.0;
        for (int i = 0; i < 48000; ++i)
        {
            const double in = 0.01 * std::sin (i * 0.05) + 0.005 * std::sin (i * 0.7);
            double l = in, r = -in;
            engine.processSample (l, r, &l, &r, at (48000.0, c.main, 0.0, c.output, c.monitor));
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
    const auto a = runVaried (quiet, at (48000.0, 1.0, 0.7, 0.0, true), 48000);
    const auto b = runVaried (loud, at (48000.0, 1.0, 0.7, 1.0, true), 48000);
    expectSameBits (a, b);
}

// In mono the right output place is never written, and the right side's state does not linger:
// back in stereo the engine sounds like the reference, which clears it.
TEST (DynamicsEngine, MonoWritesOnlyTheLeftOutput)
{
    DynamicsEngine engine;
    ReferenceEngine reference;
    Settings settings = at (48000.0, 1.0, 0.5, 1.0);
    expectSameBits (runVaried (engine, settings, 1000), runVaried (reference, settings, 1000));

    settings.mono = true;
    enginetest::VariedSignal signal (5);
    for (int i = 0; i < 48000; ++i)
    {
        double l, r;
        signal.next (48000.0, l, r);
        double referenceL = l, right = 7.0, referenceRight = 7.0;
        engine.processSample (l, l, &l, &right, settings);
        reference.processSample (referenceL, referenceL, &referenceL, &referenceRight, settings);

        ASSERT_EQ (right, 7.0);
        ASSERT_TRUE (std::isfinite (l));
        ASSERT_EQ (bitsOf (l), bitsOf (referenceL));
    }

    settings.mono = false;
    expectSameBits (runVaried (engine, settings, 1000, 8), runVaried (reference, settings, 1000, 8));
}

// A bad sample is treated exactly as a silent one: nothing of it stays in the state.
TEST (DynamicsEngine, NonNormalInputLeavesNoTrace)
{
    for (const double bad : { nan, inf, -inf, 1e-310, -4.9e-324 })
    {
        SCOPED_TRACE (bad);
        DynamicsEngine withBad, withZero;
        enginetest::VariedSignal signal (9);
        const Settings settings = at (48000.0, 0.8, 0.6, 0.9);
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

            withBad.processSample (badL, badR, &badL, &badR, settings);
            withZero.processSample (zeroL, zeroR, &zeroL, &zeroR, settings);
            a.insert (a.end(), { badL, badR, withBad.getLevel() });
            b.insert (b.end(), { zeroL, zeroR, withZero.getLevel() });
            ASSERT_TRUE (std::isfinite (badL) && std::isfinite (badR));
        }

        expectSameBits (a, b);
    }
}

//==============================================================================
// Rates the engine cannot work at pass the input through, allocate nothing and change nothing.
TEST (DynamicsEngine, UnsupportedSampleRatesPassThrough)
{
    for (const double rate : { 0.0, -0.0, -44100.0, 3.0, 3.4, 4000.0, nan, inf, -inf, 1e10 })
    {
        SCOPED_TRACE (rate);
        allocationCalls = failFromCall = 0;

        DynamicsEngine fresh (countingAllocator);
        double l = 0.3, r = -0.2;
        fresh.processSample (l, r, &l, &r, at (rate, 1.0, 1.0, 1.0));
        EXPECT_EQ (l, 0.3);
        EXPECT_EQ (r, -0.2);
        EXPECT_EQ (allocationCalls, 0);

        DynamicsEngine interrupted (countingAllocator), twin;
        runVaried (interrupted, at (48000.0, 0.7, 0.5, 1.0), 1000);
        runVaried (twin, at (48000.0, 0.7, 0.5, 1.0), 1000);
        EXPECT_EQ (allocationCalls, 3);

        for (const bool mono : { false, true })
        {
            double left = 0.25, right = -0.75;
            Settings settings = at (rate, 0.7, 0.5, 1.0);
            settings.mono = mono;
            interrupted.processSample (left, 0.5, &left, &right, settings);
            EXPECT_EQ (left, 0.25);
            EXPECT_EQ (right, mono ? -0.75 : 0.5);
        }

        // Back at the rate before, it carries on as if nothing had come between.
        expectSameBits (runVaried (interrupted, at (48000.0, 0.7, 0.5, 1.0), 2000, 4),
                        runVaried (twin, at (48000.0, 0.7, 0.5, 1.0), 2000, 4));
        EXPECT_EQ (allocationCalls, 3);
    }

    // Just above 4 kHz and far above the common rates, the engine works.
    for (const double rate : { 4000.5, 768000.0 })
    {
        DynamicsEngine engine;
        double l = 0.3, r = -0.2;
        engine.processSample (l, r, &l, &r, at (rate, 1.0, 1.0, 1.0));
        EXPECT_NE (l, 0.3) << rate;
    }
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
        const auto out = runVaried (engine, at (rate, 0.5, 0.5, 0.995), samples);

        double energy = 0.0;
        for (std::size_t i = 0; i < out.size(); ++i)
        {
            ASSERT_TRUE (std::isfinite (out[i])) << i;
            if (i >= out.size() / 2)
                energy += out[i] * out[i];
        }
        EXPECT_GT (std::sqrt (energy / static_cast<double> (samples)), 0.05);
    }
}

//==============================================================================
// Without memory for the windows the engine passes the input through, leaks nothing, and
// tries again on the next sample.
TEST (DynamicsEngine, FailedWindowAllocationPassesThrough)
{
    for (const int failingCall : { 1, 2, 3 })
    {
        SCOPED_TRACE (failingCall);
        allocationCalls = 0;
        failFromCall = failingCall;
        DynamicsEngine engine (countingAllocator);

        for (int i = 0; i < 10; ++i)
        {
            double l = 0.125 * i, r = -0.5;
            engine.processSample (l, r, &l, &r, at (48000.0, 1.0, 0.5, 1.0));
            EXPECT_EQ (l, 0.125 * i);
            EXPECT_EQ (r, -0.5);
        }

        // One attempt per sample; once memory has run out every attempt stops at its first window.
        EXPECT_EQ (allocationCalls, failingCall + 9);

        // With memory again, the engine starts as a new one would.
        failFromCall = 0;
        DynamicsEngine fresh;
        expectSameBits (runVaried (engine, at (48000.0, 1.0, 0.5, 1.0), 3000),
                        runVaried (fresh, at (48000.0, 1.0, 0.5, 1.0), 3000));
    }
}

//==============================================================================
// The product's engine, with its caches, its windows made ahead and its lanes, against the direct
// form: not a single bit may differ, in the outputs or the level, sample by sample or in blocks.
TEST (DynamicsEngine, MatchesTheReferenceBitForBit)
{
    const auto script = enginetest::variedScript();
    DynamicsEngine perSample, inBlocks;
    ReferenceEngine reference;

    const auto expected = enginetest::playPerSample (reference, script);
    const auto a = enginetest::playPerSample (perSample, script);
    expectSameBits (a.left, expected.left);
    expectSameBits (a.right, expected.right);
    expectSameBits (a.level, expected.level);

    const auto b = enginetest::playInBlocks (inBlocks, script);
    expectSameBits (b.left, expected.left);
    expectSameBits (b.right, expected.right);

    std::vector<double> levelsAtBlockEnds;
    for (const auto end : b.blockEnds)
        levelsAtBlockEnds.push_back (expected.level[end]);
    expectSameBits (b.level, levelsAtBlockEnds);

    // The mono stretch left its right output places alone.
    const std::size_t monoStart = static_cast<std::size_t> (48000 * 2.5 + 44100);
    for (std::size_t i = monoStart; i < monoStart + 22050; ++i)
        ASSERT_EQ (expected.right[i], enginetest::untouched) << i;
}
} // namespace
