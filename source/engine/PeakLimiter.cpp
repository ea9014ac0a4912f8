#include "PeakLimiter.h"
#include "EngineMaths.h"

#include <algorithm>
#include <cmath>

namespace engineparts
{
namespace
{
constexpr double ln10 = 2.302585092994046;
constexpr double thresholdDb = -0.1;
constexpr double ratio = 100.0;

using enginemaths::flush;

double levelDb (double x)
{
    return flush (x == 0.0 ? -160.0 : 20.0 * std::log10 (std::abs (x)));
}

double reductionDb (double level)
{
    if (2.0 * (level - thresholdDb) < -0.01)
        return 0.0;

    const double target = flush ((level - thresholdDb) / ratio - 0.1);
    return level - target;
}
} // namespace

double PeakLimiter::coefficient (double timeMs, double sampleRate) noexcept
{
    const enginemaths::ScopedLibraryPrecision precision;
    return std::exp (-1000.0 / (sampleRate * timeMs));
}

void PeakLimiter::process (double inputL, double inputR, double* outputL, double* outputR,
                           double attackCoefficient, double releaseCoefficient, bool mono) noexcept
{
    const enginemaths::ScopedLibraryPrecision precision;
    const double a = flush (inputL);
    const double b = flush (inputR);
    const double targetL = reductionDb (levelDb (a));

    if (mono)
    {
        *outputL = a * left.follow (targetL, attackCoefficient, releaseCoefficient);
        right = {};
        return;
    }

    // Linked: both sides take the larger reduction.
    const double target = std::max (targetL, reductionDb (levelDb (b)));
    *outputL = a * left.follow (target, attackCoefficient, releaseCoefficient);
    *outputR = b * right.follow (target, attackCoefficient, releaseCoefficient);
}

double PeakLimiter::Detector::follow (double targetDb, double attackCoefficient, double releaseCoefficient) noexcept
{
    const double peak = flush (peakDb);
    const double smoothed = flush (reductionDb);

    const double held = std::max (targetDb, (1.0 - releaseCoefficient) * targetDb + releaseCoefficient * peak);
    const double reduction = flush ((1.0 - attackCoefficient) * held + attackCoefficient * smoothed);

    peakDb = flush (held);
    reductionDb = reduction;
    return std::exp (ln10 * (-reduction / 20.0));
}

void PeakLimiter::reset() noexcept
{
    left = {};
    right = {};
}
} // namespace engineparts
