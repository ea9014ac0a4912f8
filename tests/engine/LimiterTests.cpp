#include "EngineTestSupport.h"
#include "PeakLimiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using enginemaths::Pair;
using engineparts::PeakLimiter;

constexpr double sampleRate = 44100.0;
const double attack = PeakLimiter::coefficient (0.001, sampleRate);
const double longestRelease = PeakLimiter::coefficient (154.0 * 0.0189, sampleRate);

/** A limiter with the attack and the longest release the engine gives it at 44.1 kHz. */
PeakLimiter makeLimiter()
{
    PeakLimiter limiter;
    limiter.setAttack (attack);
    limiter.setRelease (longestRelease);
    return limiter;
}

/** One sample through the limiter; in mono the right output place is left alone. */
void limit (PeakLimiter& limiter, double left, double right, double& outL, double& outR, bool mono = false)
{
    const Pair out = limiter.process (Pair::of (left, right), mono);
    outL = out.lower();
    if (! mono)
        outR = out.upper();
}

/** Runs the limiter on a constant stereo input and returns the last outputs. */
void settle (PeakLimiter& limiter, double left, double right, double& outL, double& outR, int samples = 200000)
{
    for (int i = 0; i < samples; ++i)
        limit (limiter, left, right, outL, outR);
}

TEST (Limiter, Coefficients)
{
    // The attack is practically instantaneous; the release lies between about 0.30 and 0.99224
    // over the times the engine gives it.
    EXPECT_NEAR (attack / 1.4e-10, 1.0, 0.02);
    EXPECT_NEAR (longestRelease, 0.99224, 5e-6);
    EXPECT_NEAR (PeakLimiter::coefficient (0.0189, sampleRate), 0.30, 0.005);
    EXPECT_EQ (PeakLimiter::coefficient (0.0189, 48000.0), std::exp (-1000.0 / (48000.0 * 0.0189)));
}

TEST (Limiter, SteadyStates)
{
    struct Case
    {
        double input, expected, tolerance;
    };

    const Case cases[] = {
        { 1.0, 0.98867, 5e-6 },      // 0 dB comes out 0.099 dB lower
        { 1.9953, 0.99552, 5e-6 },   // +6 dB comes out at -0.039 dB
        { 0.5, 0.5, 0.0 },           // below the knee: untouched
        { -1.9953, -0.99552, 5e-6 }, // the sign is kept
    };

    for (const auto& c : cases)
    {
        auto limiter = makeLimiter();
        double outL = 0.0, outR = 0.0;

        // Start from a loud state so that the 0.5 case also shows the reduction decaying fully.
        settle (limiter, 4.0, 4.0, outL, outR, 100);
        settle (limiter, c.input, c.input, outL, outR);

        SCOPED_TRACE (c.input);
        EXPECT_NEAR (outL, c.expected, c.tolerance);
        EXPECT_EQ (enginetest::bitsOf (outL), enginetest::bitsOf (outR));
    }
}

// With the left side at +6 dB and the right at -20 dB, both are reduced by 6.039 dB.
TEST (Limiter, StereoLinkTakesTheLargerReduction)
{
    auto limiter = makeLimiter();
    const double left = std::pow (10.0, 6.0 / 20.0);
    double outL = 0.0, outR = 0.0;
    settle (limiter, left, 0.1, outL, outR);

    const double gain = std::pow (10.0, -6.039 / 20.0);
    EXPECT_NEAR (outL, left * gain, 1e-9);
    EXPECT_NEAR (outR, 0.1 * gain, 1e-9);
}

TEST (Limiter, MonoLeavesTheRightSideAlone)
{
    auto limiter = makeLimiter();
    double outL = 0.0, outR = 0.0;
    settle (limiter, 2.0, 3.0, outL, outR, 50);

    outR = 42.0;
    for (int i = 0; i < 5000; ++i)
    {
        limit (limiter, 1.5, 1.5, outL, outR, true);
        ASSERT_EQ (outR, 42.0);
    }

    // Without the link the left side is limited on its own level only.
    EXPECT_NEAR (20.0 * std::log10 (outL), -0.1 + (20.0 * std::log10 (1.5) + 0.1) / 100.0, 1e-9);

    // The right side's reduction was cleared: back in stereo below the knee, the right passes
    // untouched while the left still releases what it held.
    limit (limiter, 0.1, 0.1, outL, outR);
    EXPECT_LT (outL, 0.1);
    EXPECT_EQ (outR, 0.1);
}

// A sample that is not a number, infinite or subnormal is a silent sample to the limiter, and
// leaves its state as a silent sample would.
TEST (Limiter, FlushesInputs)
{
    for (const double bad : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e-310 })
    {
        SCOPED_TRACE (bad);
        auto withBad = makeLimiter();
        auto withZero = makeLimiter();
        double outL = 1.0, outR = 1.0;
        settle (withBad, 2.0, 2.0, outL, outR, 10);
        settle (withZero, 2.0, 2.0, outL, outR, 10);

        limit (withBad, bad, bad, outL, outR);
        EXPECT_EQ (enginetest::bitsOf (outL), 0u);
        EXPECT_EQ (enginetest::bitsOf (outR), 0u);

        double zeroL = 1.0, zeroR = 1.0;
        limit (withZero, 0.0, 0.0, zeroL, zeroR);
        for (int i = 0; i < 100; ++i)
        {
            limit (withBad, 1.5, 1.2, outL, outR);
            limit (withZero, 1.5, 1.2, zeroL, zeroR);
            ASSERT_EQ (enginetest::bitsOf (outL), enginetest::bitsOf (zeroL));
            ASSERT_EQ (enginetest::bitsOf (outR), enginetest::bitsOf (zeroR));
        }
    }
}
} // namespace
