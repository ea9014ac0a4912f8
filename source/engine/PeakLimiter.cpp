/*
 * Works out the per-sample arithmetic that the header's inline process calls: each sample's level
 * in dB, the reduction the threshold and ratio curve asks for, and the linear gain of a reduction.
 * Each function holds ScopedLibraryPrecision while it calls exp or log10.
 */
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

// The level of a 0 sample, which the level of every sample below quietBelow can stand for.
constexpr double silentLevelDb = -160.0;

double levelDb (double x, bool wanted)
{
    const double magnitude = std::abs (x);
    // Quiet samples, and the unwanted upper lane in mono, skip log10 and get a level whose
    // reduction comes out as exactly 0.
    if (! wanted || magnitude < PeakLimiter::quietBelow)
        return silentLevelDb;

    return enginemaths::flush (20.0 * std::log10 (magnitude));
}

bool sameBits (double a, double b)
{
    // Compares bits, so +0 and -0 differ while two NaNs with the same bits match.
    return std::memcmp (&a, &b, sizeof (a)) == 0;
}
} // namespace

double PeakLimiter::coefficient (double timeMs, double sampleRate) noexcept
{
    const enginemaths::ScopedLibraryPrecision precision;
    // For example, 10 ms at 48000 Hz gives e^(-1000/480000), about 0.99792.
    return std::exp (-1000.0 / (sampleRate * timeMs));
}

Pair PeakLimiter::reductionFor (Pair samples, bool both) noexcept
{
    const enginemaths::ScopedLibraryPrecision precision;
    const Pair level = Pair::of (levelDb (samples.lower(), true), levelDb (samples.upper(), both));

    const Pair aboveThreshold = level - Pair::of (thresholdDb);
    const auto belowKnee = Pair::of (2.0) * aboveThreshold < Pair::of (-0.01);
    const Pair target = enginemaths::flush (aboveThreshold / Pair::of (ratio) - Pair::of (0.1));
    // For a level of 0 dB: aboveThreshold is 0.1, which is not below the knee, and target is
    // 0.1/100 - 0.1 = -0.099, so the reduction is 0.099 dB.
    return select (belowKnee, Pair::of (0.0), level - target);
}

Pair PeakLimiter::gainFor (Pair reductionDb, bool both) noexcept
{
    const enginemaths::ScopedLibraryPrecision precision;
    const Pair exponent = Pair::of (ln10) * (-reductionDb / Pair::of (20.0));
    const double lower = enginemaths::exponential (exponent.lower());

    // Linked sides mostly carry the same reduction, and then the same gain.
    if (! both || sameBits (exponent.upper(), exponent.lower()))
        return Pair::of (lower);

    return Pair::of (lower, enginemaths::exponential (exponent.upper()));
}

void PeakLimiter::reset() noexcept
{
    peakDb = reductionDb = Pair::of (0.0);
}
} // namespace engineparts
