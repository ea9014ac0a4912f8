// Compiled once per engine build, with QUORVEL_PROBE naming the function and the engine's names
// renamed to that build's copy.
#include "EngineProbe.h"
#include "EngineTestSupport.h"

std::vector<double> QUORVEL_PROBE()
{
    using engineparts::PeakingFilter;
    std::vector<double> values;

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
        const double rate = i % 3 == 0 ? random.between (4001.0, 400000.0) : rates[i % 8];
        const double width = i % 2 == 0 ? random.between (0.05, 3.0) : (i % 4 == 1 ? 0.86 : 0.43);
        design (rate, random.between (10.0, rate * 0.45), random.between (-24.0, 24.0), width);
        values.push_back (static_cast<double> (PeakingFilter::qualityFactor (width)));
    }

    DynamicsEngine renderer;
    const auto render = enginetest::renderVariedScript (renderer);
    for (const auto* channel : { &render.left, &render.right, &render.level })
        values.insert (values.end(), channel->begin(), channel->end());

    return values;
}
