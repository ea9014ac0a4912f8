// Compiled once per engine build, with QUORVEL_PROBE naming the function and DynamicsEngine
// renamed to that build's copy of the class.
#include "EngineProbe.h"
#include "EngineTestSupport.h"

std::vector<double> QUORVEL_PROBE()
{
    std::vector<double> values;
    DynamicsEngine engine;

    auto design = [&] (int slot, int channel, double rate, double centre, double gain, double width)
    {
        engine.designPeakingFilter (slot, channel, rate, centre, gain, width);
        const int i = slot + 8 * channel;
        values.insert (values.end(), { engine.eqB0[i], engine.eqB1[i], engine.eqB2[i], engine.eqA1[i], engine.eqA2[i] });
    };

    design (0, 0, 44100.0, 80.0, 6.0, 0.86);
    design (1, 1, 44100.0, 2000.0, -6.0, 0.43);

    enginetest::Random random (17);
    const double rates[] = { 8000.0, 11025.0, 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 };
    for (int i = 0; i < 20000; ++i)
    {
        const double rate = i % 3 == 0 ? random.between (4001.0, 400000.0) : rates[i % 8];
        const double width = i % 2 == 0 ? random.between (0.05, 3.0) : (i % 4 == 1 ? 0.86 : 0.43);
        design (i % 2, (i / 2) % 2, rate, random.between (10.0, rate * 0.45), random.between (-24.0, 24.0), width);
        values.push_back (static_cast<double> (DynamicsEngine::peakingFilterQ (width)));
    }

    for (const bool cached : { true, false })
    {
        DynamicsEngine renderer;
        renderer.useCoefficientCache = cached;
        const auto render = enginetest::renderVariedScript (renderer);
        for (const auto* channel : { &render.left, &render.right, &render.level })
            values.insert (values.end(), channel->begin(), channel->end());
    }

    return values;
}
