#include "DynamicsEngine.h"
#include "EngineMaths.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <new>

namespace
{
// Written out rather than computed, so that no compiler folds them differently from the library.
constexpr double pi = 3.141592653589793;
constexpr double ln10 = 2.302585092994046;
constexpr double lnHundredth = -4.605170185988091;

// The single-precision number nearest to 1e-20: keeps the equaliser's recursion off subnormals.
constexpr double filterOffset = 9.999999682655225e-21;
constexpr double envelopeOffset = 0.00001;
constexpr double crestOffset = 0.00001;

// 10^(0 / 20): full scale.
constexpr double compressionThreshold = 1.0;
constexpr double compressionRatio = 30.0;

constexpr double limiterThresholdDb = -0.1;
constexpr double limiterRatio = 100.0;
constexpr double limiterAttackMs = 0.001;
constexpr double limiterReleasePerMs = 0.0189;

constexpr double warmthBoostHz = 80.0;
constexpr double warmthBoostWidth = 0.86;
constexpr double warmthCutHz = 2000.0;
constexpr double warmthCutWidth = 0.43;

constexpr double lowCutoff = 5800.0;
constexpr double midCutoff = 12940.0;

struct StereoPair
{
    double left, right;
};

/** Zero, subnormals, infinities and NaN all become +0. */
double flush (double x)
{
    std::uint64_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    const auto exponent = (bits >> 52) & 0x7ff;
    return (exponent == 0 || exponent == 0x7ff) ? 0.0 : x;
}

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

/** Rounds to single precision through memory. GCC 12 at -O2 has been seen to drop a
    double-to-float-to-double round trip when it vectorises two of them, and a constant
    argument could otherwise be folded at compile time with different rounding from the
    library's single-precision functions.
*/
float toSingle (double x)
{
    volatile float rounded = static_cast<float> (x);
    return rounded;
}

float peakingTangent (double centreHz, double sampleRate)
{
    return std::tan (toSingle (centreHz * pi / sampleRate));
}

float peakingGain (double gainDb)
{
    return std::pow (10.0f, toSingle (gainDb / 20.0));
}

/** The band split's low-pass coefficient 2 fc / fs. From 2 upwards the stage would grow without
    bound; a cutoff that far above the Nyquist frequency passes everything instead.
*/
double splitCoefficient (double cutoff, double sampleRate)
{
    const double g = 2.0 * cutoff / sampleRate;
    return g < 2.0 ? g : 1.0;
}

double attackCoefficient (double sampleRate)
{
    return std::exp (lnHundredth / (sampleRate * 0.001));
}

double releaseCoefficient (double releaseMs, double sampleRate)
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

int32_t windowLength (double sampleRate)
{
    return static_cast<int32_t> (sampleRate * 0.3);
}

double updateWindow (double* window, double& sum, int32_t position, double peak, int32_t length)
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

double limiterReduction (double level)
{
    if (2.0 * (level - limiterThresholdDb) < -0.01)
        return 0.0;

    const double target = flush ((level - limiterThresholdDb) / limiterRatio - 0.1);
    return level - target;
}

double levelDb (double x)
{
    return flush (x == 0.0 ? -160.0 : 20.0 * std::log10 (std::abs (x)));
}

double* allocateZeroedWindow (std::size_t length)
{
    return new (std::nothrow) double[length]();
}
} // namespace

//==============================================================================
DynamicsEngine::DynamicsEngine()
    : limiterLastAttackMs (0.0)
    , limiterLastReleaseMs (0.0)
    , limiterAttackCoef (0.0)
    , limiterReleaseCoef (0.0)
    , limiterLastSampleRate (0.0)
    , envLow (0.0)
    , envMid (0.0)
    , envHigh (0.0)
    , windowSampleRate (0.0)
    , attackLow (0.0)
    , releaseLow (0.0)
    , attackMid (0.0)
    , releaseMid (0.0)
    , attackHigh (0.0)
    , releaseHigh (0.0)
    , denormalOffset (1e-24)
    , sumLow (0.0)
    , sumMid (0.0)
    , sumHigh (0.0)
    , windowPos (0)
    , windowLow (nullptr)
    , windowMid (nullptr)
    , windowHigh (nullptr)
    , levelValue (0.0)
    , windowAllocator (allocateZeroedWindow)
{
    resetState();
}

DynamicsEngine::~DynamicsEngine()
{
    freeWindows();
    freeWindowSet (preparedWindows);
    freeWindowSet (retiredWindows);
}

void DynamicsEngine::resetState()
{
    clearFiltersAndCaches();

    // Freed rather than forgotten, so a reset with windows in place does not leak them.
    freeWindows();
}

void DynamicsEngine::clearFiltersAndCaches()
{
    std::fill (std::begin (limiterReductionDb), std::end (limiterReductionDb), 0.0);
    std::fill (std::begin (limiterPeakDb), std::end (limiterPeakDb), 0.0);
    limiterLastAttackMs = limiterLastReleaseMs = 0.0;
    limiterAttackCoef = limiterReleaseCoef = 0.0;
    limiterLastSampleRate = 0.0;

    for (auto* eqArray : { eqX1, eqX2, eqY1, eqY2, eqB0, eqB1, eqB2, eqA1, eqA2 })
        std::fill (eqArray, eqArray + 16, 0.0);

    envLow = envMid = envHigh = 0.0;
    attackLow = releaseLow = attackMid = releaseMid = attackHigh = releaseHigh = 0.0;

    for (auto* splitArray : { splitStage1, splitStage2, splitFeedback })
        std::fill (splitArray, splitArray + 8, 0.0);

    rateCacheValid = false;
    warmthCacheValid = false;
    gainCacheValid = false;
}

void DynamicsEngine::restartAsNew()
{
    clearFiltersAndCaches();

    // The windows stay, cleared, so that nothing is allocated here: the state is then that of a
    // new engine after its first sample has set them up.
    const auto length = static_cast<std::size_t> (windowLength (windowSampleRate));

    for (auto* window : { windowLow, windowMid, windowHigh })
        if (window != nullptr)
            std::fill (window, window + length, 0.0);

    sumLow = sumMid = sumHigh = 0.0;
    windowPos = 0;
    levelValue = 0.0;
}

bool DynamicsEngine::isSupportedSampleRate (double sampleRate)
{
    return sampleRate > 4000.0 && sampleRate * 0.3 < 2147483648.0;
}

//==============================================================================
void DynamicsEngine::processSample (double inputL, double inputR, double* outputL, double* outputR,
                                    double sampleRate, double main, double warmth, double output,
                                    double monitor, bool mono)
{
    const enginemaths::ScopedLibraryPrecision precision;

    // The windows are set up first: without them the engine cannot run at all.
    if (! isSupportedSampleRate (sampleRate) || ! prepareWindows (sampleRate))
    {
        *outputL = inputL;
        if (! mono)
            *outputR = inputR;
        return;
    }

    const bool cached = useCoefficientCache;

    if (cached && ! (rateCacheValid && sameBits (rateCacheSampleRate, sampleRate)))
    {
        rateCacheSampleRate = sampleRate;
        rateCacheAttack = attackCoefficient (sampleRate);
        rateCacheSplitLow = splitCoefficient (lowCutoff, sampleRate);
        rateCacheSplitMid = splitCoefficient (midCutoff, sampleRate);
        rateCacheBoostTangent = peakingTangent (warmthBoostHz, sampleRate);
        rateCacheCutTangent = peakingTangent (warmthCutHz, sampleRate);
        rateCacheBoostQ = peakingFilterQ (warmthBoostWidth);
        rateCacheCutQ = peakingFilterQ (warmthCutWidth);
        rateCacheValid = true;
        warmthCacheValid = false;
    }

    // Gains.
    if (! (cached && gainCacheValid && sameBits (gainCacheMain, main)))
    {
        gainCacheMain = main;
        gainCacheDrive = std::exp (18.0 * main / 20.0 * ln10);
    }

    if (! (cached && gainCacheValid && sameBits (gainCacheOutput, output)))
    {
        gainCacheOutput = output;
        gainCacheOutputGain = std::pow (10.0, (20.0 * output - 20.0) / 20.0);
    }

    gainCacheValid = true;
    const double drive = gainCacheDrive;
    const double outputGain = gainCacheOutputGain;

    // Warmth equaliser, on the undriven input.
    if (! cached || ! (warmthCacheValid && sameBits (warmthCacheWarmth, warmth)))
        designWarmthFilters (sampleRate, warmth, cached);

    const double boostedL = processPeakingFilter (0, 0, inputL);
    const double boostedR = processPeakingFilter (0, 1, inputR);
    const double eqL = processPeakingFilter (1, 0, boostedL);
    const double eqR = processPeakingFilter (1, 1, boostedR);

    // Band split: two low-pass stages per side, instances in order left, right, left, right.
    auto lowpass = [this, cached, sampleRate] (double x, double cutoff, double cachedG, int instance)
    {
        return cached ? lowpassStep (x, cachedG, 0.0, instance)
                      : processTwoPoleLowpass (x, sampleRate, cutoff, 0.0, instance);
    };

    auto splitBelow = [&lowpass] (double left, double right, double cutoff, double cachedG, int firstInstance)
    {
        const double stageL = lowpass (left, cutoff, cachedG, firstInstance);
        const double stageR = lowpass (right, cutoff, cachedG, firstInstance + 1);
        const double lowL = lowpass (stageL, cutoff, cachedG, firstInstance + 2);
        const double lowR = lowpass (stageR, cutoff, cachedG, firstInstance + 3);
        return StereoPair { lowL, lowR };
    };

    const StereoPair low = splitBelow (eqL, eqR, lowCutoff, rateCacheSplitLow, 0);
    const StereoPair rest { eqL - low.left, eqR - low.right };
    const StereoPair mid = splitBelow (rest.left, rest.right, midCutoff, rateCacheSplitMid, 4);
    const StereoPair high { rest.left - mid.left, rest.right - mid.right };

    // Driven band peaks.
    auto drivenPeak = [drive] (const StereoPair& band)
    {
        return std::max (std::abs (band.left * drive), std::abs (band.right * drive));
    };

    const double peakLow = drivenPeak (low);
    const double peakMid = drivenPeak (mid);
    const double peakHigh = drivenPeak (high);

    // Window RMS.
    const int32_t length = windowLength (sampleRate);
    const double rmsLow = updateWindow (windowLow, sumLow, windowPos, peakLow, length);
    const double rmsMid = updateWindow (windowMid, sumMid, windowPos, peakMid, length);
    const double rmsHigh = updateWindow (windowHigh, sumHigh, windowPos, peakHigh, length);

    if (++windowPos >= length)
        windowPos = 0;

    // Release times from the crest ratio, and the envelope coefficients.
    const double releaseMsLow = releaseFromCrest (rmsLow, peakLow, 154.0);
    const double releaseMsMid = releaseFromCrest (rmsMid, peakMid, 400.0);
    const double releaseMsHigh = releaseFromCrest (rmsHigh, peakHigh, 450.0);

    const double attack = cached ? rateCacheAttack : attackCoefficient (sampleRate);
    attackLow = attackMid = attackHigh = attack;
    releaseLow = releaseCoefficient (releaseMsLow, sampleRate);
    releaseMid = releaseCoefficient (releaseMsMid, sampleRate);
    releaseHigh = releaseCoefficient (releaseMsHigh, sampleRate);

    // Envelopes. The offset added afterwards keeps them from settling at 0.
    envLow = followEnvelope (envLow, peakLow, attackLow, releaseLow);
    envMid = followEnvelope (envMid, peakMid, attackMid, releaseMid);
    envHigh = followEnvelope (envHigh, peakHigh, attackHigh, releaseHigh);
    levelValue = envLow;
    envLow += envelopeOffset;
    envMid += envelopeOffset;
    envHigh += envelopeOffset;

    // Compression of each band, 30:1 above full scale.
    auto compress = [drive, mono] (const StereoPair& band, double envelope)
    {
        if (envelope > compressionThreshold)
        {
            const double k = ((envelope - compressionThreshold) / compressionRatio + compressionThreshold) / envelope;
            return StereoPair { band.left * drive * k, mono ? band.right * drive : band.right * drive * k };
        }

        return StereoPair { band.left * drive, band.right * drive };
    };

    const StereoPair lowOut = compress (low, envLow);
    const StereoPair midOut = compress (mid, envMid);
    const StereoPair highOut = compress (high, envHigh);

    const double sumL = (midOut.left + lowOut.left) + highOut.left;
    const double sumR = (midOut.right + lowOut.right) + highOut.right;

    // Limiter and output.
    double limitedL = sumL;
    double limitedR = sumR;
    processLimiter (sumL, sumR, &limitedL, &limitedR, sampleRate, limiterAttackMs, releaseMsLow * limiterReleasePerMs, mono);

    if (monitor == 0.0)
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
    if (! allFinite ({ low.left, low.right, mid.left, mid.right, envLow, envMid, envHigh, sumLow, sumMid, sumHigh }))
        restartAsNew();
}

void DynamicsEngine::prepare (double sampleRate)
{
    freeWindowSet (retiredWindows);

    if (preparedWindows.high != nullptr && sampleRate == preparedSampleRate)
        return;

    // Windows made for a rate the host no longer plans go; one prepared set is enough.
    freeWindowSet (preparedWindows);
    preparedSampleRate = 0.0;

    if (sampleRate == windowSampleRate || ! isSupportedSampleRate (sampleRate))
        return;

    // Without memory nothing is prepared, and the first sample at this rate tries again.
    if (allocateWindows (preparedWindows, sampleRate))
        preparedSampleRate = sampleRate;
}

bool DynamicsEngine::prepareWindows (double sampleRate)
{
    if (sampleRate == windowSampleRate)
        return true;

    if (preparedWindows.high != nullptr && sampleRate == preparedSampleRate)
    {
        // Freeing belongs with the next prepare(), not here on the audio thread. The retired set
        // is empty now (prepare() empties it before it makes a prepared one); freed, not leaked.
        freeWindowSet (retiredWindows);
        retiredWindows = { windowLow, windowMid, windowHigh };

        windowLow = preparedWindows.low;
        windowMid = preparedWindows.mid;
        windowHigh = preparedWindows.high;
        preparedWindows = {};
        preparedSampleRate = 0.0;

        sumLow = sumMid = sumHigh = 0.0;
        windowPos = 0;
        windowSampleRate = sampleRate;
        return true;
    }

    // A rate that nobody prepared: the windows can only be made here.
    freeWindows();
    sumLow = sumMid = sumHigh = 0.0;
    windowPos = 0;

    WindowSet fresh;

    // No memory: stay without windows and try again on the next sample.
    if (! allocateWindows (fresh, sampleRate))
        return false;

    windowLow = fresh.low;
    windowMid = fresh.mid;
    windowHigh = fresh.high;
    windowSampleRate = sampleRate;
    return true;
}

bool DynamicsEngine::allocateWindows (WindowSet& set, double sampleRate)
{
    const auto length = static_cast<std::size_t> (windowLength (sampleRate));
    set.low = windowAllocator (length);
    set.mid = set.low != nullptr ? windowAllocator (length) : nullptr;
    set.high = set.mid != nullptr ? windowAllocator (length) : nullptr;

    if (set.high != nullptr)
        return true;

    freeWindowSet (set);
    return false;
}

void DynamicsEngine::freeWindows()
{
    WindowSet inUse { windowLow, windowMid, windowHigh };
    freeWindowSet (inUse);
    windowLow = windowMid = windowHigh = nullptr;

    windowSampleRate = 0.0;
}

void DynamicsEngine::freeWindowSet (WindowSet& set)
{
    delete[] set.low;
    delete[] set.mid;
    delete[] set.high;
    set = {};
}

//==============================================================================
double DynamicsEngine::processTwoPoleLowpass (double x, double sampleRate, double cutoff, double resonance, int instance)
{
    const double g = splitCoefficient (cutoff, sampleRate);

    // Without resonance there is no feedback, even where 1 - g is 0.
    const double feedback = resonance == 0.0 ? 0.0 : resonance / (1.0 - g) + resonance;
    return lowpassStep (x, g, feedback, instance);
}

double DynamicsEngine::lowpassStep (double x, double g, double feedback, int instance)
{
    const auto k = static_cast<std::size_t> (instance);
    splitFeedback[k] = feedback;

    const double s1 = splitStage1[k];
    const double s2 = splitStage2[k];
    const double newS1 = s1 + g * ((s1 - s2) * feedback + (x - s1)) + denormalOffset;
    splitStage1[k] = newS1;

    const double newS2 = s2 + g * (newS1 - s2);
    splitStage2[k] = newS2;
    return newS2;
}

//==============================================================================
float DynamicsEngine::peakingFilterQ (double width)
{
    const enginemaths::ScopedLibraryPrecision precision;
    const float p = std::pow (2.0f, toSingle (1.0 / width));
    const float r = std::pow (2.0f, toSingle (width));
    return toSingle (static_cast<double> (p) / (static_cast<double> (r) - 1.0));
}

void DynamicsEngine::designPeakingFilter (int slot, int channel, double sampleRate, double centreHz, double gainDb, double width)
{
    const enginemaths::ScopedLibraryPrecision precision;

    // Whoever designs a filter directly replaces what the warmth cache vouches for.
    warmthCacheValid = false;
    setPeakingCoefficients (slot, channel, peakingTangent (centreHz, sampleRate), peakingGain (gainDb), peakingFilterQ (width), gainDb);
}

void DynamicsEngine::setPeakingCoefficients (int slot, int channel, float k, float a, float q, double gainDb)
{
    float n, d;
    if (! (gainDb < 0.0))
    {
        n = (a * k) / q;
        d = k / q;
    }
    else
    {
        n = k / q;
        d = k / (q * a);
    }

    const float k2 = k * k;

    const double n64 = n, d64 = d, k264 = k2;
    const double norm = (d64 + 1.0) + k264;
    const auto i = static_cast<std::size_t> (slot + 8 * channel);
    eqB0[i] = ((n64 + 1.0) + k264) / norm;
    eqB1[i] = ((k264 - 1.0) + (k264 - 1.0)) / norm;
    eqB2[i] = ((1.0 - n64) + k264) / norm;
    eqA1[i] = eqB1[i];
    eqA2[i] = ((1.0 - d64) + k264) / norm;
}

void DynamicsEngine::designWarmthFilters (double sampleRate, double warmth, bool cached)
{
    const double boostDb = 6.0 * warmth;
    const double cutDb = -6.0 * warmth;

    if (! cached)
    {
        designPeakingFilter (0, 0, sampleRate, warmthBoostHz, boostDb, warmthBoostWidth);
        designPeakingFilter (0, 1, sampleRate, warmthBoostHz, boostDb, warmthBoostWidth);
        designPeakingFilter (1, 0, sampleRate, warmthCutHz, cutDb, warmthCutWidth);
        designPeakingFilter (1, 1, sampleRate, warmthCutHz, cutDb, warmthCutWidth);
        return;
    }

    // The same steps from the same single-precision values, with the parts that depend only
    // on the sample rate, or on nothing, taken from the rate cache.
    const float boost = peakingGain (boostDb);
    const float cut = peakingGain (cutDb);

    for (const int channel : { 0, 1 })
    {
        setPeakingCoefficients (0, channel, rateCacheBoostTangent, boost, rateCacheBoostQ, boostDb);
        setPeakingCoefficients (1, channel, rateCacheCutTangent, cut, rateCacheCutQ, cutDb);
    }

    warmthCacheWarmth = warmth;
    warmthCacheValid = true;
}

double DynamicsEngine::processPeakingFilter (int slot, int channel, double x)
{
    const auto i = static_cast<std::size_t> (slot + 8 * channel);
    const double in = flush (x);

    const double y = flush (eqB1[i] * eqX1[i] + eqB0[i] * in + eqB2[i] * eqX2[i] - eqA1[i] * eqY1[i] - eqA2[i] * eqY2[i] + filterOffset);

    eqX2[i] = flush (eqX1[i]);
    eqY2[i] = flush (eqY1[i]);
    eqX1[i] = in;
    eqY1[i] = y;
    return y;
}

//==============================================================================
void DynamicsEngine::processLimiter (double inputL, double inputR, double* outputL, double* outputR,
                                     double sampleRate, double attackMs, double releaseMs, bool mono)
{
    const enginemaths::ScopedLibraryPrecision precision;

    const bool rateChanged = ! (sampleRate == limiterLastSampleRate);
    limiterLastSampleRate = sampleRate;

    if (rateChanged || ! (attackMs == limiterLastAttackMs))
        limiterAttackCoef = std::exp (-1000.0 / (sampleRate * attackMs));
    limiterLastAttackMs = attackMs;

    if (rateChanged || ! (releaseMs == limiterLastReleaseMs))
        limiterReleaseCoef = std::exp (-1000.0 / (sampleRate * releaseMs));
    limiterLastReleaseMs = releaseMs;

    const double a = flush (inputL);
    const double b = flush (inputR);

    double reductionL = limiterReduction (levelDb (a));

    if (mono)
    {
        *outputL = a * followLimiterChannel (0, reductionL, limiterAttackCoef, limiterReleaseCoef);
        limiterPeakDb[1] = 0.0;
        limiterReductionDb[1] = 0.0;
        return;
    }

    double reductionR = limiterReduction (levelDb (b));
    reductionL = reductionR = std::max (reductionL, reductionR);

    *outputL = a * followLimiterChannel (0, reductionL, limiterAttackCoef, limiterReleaseCoef);
    *outputR = b * followLimiterChannel (1, reductionR, limiterAttackCoef, limiterReleaseCoef);
}

double DynamicsEngine::followLimiterChannel (int channel, double reductionDb, double attackCoef, double releaseCoef)
{
    const auto c = static_cast<std::size_t> (channel);
    const double peak = flush (limiterPeakDb[c]);
    const double smoothed = flush (limiterReductionDb[c]);

    // A peak stage that rises at once and falls with the release, smoothed with the attack.
    const double held = std::max (reductionDb, (1.0 - releaseCoef) * reductionDb + releaseCoef * peak);
    const double reduction = flush ((1.0 - attackCoef) * held + attackCoef * smoothed);

    limiterPeakDb[c] = flush (held);
    limiterReductionDb[c] = reduction;
    return std::exp (ln10 * (-reduction / 20.0));
}
