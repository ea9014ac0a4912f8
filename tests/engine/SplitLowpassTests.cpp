#include "SplitLowpass.h"

#include <gtest/gtest.h>

namespace
{
using enginemaths::Pair;
using engineparts::SplitLowpass;

// The band-split coefficient is 2 fc / fs wherever the stage is stable; from 2 upwards the
// stage passes its input (coefficient 1). One step from rest shows the coefficient at work in
// both stages, with the small constant that keeps them off subnormals.
TEST (SplitLowpass, CoefficientAndFirstStep)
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
        const double g = SplitLowpass::coefficient (c.cutoff, c.rate);
        EXPECT_EQ (g, c.g);

        // Left and right are independent: the right side starts from silence.
        SplitLowpass stage;
        const Pair first = stage.process (Pair::of (0.5, 0.0), Pair::of (g));
        EXPECT_EQ (first.lower(), c.g * (c.g * 0.5 + 1e-24));
        EXPECT_EQ (first.upper(), c.g * 1e-24);
    }
}

// A steady input comes out unchanged once the stage has settled, at any coefficient it is given.
TEST (SplitLowpass, PassesDirectCurrent)
{
    for (const double g : { 0.03, 11600.0 / 44100.0, 1.0, 1.6 })
    {
        SplitLowpass stage;
        Pair y = Pair::of (0.0);
        for (int i = 0; i < 20000; ++i)
            y = stage.process (Pair::of (0.25, -0.5), Pair::of (g));

        EXPECT_NEAR (y.lower(), 0.25, 1e-12) << g;
        EXPECT_NEAR (y.upper(), -0.5, 1e-12) << g;
    }
}
} // namespace
