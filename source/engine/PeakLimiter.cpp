#include "PeakLimiter.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace engineparts
{
namespace
{
using enginemaths::Pair;

constexpr double ln10 = 2.302585092994046;
constexpr double thresholdDb = -0.1;
constexpr double ratio = 100.0;

/** Below this magnitude the reduction is exactly 0, so the level's log10 is not needed. The
    reduction is 0 wherever 2 (level + 0.1) < -0.01, that is for levels below -0.105 dB; here
    the level is at most 20 log10 (0.9875) = -0.1093 dB, and the rounding of log10, of the
    product and of the sums moves it by far less than the 0.004 dB to spare (a few units in the
    last place, under 1e-16 dB). -160 dB, the level of a 0 sample, gives the same 0.
*/
constexpr double quietBelow = 0.9875;
constexpr double silentLevelDb = -160.0;

/** e^x is 1 to within half a unit in the last place wherever |x| < 2^-54: e^x then lies between
    1 - 2^-54 and 1 + 2^-54, and the doubles next to 1 are 1 - 2^-53 and 1 + 2^-52. The tests
    check that the maths library returns exactly 1 there.
*/
constexpr double exponentGivingOne = 0x1p-54;

double levelDb (double x, bool wanted)
{
    const double magnitude = std::abs (x);
    if (! wanted || magnitude < quietBelow)
        return silentLevelDb;

    return enginemaths::flush (20.0 * std::log10 (magnitude));
}

double exponential (double x)
{
    return std::abs (x) < exponentGivingOne ? 1.0 : std::exp (x);
}

bool sameBits (double a, double b)
{
    return std::memcmp (&a, &b, sizeof (a)) == 0;
}
} // namespace

double PeakLimiter::coefficient (double timeMs, double sampleRate) noexcept
{
    const enginemaths::ScopedLibraryPrecision precision;
    return std::exp (-1000.0 / (sampleRate * timeMs));
}

Pair PeakLimiter::reductionFor (Pair samples, bool both) noexcept
{
    const enginemaths::ScopedLibraryPrecision precision;
    const Pair level = Pair::of (levelDb (samples.lower(), true), levelDb (samples.upper(), both));

    const Pair aboveThreshold = level - Pair::of (thresholdDb);
    const auto belowKnee = Pair::of (2.0) * aboveThreshold < Pair::of (-0.01);
    const Pair target = enginemaths::flush (aboveThreshold / Pair::of (ratio) - Pair::of (0.1));
    return select (belowKnee, Pair::of (0.0), level - target);
}

Pair PeakLimiter::gainFor (Pair reductionDb, bool both) noexcept
{
    const enginemaths::ScopedLibraryPrecision precision;
    const Pair exponent = Pair::of (ln10) * (-reductionDb / Pair::of (20.0));
    const double lower = exponential (exponent.lower());

    // Linked sides mostly carry the same reduction, and then the same gain.
    if (! both || sameBits (exponent.upper(), exponent.lower()))
        return Pair::of (lower);

    return Pair::of (lower, exponential (exponent.upper()));
}

void PeakLimiter::reset() noexcept
{
    peakDb = reductionDb = Pair::of (0.0);
}
} // namespace engineparts
