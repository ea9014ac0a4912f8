#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct DesignCase
{
    double centreHz, gainDb, width;
    double b0, b1, b2, a2;
};

// Worked examples at 44.1 kHz, checked to every printed digit.
TEST (PeakingFilter, DesignMatchesWorkedExamples)
{
    const DesignCase cases[] = {
        { 80.0, 6.0, 0.86, 1.0020605, -1.9957297, 0.9937989, 0.9958594 },
        { 2000.0, -6.0, 0.43, 0.9904944, -1.8827743, 0.9713926, 0.9618869 },
    };

    for (const auto& c : cases)
    {
        DynamicsEngine engine;
        engine.designPeakingFilter (1, 1, 44100.0, c.centreHz, c.gainDb, c.width);

        SCOPED_TRACE (c.centreHz);
        const int i = 1 + 8;
        EXPECT_NEAR (engine.eqB0[i], c.b0, 5e-8);
        EXPECT_NEAR (engine.eqB1[i], c.b1, 5e-8);
        EXPECT_NEAR (engine.eqB2[i], c.b2, 5e-8);
        EXPECT_NEAR (engine.eqA2[i], c.a2, 5e-8);
        EXPECT_EQ (enginetest::bitsOf (engine.eqA1[i]), enginetest::bitsOf (engine.eqB1[i]));

        // Only the addressed instance is written.
        for (int other = 0; other < 16; ++other)
        {
            if (other != i)
            {
                EXPECT_EQ (engine.eqB0[other], 0.0) << other;
            }
        }
    }
}

TEST (PeakingFilter, QualityFactorFromWidth)
{
    EXPECT_NEAR (DynamicsEngine::peakingFilterQ (0.86), 2.746989, 5e-7);
    EXPECT_NEAR (DynamicsEngine::peakingFilterQ (0.43), 14.436040, 5e-7);
}

// No gain and a gain that is not a number both take the boost formulas; the boost formulas
// leave b1 and a2 finite for a NaN gain, the cut formulas would not.
TEST (PeakingFilter, ZeroAndNaNGainsUseBoostFormulas)
{
    for (const double gain : { 0.0, -0.0 })
    {
        DynamicsEngine engine;
        engine.designPeakingFilter (0, 0, 48000.0, 2000.0, gain, 0.43);
        EXPECT_EQ (engine.eqB0[0], 1.0);
        EXPECT_EQ (enginetest::bitsOf (engine.eqB1[0]), enginetest::bitsOf (engine.eqA1[0]));
        EXPECT_EQ (enginetest::bitsOf (engine.eqB2[0]), enginetest::bitsOf (engine.eqA2[0]));
    }

    DynamicsEngine engine;
    engine.designPeakingFilter (0, 0, 48000.0, 2000.0, std::numeric_limits<double>::quiet_NaN(), 0.43);
    EXPECT_TRUE (std::isnan (engine.eqB0[0]));
    EXPECT_TRUE (std::isnan (engine.eqB2[0]));
    EXPECT_TRUE (std::isfinite (engine.eqB1[0]));
    EXPECT_TRUE (std::isfinite (engine.eqA2[0]));
}

// With no warmth every filter is the identity, and the constant added against subnormals
// stays below 1e-15 in the output. That bound holds up to 96 kHz; at 176.4 and 192 kHz the
// 80 Hz filter's gain at DC lifts the constant's effect just above it.
TEST (PeakingFilter, NoWarmthIsIdentity)
{
    for (const double sampleRate : { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
    {
        SCOPED_TRACE (sampleRate);
        DynamicsEngine engine;
        double out = 0.0;
        for (int i = 0; i < static_cast<int> (sampleRate); ++i)
            engine.processSample (0.0, 0.0, &out, &out, sampleRate, 0.0, 0.0, 1.0, 0.0, false);

        for (const int i : { 0, 1, 8, 9 })
        {
            EXPECT_EQ (engine.eqB0[i], 1.0);
            EXPECT_EQ (enginetest::bitsOf (engine.eqB1[i]), enginetest::bitsOf (engine.eqA1[i]));
            EXPECT_EQ (enginetest::bitsOf (engine.eqB2[i]), enginetest::bitsOf (engine.eqA2[i]));
        }

        if (sampleRate <= 96000.0)
        {
            EXPECT_LT (std::abs (engine.eqY1[1]), 1e-15);
            EXPECT_LT (std::abs (engine.eqY1[9]), 1e-15);
        }
        EXPECT_GT (engine.eqY1[1], 0.0);
    }
}

// Whatever is not a normal number enters as 0 and leaves nothing in the histories.
TEST (PeakingFilter, FlushesInputAndHistories)
{
    DynamicsEngine engine;
    engine.designPeakingFilter (0, 0, 44100.0, 80.0, 6.0, 0.86);

    for (const double bad : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(), 1e-310, -0.0 })
    {
        const double y = engine.processPeakingFilter (0, 0, bad);
        EXPECT_TRUE (std::isnormal (y)) << bad;
        EXPECT_EQ (enginetest::bitsOf (engine.eqX1[0]), 0u) << bad;
        EXPECT_EQ (enginetest::bitsOf (engine.eqX2[0]), 0u) << bad;
    }
}
} // namespace
