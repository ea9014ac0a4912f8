#include "EngineTestSupport.h"
#include "PeakingFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using engineparts::PeakingFilter;

// Worked examples at 44.1 kHz, checked to every printed digit.
TEST (PeakingFilter, DesignMatchesWorkedExamples)
{
    struct Case
    {
        double centreHz, gainDb, width;
        double b0, b1, b2, a2;
    };

    const Case cases[] = {
        { 80.0, 6.0, 0.86, 1.0020605, -1.9957297, 0.9937989, 0.9958594 },
        { 2000.0, -6.0, 0.43, 0.9904944, -1.8827743, 0.9713926, 0.9618869 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.centreHz);
        const auto coefficients = PeakingFilter::design (PeakingFilter::shape (44100.0, c.centreHz, c.width), c.gainDb);
        EXPECT_NEAR (coefficients.b0, c.b0, 5e-8);
        EXPECT_NEAR (coefficients.b1, c.b1, 5e-8);
        EXPECT_NEAR (coefficients.b2, c.b2, 5e-8);
        EXPECT_NEAR (coefficients.a2, c.a2, 5e-8);
        EXPECT_EQ (enginetest::bitsOf (coefficients.a1), enginetest::bitsOf (coefficients.b1));
    }
}

TEST (PeakingFilter, QualityFactorFromWidth)
{
    EXPECT_NEAR (PeakingFilter::qualityFactor (0.86), 2.746989, 5e-7);
    EXPECT_NEAR (PeakingFilter::qualityFactor (0.43), 14.436040, 5e-7);
}

// No gain and a gain that is not a number both take the boost formulas; the boost formulas
// leave b1 and a2 finite for a NaN gain, the cut formulas would not.
TEST (PeakingFilter, ZeroAndNaNGainsUseBoostFormulas)
{
    const auto shape = PeakingFilter::shape (48000.0, 2000.0, 0.43);

    for (const double gain : { 0.0, -0.0 })
    {
        const auto c = PeakingFilter::design (shape, gain);
        EXPECT_EQ (c.b0, 1.0);
        EXPECT_EQ (enginetest::bitsOf (c.b1), enginetest::bitsOf (c.a1));
        EXPECT_EQ (enginetest::bitsOf (c.b2), enginetest::bitsOf (c.a2));
    }

    const auto c = PeakingFilter::design (shape, std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE (std::isnan (c.b0));
    EXPECT_TRUE (std::isnan (c.b2));
    EXPECT_TRUE (std::isfinite (c.b1));
    EXPECT_TRUE (std::isfinite (c.a2));
}

// With no warmth both filters are the identity, and the constant added against subnormals
// stays below 1e-15 in the output of the pair. That bound holds up to 96 kHz; at 176.4 and
// 192 kHz the 80 Hz filter's gain at DC lifts the constant's effect just above it.
TEST (PeakingFilter, NoWarmthIsIdentity)
{
    for (const double sampleRate : { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
    {
        SCOPED_TRACE (sampleRate);
        const auto boost = PeakingFilter::design (PeakingFilter::shape (sampleRate, 80.0, 0.86), 6.0 * 0.0);
        const auto cut = PeakingFilter::design (PeakingFilter::shape (sampleRate, 2000.0, 0.43), -6.0 * 0.0);

        for (const auto& c : { boost, cut })
        {
            EXPECT_EQ (c.b0, 1.0);
            EXPECT_EQ (enginetest::bitsOf (c.b1), enginetest::bitsOf (c.a1));
            EXPECT_EQ (enginetest::bitsOf (c.b2), enginetest::bitsOf (c.a2));
        }

        PeakingFilter boostFilter, cutFilter;
        boostFilter.setCoefficients (boost);
        cutFilter.setCoefficients (cut);
        double out = 0.0;
        for (int i = 0; i < static_cast<int> (sampleRate); ++i)
        {
            const auto both = cutFilter.process (boostFilter.process (enginemaths::Pair::of (0.0)));
            ASSERT_EQ (enginetest::bitsOf (both.lower()), enginetest::bitsOf (both.upper()));
            out = both.lower();
        }

        if (sampleRate <= 96000.0)
        {
            EXPECT_LT (std::abs (out), 1e-15);
        }

        EXPECT_GT (out, 0.0);
    }
}

// Whatever is not a normal number enters as 0 and leaves nothing in the histories: the filter
// goes on exactly as one that was given 0. The bad sample goes to one side at a time; the
// other side, given the same samples in both filters, must not notice.
TEST (PeakingFilter, FlushesInputAndHistories)
{
    using enginemaths::Pair;
    using enginetest::bitsOf;
    const auto c = PeakingFilter::design (PeakingFilter::shape (44100.0, 80.0, 0.86), 6.0);

    for (const double bad : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(), 1e-310, -0.0 })
    {
        for (const bool badOnTheLeft : { true, false })
        {
            SCOPED_TRACE (testing::Message() << bad << (badOnTheLeft ? " on the left" : " on the right"));
            PeakingFilter withBad, withZero;
            withBad.setCoefficients (c);
            withZero.setCoefficients (c);
            for (int i = 0; i < 100; ++i)
            {
                withBad.process (Pair::of (0.3, -0.2));
                withZero.process (Pair::of (0.3, -0.2));
            }

            const Pair y = withBad.process (badOnTheLeft ? Pair::of (bad, 0.25) : Pair::of (0.25, bad));
            const Pair expected = withZero.process (badOnTheLeft ? Pair::of (0.0, 0.25) : Pair::of (0.25, 0.0));
            EXPECT_TRUE (std::isnormal (y.lower()) && std::isnormal (y.upper()));
            EXPECT_EQ (bitsOf (y.lower()), bitsOf (expected.lower()));
            EXPECT_EQ (bitsOf (y.upper()), bitsOf (expected.upper()));

            for (int i = 0; i < 4; ++i)
            {
                const Pair a = withBad.process (Pair::of (0.1, 0.4));
                const Pair b = withZero.process (Pair::of (0.1, 0.4));
                ASSERT_EQ (bitsOf (a.lower()), bitsOf (b.lower()));
                ASSERT_EQ (bitsOf (a.upper()), bitsOf (b.upper()));
            }
        }
    }
}
} // namespace
