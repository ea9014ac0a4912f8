// Compiled once per engine build, with QUORVEL_PROBE naming the function and the engine's names
// renamed to that build's copy.
#include "EngineLanes.h"
#include "EngineProbe.h"
#include "EngineTestSupport.h"

#include <cfloat>
#include <limits>

// Appends every value in a fixed order and count, so the vectors from the different builds can be
// compared element by element.
std::vector<double> QUORVEL_PROBE()
{
    using engineparts::PeakingFilter;
    std::vector<double> values;

    // Each design appends five coefficients, in the order b0, b1, b2, a1, a2.
    auto design = [&] (double rate, double centre, double gain, double width)
    {
        const auto c = PeakingFilter::design (PeakingFilter::shape (rate, centre, width), gain);
        values.insert (values.end(), { c.b0, c.b1, c.b2, c.a1, c.a2 });
    };

    design (44100.0, 80.0, 6.0, 0.86);
    design (44100.0, 2000.0, -6.0, 0.43);

    enginetest::Random random (17);
    const double rates[] = { 8000.0, 11025.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 };
    for (int i = 0; i < 20000; ++i)
    {
        // Every third iteration draws a rate between 4001 and 400000; the others take rates[i %
        // 8], so i = 1 gives 11025. Even i draws a width, i % 4 == 1 takes 0.86 and i % 4 == 3
        // takes 0.43.
        const double rate = i % 3 == 0 ? random.between (4001.0, 400000.0) : rates[i % 8];
        const double width = i % 2 == 0 ? random.between (0.05, 3.0) : (i % 4 == 1 ? 0.86 : 0.43);
        // The centre stays at or below 0.45 of the rate, under half the rate.
        design (rate, random.between (10.0, rate * 0.45), random.between (-24.0, 24.0), width);
        // Each iteration therefore adds six values: five coefficients, then this factor.
        values.push_back (static_cast<double> (PeakingFilter::qualityFactor (width)));
    }

    // Every operation of the lanes on pairs of values at the edges of the number range, where
    // the register form and the form of two doubles could part.
    using enginemaths::Pair;
    const double edges[] = { 0.0, -0.0, DBL_MIN, -DBL_MIN, DBL_MIN / 2.0, -4.9e-324, DBL_MAX, -DBL_MAX,
                             std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(), 1.0, -2.5, 0.3 };

    for (const double a : edges)
    {
        for (const double b : edges)
        {
            // y holds x's lanes swapped, so each binary operation meets (a, b) in one lane and (b,
            // a) in the other.
            const Pair x = Pair::of (a, b);
            const Pair y = Pair::of (b, a);
            for (const Pair& p : { x + y, x - y, x * y, x / y, -x, absolute (x), squareRoot (x), flush (x),
                                   maximum (x, y), select (x < y, x, y), select (x > y, x, y), select (x != y, x, y),
                                   lowers (x, y), uppers (x, y), lowerInBoth (x), upperInBoth (x) })
                values.insert (values.end(), { p.lower(), p.upper() });

            // One flag per pair of edges, 1.0 or 0.0.
            values.push_back (enginemaths::allFinite ({ x, y }) ? 1.0 : 0.0);
        }
    }

    const auto script = enginetest::variedScript();
    // Two engines, so neither play inherits state from the other; both take the same script.
    DynamicsEngine perSample, inBlocks;
    const auto samples = enginetest::playPerSample (perSample, script);
    const auto blocks = enginetest::playInBlocks (inBlocks, script);
    // blocks.level holds one value per block, not per sample, so it is shorter than the other
    // channels.
    for (const auto* channel : { &samples.left, &samples.right, &samples.level, &blocks.left, &blocks.right, &blocks.level })
        values.insert (values.end(), channel->begin(), channel->end());

    return values;
}
