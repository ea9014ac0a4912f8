#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr double attackMs = 0.001;
constexpr double longestReleaseMs = 154.0 * 0.0189;

/** Runs the limiter on a constant stereo input and returns the last outputs. */
void settle (DynamicsEngine& engine, double left, double right, double& outL, double& outR, int samples = 200000)
{
    for (int i = 0; i < samples; ++i)
        engine.processLimiter (left, right, &outL, &outR, sampleRate, attackMs, longestReleaseMs, false);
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
        DynamicsEngine engine;
        double outL = 0.0, outR = 0.0;

        // Start from a loud state so that the 0.5 case also shows the reduction decaying fully.
        settle (engine, 4.0, 4.0, outL, outR, 100);
        settle (engine, c.input, c.input, outL, outR);

        SCOPED_TRACE (c.input);
        EXPECT_NEAR (outL, c.expected, c.tolerance);
        EXPECT_EQ (enginetest::bitsOf (outL), enginetest::bitsOf (outR));
    }
}

TEST (Limiter, StereoLinkTakesTheLargerReduction)
{
    DynamicsEngine engine;
    const double left = std::pow (10.0, 6.0 / 20.0);
    double outL = 0.0, outR = 0.0;
    settle (engine, left, 0.1, outL, outR);

    const double gain = std::pow (10.0, -6.039 / 20.0);
    EXPECT_NEAR (engine.limiterReductionDb[0], 6.039, 1e-9);
    EXPECT_NEAR (engine.limiterReductionDb[1], 6.039, 1e-9);
    EXPECT_NEAR (outL, left * gain, 1e-9);
    EXPECT_NEAR (outR, 0.1 * gain, 1e-9);
}

TEST (Limiter, MonoLeavesTheRightSideAlone)
{
    DynamicsEngine engine;
    double outL = 0.0, outR = 0.0;
    settle (engine, 2.0, 3.0, outL, outR, 50);
    ASSERT_GT (engine.limiterReductionDb[1], 0.0);

    outR = 42.0;
    for (int i = 0; i < 5000; ++i)
    {
        engine.processLimiter (1.5, 1.5, &outL, &outR, sampleRate, attackMs, longestReleaseMs, true);
        EXPECT_EQ (outR, 42.0);
        EXPECT_EQ (enginetest::bitsOf (engine.limiterReductionDb[1]), 0u);
        EXPECT_EQ (enginetest::bitsOf (engine.limiterPeakDb[1]), 0u);
    }

    // Without the link the left side is limited on its own level only.
    EXPECT_NEAR (20.0 * std::log10 (outL), -0.1 + (20.0 * std::log10 (1.5) + 0.1) / 100.0, 1e-9);
}

TEST (Limiter, CoefficientsFollowTimesAndSampleRate)
{
    DynamicsEngine engine;
    double outL = 0.0, outR = 0.0;

    engine.processLimiter (0.1, 0.1, &outL, &outR, sampleRate, attackMs, longestReleaseMs, false);
    EXPECT_NEAR (engine.limiterAttackCoef / 1.4e-10, 1.0, 0.02);
    EXPECT_NEAR (engine.limiterReleaseCoef, 0.99224, 5e-6);

    engine.processLimiter (0.1, 0.1, &outL, &outR, sampleRate, attackMs, 0.0189, false);
    EXPECT_NEAR (engine.limiterReleaseCoef, 0.30, 0.005);

    engine.processLimiter (0.1, 0.1, &outL, &outR, 48000.0, attackMs, 0.0189, false);
    EXPECT_EQ (engine.limiterLastSampleRate, 48000.0);
    EXPECT_EQ (engine.limiterReleaseCoef, std::exp (-1000.0 / (48000.0 * 0.0189)));
    EXPECT_EQ (engine.limiterAttackCoef, std::exp (-1000.0 / (48000.0 * attackMs)));
}

// A sample that is not a number, infinite or subnormal is a silent sample to the limiter.
TEST (Limiter, FlushesInputs)
{
    for (const double bad : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e-310 })
    {
        DynamicsEngine engine;
        double outL = 1.0, outR = 1.0;
        settle (engine, 2.0, 2.0, outL, outR, 10);
        engine.processLimiter (bad, bad, &outL, &outR, sampleRate, attackMs, longestReleaseMs, false);

        EXPECT_EQ (enginetest::bitsOf (outL), 0u) << bad;
        EXPECT_EQ (enginetest::bitsOf (outR), 0u) << bad;
        EXPECT_TRUE (std::isfinite (engine.limiterReductionDb[0])) << bad;
        EXPECT_TRUE (std::isfinite (engine.limiterPeakDb[1])) << bad;
    }
}
} // namespace
