#include "DynamicsEngine.h"
#include "EngineMaths.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <new>
#include <utility>

using engineparts::PeakingFilter;
using engineparts::PeakLimiter;
using engineparts::SplitLowpass;

namespace
{
// Written out rather than computed, so that no compiler folds them differently from the library.
constexpr double ln10 = 2.302585092994046;
constexpr double lnHundredth = -4.605170185988091;

constexpr double envelopeOffset = 0.00001;
constexpr double crestOffset = 0.00001;

// 10^(0 / 20): full scale.
constexpr double compressionThreshold = 1.0;
constexpr double compressionRatio = 30.0;

constexpr double limiterAttackMs = 0.001;
constexpr double limiterReleasePerMs = 0.0189;

constexpr double warmthBoostHz = 80.0;
constexpr double warmthBoostWidth = 0.86;
constexpr double warmthCutHz = 2000.0;
constexpr double warmthCutWidth = 0.43;

constexpr double lowCutoff = 5800.0;
constexpr double midCutoff = 12940.0;

bool allFinite (std::initializer_list<double> values)
{
    for (const double value : values)
        if (! std::isfinite (value))
            return false;

    return true;
}

bool sameBits (double a, double b)
{
    return std::memcmp (&a, &b, sizeof (a)) == 0;
}

/** The engine works from just above 4 kHz (below, the 2 kHz warmth filter lies past the Nyquist
    frequency and its design is unstable) up to rates whose window length fits the 32-bit window
    position. Outside that it passes the input through unchanged.
*/
bool isSupportedSampleRate (double sampleRate)
{
    return sampleRate > 4000.0 && sampleRate * 0.3 < 2147483648.0;
}

std::int32_t windowLengthAt (double sampleRate)
{
    return static_cast<std::int32_t> (sampleRate * 0.3);
}

double* allocateZeroedWindow (std::size_t length)
{
    return new (std::nothrow) double[length]();
}

/** 1 ms to close 99 % of the gap: the same for all three bands. */
double envelopeAttackCoefficient (double sampleRate)
{
    return std::exp (lnHundredth / (sampleRate * 0.001));
}

double envelopeReleaseCoefficient (double releaseMs, double sampleRate)
{
    return std::exp (lnHundredth / (releaseMs * sampleRate * 0.001));
}

/** Release time in ms from the crest ratio: a steady band gets the longest, a spiky one down to 1 ms. */
double releaseFromCrest (double rms, double peak, double longestMs)
{
    const double r = rms + crestOffset;
    const double p = std::abs (peak) + crestOffset;
    return r > p ? longestMs : r / p * (longestMs - 1.0) + 1.0;
}

double updateWindow (double* window, double& sum, std::int32_t position, double peak, std::int32_t length)
{
    const double squared = peak * peak;
    sum = std::max (0.0, sum - window[position]) + squared;
    window[position] = squared;
    return enginemaths::squareRoot (sum / static_cast<double> (length));
}

double followEnvelope (double envelope, double peak, double attack, double release)
{
    const double coefficient = peak > envelope ? attack : release;
    return (envelope - peak) * coefficient + peak;
}
} // namespace

//==============================================================================
DynamicsEngine::DynamicsEngine()
    : DynamicsEngine (allocateZeroedWindow)
{
}

DynamicsEngine::DynamicsEngine (WindowAllocator allocator)
    : windowAllocator (allocator)
{
}

DynamicsEngine::~DynamicsEngine() = default;

double DynamicsEngine::getLevel() const noexcept
{
    return level;
}

//==============================================================================
void DynamicsEngine::processSample (double inputL, double inputR, double* outputL, double* outputR, const Settings& settings) noexcept
{
    const enginemaths::ScopedLibraryPrecision precision;
    const double sampleRate = settings.sampleRate;
    const bool mono = settings.mono;

    // The windows are set up first: without them the engine cannot run at all.
    if (! isSupportedSampleRate (sampleRate) || ! selectWindows (sampleRate))
    {
        *outputL = inputL;
        if (! mono)
            *outputR = inputR;
        return;
    }

    if (! (rateCacheValid && sameBits (rateCacheSampleRate, sampleRate)))
        updateRateCache (sampleRate);

    // Gains.
    if (! (gainCacheValid && sameBits (gainCacheMain, settings.main)))
    {
        gainCacheMain = settings.main;
        drive = std::exp (18.0 * settings.main / 20.0 * ln10);
    }

    if (! (gainCacheValid && sameBits (gainCacheOutput, settings.output)))
    {
        gainCacheOutput = settings.output;
        outputGain = std::pow (10.0, (20.0 * settings.output - 20.0) / 20.0);
    }

    gainCacheValid = true;

    // Warmth equaliser, on the undriven input.
    if (! (warmthCacheValid && sameBits (warmthCacheWarmth, settings.warmth)))
        designWarmthFilters (settings.warmth);

    const double boostedL = boostFilters[0].process (inputL, boostCoefficients);
    const double boostedR = boostFilters[1].process (inputR, boostCoefficients);
    const StereoPair equalised { cutFilters[0].process (boostedL, cutCoefficients),
                                 cutFilters[1].process (boostedR, cutCoefficients) };

    // Band split.
    const StereoPair low = splitBelow (equalised, splitLowCoefficient, 0);
    const StereoPair rest { equalised.left - low.left, equalised.right - low.right };
    const StereoPair mid = splitBelow (rest, splitMidCoefficient, 4);
    const StereoPair high { rest.left - mid.left, rest.right - mid.right };

    // Driven band peaks.
    auto drivenPeak = [this] (const StereoPair& band)
    {
        return std::max (std::abs (band.left * drive), std::abs (band.right * drive));
    };

    const double peakLow = drivenPeak (low);
    const double peakMid = drivenPeak (mid);
    const double peakHigh = drivenPeak (high);

    // Window RMS.
    const double rmsLow = updateWindow (windows.low.get(), sumLow, windowPos, peakLow, windowLength);
    const double rmsMid = updateWindow (windows.mid.get(), sumMid, windowPos, peakMid, windowLength);
    const double rmsHigh = updateWindow (windows.high.get(), sumHigh, windowPos, peakHigh, windowLength);

    if (++windowPos >= windowLength)
        windowPos = 0;

    // Release times from the crest ratio; the envelopes, whose offset afterwards keeps them
    // from settling at 0.
    const double releaseMsLow = releaseFromCrest (rmsLow, peakLow, 154.0);
    const double releaseMsMid = releaseFromCrest (rmsMid, peakMid, 400.0);
    const double releaseMsHigh = releaseFromCrest (rmsHigh, peakHigh, 450.0);

    envelopeLow = followEnvelope (envelopeLow, peakLow, attackCoefficient, envelopeReleaseCoefficient (releaseMsLow, sampleRate));
    envelopeMid = followEnvelope (envelopeMid, peakMid, attackCoefficient, envelopeReleaseCoefficient (releaseMsMid, sampleRate));
    envelopeHigh = followEnvelope (envelopeHigh, peakHigh, attackCoefficient, envelopeReleaseCoefficient (releaseMsHigh, sampleRate));
    level = envelopeLow;
    envelopeLow += envelopeOffset;
    envelopeMid += envelopeOffset;
    envelopeHigh += envelopeOffset;

    // Compression of each band, 30:1 above full scale.
    auto compress = [this, mono] (const StereoPair& band, double envelope)
    {
        if (envelope > compressionThreshold)
        {
            const double k = ((envelope - compressionThreshold) / compressionRatio + compressionThreshold) / envelope;
            return StereoPair { band.left * drive * k, mono ? band.right * drive : band.right * drive * k };
        }

        return StereoPair { band.left * drive, band.right * drive };
    };

    const StereoPair lowOut = compress (low, envelopeLow);
    const StereoPair midOut = compress (mid, envelopeMid);
    const StereoPair highOut = compress (high, envelopeHigh);

    const double sumL = (midOut.left + lowOut.left) + highOut.left;
    const double sumR = (midOut.right + lowOut.right) + highOut.right;

    // Limiter and output.
    double limitedL = sumL;
    double limitedR = sumR;
    limiter.process (sumL, sumR, &limitedL, &limitedR, limiterAttackCoefficient,
                     releaseCoefficientForLimiter (releaseMsLow * limiterReleasePerMs, sampleRate), mono);

    if (! settings.monitor)
    {
        *outputL = limitedL * outputGain;
        if (! mono)
            *outputR = limitedR * outputGain;
    }
    else
    {
        *outputL = limitedL / drive;
        if (! mono)
            *outputR = limitedR / drive;
    }

    // Huge input can overflow the band split, the RMS sums or the envelopes, and what is not
    // finite there never leaves by itself: the engine then starts again as a new one.
    if (! allFinite ({ low.left, low.right, mid.left, mid.right, envelopeLow, envelopeMid, envelopeHigh, sumLow, sumMid, sumHigh }))
        restartAsNew();
}

DynamicsEngine::StereoPair DynamicsEngine::splitBelow (const StereoPair& input, double g, int firstStage) noexcept
{
    // Stages in the order left, right, left, right.
    auto* stages = splitStages + firstStage;
    const double stageL = stages[0].process (input.left, g);
    const double stageR = stages[1].process (input.right, g);
    const double lowL = stages[2].process (stageL, g);
    const double lowR = stages[3].process (stageR, g);
    return { lowL, lowR };
}

void DynamicsEngine::updateRateCache (double sampleRate) noexcept
{
    rateCacheSampleRate = sampleRate;
    attackCoefficient = envelopeAttackCoefficient (sampleRate);
    limiterAttackCoefficient = PeakLimiter::coefficient (limiterAttackMs, sampleRate);
    splitLowCoefficient = SplitLowpass::coefficient (lowCutoff, sampleRate);
    splitMidCoefficient = SplitLowpass::coefficient (midCutoff, sampleRate);
    boostShape = PeakingFilter::shape (sampleRate, warmthBoostHz, warmthBoostWidth);
    cutShape = PeakingFilter::shape (sampleRate, warmthCutHz, warmthCutWidth);
    rateCacheValid = true;
    warmthCacheValid = false;
    releaseCacheValid = false;
}

void DynamicsEngine::designWarmthFilters (double warmth) noexcept
{
    boostCoefficients = PeakingFilter::design (boostShape, 6.0 * warmth);
    cutCoefficients = PeakingFilter::design (cutShape, -6.0 * warmth);
    warmthCacheWarmth = warmth;
    warmthCacheValid = true;
}

double DynamicsEngine::releaseCoefficientForLimiter (double releaseMs, double sampleRate) noexcept
{
    // The release time follows the low band's crest ratio, but a steady signal holds it.
    if (! (releaseCacheValid && sameBits (releaseCacheMs, releaseMs)))
    {
        releaseCacheMs = releaseMs;
        limiterReleaseCoefficient = PeakLimiter::coefficient (releaseMs, sampleRate);
        releaseCacheValid = true;
    }

    return limiterReleaseCoefficient;
}

void DynamicsEngine::restartAsNew() noexcept
{
    for (auto* filters : { boostFilters, cutFilters })
        for (int channel = 0; channel < 2; ++channel)
            filters[channel].reset();

    for (auto& stage : splitStages)
        stage.reset();

    limiter.reset();
    envelopeLow = envelopeMid = envelopeHigh = 0.0;
    rateCacheValid = warmthCacheValid = gainCacheValid = releaseCacheValid = false;

    // The windows stay, cleared, so that nothing is allocated here: the state is then that of a
    // new engine after its first sample has set them up.
    for (auto* window : { windows.low.get(), windows.mid.get(), windows.high.get() })
        if (window != nullptr)
            std::fill (window, window + windowLength, 0.0);

    sumLow = sumMid = sumHigh = 0.0;
    windowPos = 0;
    level = 0.0;
}

//==============================================================================
void DynamicsEngine::prepare (double sampleRate)
{
    retiredWindows = {};

    if (preparedWindows.high != nullptr && sampleRate == preparedSampleRate)
        return;

    // Windows made for a rate the host no longer plans go; one prepared set is enough.
    preparedWindows = {};
    preparedSampleRate = 0.0;

    if (sampleRate == windowSampleRate || ! isSupportedSampleRate (sampleRate))
        return;

    // Without memory nothing is prepared, and the first sample at this rate tries again.
    if (allocateWindows (preparedWindows, sampleRate))
        preparedSampleRate = sampleRate;
}

bool DynamicsEngine::selectWindows (double sampleRate) noexcept
{
    if (sampleRate == windowSampleRate)
        return true;

    // At a new rate the windows start empty.
    sumLow = sumMid = sumHigh = 0.0;
    windowPos = 0;

    if (preparedWindows.high != nullptr && sampleRate == preparedSampleRate)
    {
        // Freeing belongs with the next prepare(), not here on the audio thread. The retired set
        // is empty now: prepare() empties it before it makes a prepared one.
        retiredWindows = std::move (windows);
        windows = std::move (preparedWindows);
        preparedSampleRate = 0.0;
    }
    else
    {
        // A rate that nobody prepared: the windows can only be made here. Without memory the
        // engine stays without windows and tries again on the next sample.
        windows = {};
        windowSampleRate = 0.0;
        windowLength = 0;

        if (! allocateWindows (windows, sampleRate))
            return false;
    }

    windowSampleRate = sampleRate;
    windowLength = windowLengthAt (sampleRate);
    return true;
}

bool DynamicsEngine::allocateWindows (WindowSet& set, double sampleRate) noexcept
{
    const auto length = static_cast<std::size_t> (windowLengthAt (sampleRate));
    set.low.reset (windowAllocator (length));
    set.mid.reset (set.low != nullptr ? windowAllocator (length) : nullptr);
    set.high.reset (set.mid != nullptr ? windowAllocator (length) : nullptr);

    if (set.high != nullptr)
        return true;

    set = {};
    return false;
}
