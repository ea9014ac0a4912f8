#include "EngineTestSupport.h"
#include "PeakLimiter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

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
//==============================================================================
// The gain reduction a sample asks for, written out step by step: level in dB, then 0 below the
// knee, otherwise the level less the target level.
double directReduction (double x)
{
    using enginemaths::flush;
    const double level = flush (x == 0.0 ? -160.0 : 20.0 * std::log10 (std::abs (x)));
    if (2.0 * (level - -0.1) < -0.01)
        return 0.0;

    return level - flush ((level - -0.1) / 100.0 - 0.1);
}

::testing::AssertionResult reductionIsDirect (double x)
{
    // Each side on its own, the same sample on both, and the right side left out as in mono.
    const Pair pairs[] = { PeakLimiter::reductionFor (Pair::of (x, -0.5 * x), true), PeakLimiter::reductionFor (Pair::of (-x, -x), true),
                           PeakLimiter::reductionFor (Pair::of (x, 2.0), false) };
    const double expected[] = { directReduction (x), directReduction (-0.5 * x), directReduction (-x), directReduction (-x), directReduction (x), 0.0 };

    for (std::size_t i = 0; i < std::size (pairs); ++i)
    {
        if (enginetest::bitsOf (pairs[i].lower()) != enginetest::bitsOf (expected[2 * i]) || enginetest::bitsOf (pairs[i].upper()) != enginetest::bitsOf (expected[2 * i + 1]))
            return ::testing::AssertionFailure() << "at " << x << ", case " << i << ": " << pairs[i].lower() << ", "
                                                 << pairs[i].upper() << " vs " << expected[2 * i] << ", " << expected[2 * i + 1];
    }

    return ::testing::AssertionSuccess();
}

// Below PeakLimiter::quietBelow the limiter takes the reduction to be 0 without the level's
// log10. That bound lies below the knee, where the reduction written out step by step stops
// being 0; on both sides of the bound, at it, at the knee and around -0.1 dB, where the
// reduction turns from slightly negative to positive, the limiter gives the same bits.
TEST (Limiter, ReductionIsExactOnBothSidesOfTheQuietBound)
{
    const double bound = PeakLimiter::quietBelow;

    // The knee: the smallest magnitude whose reduction is not 0, found by bisection on the bits.
    double below = bound, above = 1.0;
    ASSERT_EQ (directReduction (below), 0.0);
    ASSERT_NE (directReduction (above), 0.0);
    while (std::nextafter (below, 2.0) < above)
    {
        const double middle = below + (above - below) / 2.0;
        if (directReduction (middle) == 0.0)
            below = middle;
        else
            above = middle;
    }
    const double knee = above;
    EXPECT_NEAR (20.0 * std::log10 (knee), -0.105, 1e-9);
    EXPECT_GT (20.0 * std::log10 (knee) - 20.0 * std::log10 (bound), 0.004) << "the bound keeps its margin";

    std::vector<double> samples = { 0.0, DBL_MIN, 1e-300, 0.5, 0.98, 1.0, 1.9953, 1e300, DBL_MAX };
    for (const double point : { bound, knee, std::pow (10.0, -0.1 / 20.0) })
        for (const double step : { -2.0, -1.0, 0.0, 1.0, 2.0 })
            samples.push_back (point + step * (std::nextafter (point, 2.0) - point));

    // And a fine sweep from below the bound to beyond -0.1 dB.
    for (double x = 0.9870; x < 0.9890; x += 1e-7)
        samples.push_back (x);

    for (const double x : samples)
        ASSERT_TRUE (reductionIsDirect (x));
}

// The gain of a reduction, e^(ln 10 × (-reduction / 20)), with the exponential skipped where it is
// 1 and the second side's skipped where both sides carry the same reduction.
TEST (Limiter, GainIsTheDirectFormula)
{
    constexpr double ln10 = 2.302585092994046;
    auto direct = [] (double reduction)
    {
        return std::exp (ln10 * (-reduction / 20.0));
    };

    // Around the reduction whose exponent is 2^-54, where the exponential is no longer skipped.
    const double tiny = 0x1p-54 * 20.0 / ln10;
    std::vector<double> reductions = { 0.0, DBL_MIN, 1e-300, 1e-17, 1e-10, 0.099, 6.039, -0.005, 1e5 };
    for (double r = 0.5 * tiny; r < 2.0 * tiny; r += tiny / 997.0)
        reductions.push_back (r);

    for (const double a : reductions)
    {
        for (const double b : { a, -a, 0.5 * a + 0.01 })
        {
            const Pair both = PeakLimiter::gainFor (Pair::of (a, b), true);
            ASSERT_EQ (enginetest::bitsOf (both.lower()), enginetest::bitsOf (direct (a))) << a;
            ASSERT_EQ (enginetest::bitsOf (both.upper()), enginetest::bitsOf (direct (b))) << b;
            ASSERT_EQ (enginetest::bitsOf (PeakLimiter::gainFor (Pair::of (b, a), false).lower()), enginetest::bitsOf (direct (b))) << b;
        }
    }
}
} // namespace
