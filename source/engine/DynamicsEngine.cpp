#include "DynamicsEngine.h"
#include "EngineMaths.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

using enginemaths::Pair;
using enginemaths::Triple;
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

// The longest envelope release of the low, mid and high band, in ms.
constexpr double longestReleaseLow = 154.0;
constexpr double longestReleaseMid = 400.0;
constexpr double longestReleaseHigh = 450.0;

constexpr double limiterAttackMs = 0.001;
constexpr double limiterReleasePerMs = 0.0189;

constexpr double warmthBoostHz = 80.0;
constexpr double warmthBoostWidth = 0.86;
constexpr double warmthCutHz = 2000.0;
constexpr double warmthCutWidth = 0.43;

constexpr double lowCutoff = 5800.0;
constexpr double midCutoff = 12940.0;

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

//==============================================================================
void DynamicsEngine::processSample (double inputL, double inputR, double* outputL, double* outputR, const Settings& settings) noexcept
{
    process (&inputL, &inputR, outputL, outputR, &settings, 1);
}

void DynamicsEngine::process (const double* inputL, const double* inputR, double* outputL, double* outputR,
                              const Settings* settings, int numSamples) noexcept
{
    const enginemaths::ScopedLibraryPrecision precision;

    for (int done = 0; done < numSamples;)
    {
        const Settings& first = settings[done];

        // The windows are set up first: without them the engine cannot run at all.
        if (! (rateReady && sameBits (readyRate, first.sampleRate)) && ! enterSampleRate (first.sampleRate))
        {
            outputL[done] = inputL[done];
            if (! first.mono)
                outputR[done] = inputR[done];

            ++done;
            continue;
        }

        // A chunk keeps to one rate and one channel layout.
        int count = 1;
        while (count < chunkLength && done + count < numSamples && sameBits (settings[done + count].sampleRate, readyRate) && settings[done + count].mono == first.mono)
            ++count;

        done += processChunk (inputL + done, inputR + done, outputL + done, outputR + done, settings + done, count);
    }
}

int DynamicsEngine::processChunk (const double* inputL, const double* inputR, double* outputL, double* outputR,
                                  const Settings* settings, int count) noexcept
{
    // Huge input can overflow the band split, the RMS sums or the envelopes, and what is not
    // finite there never leaves by itself: the engine then starts again as a new one after that
    // sample. Each step stops after such a sample, and the chunk ends with it; what an earlier
    // step did for later samples goes with the rest of the state.
    bool restart = false;
    const bool mono = settings[0].mono;

    count = splitBands (inputL, inputR, settings, count, restart);
    count = updateWindows (count, restart);
    count = followEnvelopes (count, mono, restart);
    limit (outputL, outputR, settings, count, mono);

    if (restart)
        restartAsNew();

    return count;
}

int DynamicsEngine::splitBands (const double* inputL, const double* inputR, const Settings* settings, int count, bool& restart) noexcept
{
    // Local copies of the state, which the compiler can keep in registers through the loop.
    auto boost = boostFilter;
    auto cut = cutFilter;
    auto lowFirst = splitStages[0], lowSecond = splitStages[1], midFirst = splitStages[2], midSecond = splitStages[3];
    const Pair gLow = splitLowCoefficient;
    const Pair gMid = splitMidCoefficient;

    int n = 0;
    while (n < count)
    {
        const Settings& settingsNow = settings[n];

        if (! (driveCacheValid && sameBits (driveCacheMain, settingsNow.main)))
            updateDrive (settingsNow.main);

        // Warmth equaliser, on the undriven input.
        if (! (warmthCacheValid && sameBits (warmthCacheWarmth, settingsNow.warmth)))
        {
            boost.setCoefficients (PeakingFilter::design (boostShape, 6.0 * settingsNow.warmth));
            cut.setCoefficients (PeakingFilter::design (cutShape, -6.0 * settingsNow.warmth));
            warmthCacheWarmth = settingsNow.warmth;
            warmthCacheValid = true;
        }

        const Pair equalised = cut.process (boost.process (Pair::of (inputL[n], inputR[n])));

        // Band split.
        const Pair low = lowSecond.process (lowFirst.process (equalised, gLow), gLow);
        const Pair rest = equalised - low;
        const Pair mid = midSecond.process (midFirst.process (rest, gMid), gMid);
        const Pair high = rest - mid;

        // Driven bands, and the peak of each: the larger side.
        const Pair driveNow = drive;
        const Pair drivenLow = low * driveNow;
        const Pair drivenMid = mid * driveNow;
        const Pair drivenHigh = high * driveNow;
        const Pair magnitudeLow = absolute (drivenLow);
        const Pair magnitudeMid = absolute (drivenMid);
        const Pair magnitudeHigh = absolute (drivenHigh);

        chunk.drive[n] = driveNow;
        chunk.drivenLow[n] = drivenLow;
        chunk.drivenMid[n] = drivenMid;
        chunk.drivenHigh[n] = drivenHigh;
        chunk.peaks[n] = { maximum (lowers (magnitudeLow, magnitudeMid), uppers (magnitudeLow, magnitudeMid)),
                           maximum (lowerInBoth (magnitudeHigh), upperInBoth (magnitudeHigh)) };
        ++n;

        if (! enginemaths::allFinite ({ low, mid }))
        {
            restart = true;
            break;
        }
    }

    boostFilter = boost;
    cutFilter = cut;
    splitStages[0] = lowFirst;
    splitStages[1] = lowSecond;
    splitStages[2] = midFirst;
    splitStages[3] = midSecond;
    return n;
}

int DynamicsEngine::updateWindows (int count, bool& restart) noexcept
{
    const Triple zero = Triple::of (0.0);
    const Triple one = Triple::of (1.0);
    const Triple offset = Triple::of (crestOffset);
    const Triple longest = Triple::of (longestReleaseLow, longestReleaseMid, longestReleaseHigh);
    const Triple length = windowLengthValue;
    Triple sumsNow = sums;
    auto position = windowPos;

    int n = 0;
    while (n < count)
    {
        // Window RMS.
        const Triple peaks = chunk.peaks[n];
        const Triple squared = peaks * peaks;
        const auto p = static_cast<std::size_t> (position);
        sumsNow = maximum (zero, sumsNow - Triple::of (windowLow[p], windowMid[p], windowHigh[p])) + squared;
        windowLow[p] = squared.first();
        windowMid[p] = squared.second();
        windowHigh[p] = squared.last();
        const Triple rms = squareRoot (sumsNow / length);

        if (++position >= windowLength)
            position = 0;

        // Release times from the crest ratio: a steady band gets the longest, a spiky one down
        // to 1 ms.
        const Triple r = rms + offset;
        const Triple q = absolute (peaks) + offset;
        chunk.releaseMs[n] = select (r > q, longest, r / q * (longest - one) + one);
        ++n;

        if (! enginemaths::allFinite ({ sumsNow.firstTwo, sumsNow.third }))
        {
            restart = true;
            break;
        }
    }

    sums = sumsNow;
    windowPos = position;
    return n;
}

int DynamicsEngine::followEnvelopes (int count, bool mono, bool& restart) noexcept
{
    const Triple one = Triple::of (1.0);
    const Triple threshold = Triple::of (compressionThreshold);
    const Triple ratio = Triple::of (compressionRatio);
    const Triple offset = Triple::of (envelopeOffset);
    const Triple attack = attackCoefficient;
    Triple envelopesNow = envelopes;

    // In mono the right side is not compressed: its gain stays 1, which changes nothing.
    auto channelGains = [mono] (Pair gainInBoth)
    {
        return mono ? Pair::of (gainInBoth.lower(), 1.0) : gainInBoth;
    };

    int n = 0;
    while (n < count)
    {
        // The envelopes, whose offset afterwards keeps them from settling at 0. Only a band that
        // releases needs its release coefficient, and only a new time a new one.
        const Triple peaks = chunk.peaks[n];
        const auto attacking = peaks > envelopesNow;
        const auto stale = andNot (chunk.releaseMs[n] != releaseCacheMs, attacking);
        if (anyHolds (stale))
            updateReleaseCoefficients (chunk.releaseMs[n], stale);

        envelopesNow = (envelopesNow - peaks) * select (attacking, attack, releaseCacheCoefficients) + peaks;
        level = envelopesNow.first();
        envelopesNow = envelopesNow + offset;

        // Compression of each band, 30:1 above full scale: the driven band times k, or times 1.
        const Triple k = select (envelopesNow > threshold, ((envelopesNow - threshold) / ratio + threshold) / envelopesNow, one);
        chunk.bandSum[n] = (chunk.drivenMid[n] * channelGains (upperInBoth (k.firstTwo)) + chunk.drivenLow[n] * channelGains (lowerInBoth (k.firstTwo))) + chunk.drivenHigh[n] * channelGains (k.third);
        ++n;

        if (! enginemaths::allFinite ({ envelopesNow.firstTwo, envelopesNow.third }))
        {
            restart = true;
            break;
        }
    }

    envelopes = envelopesNow;
    return n;
}

void DynamicsEngine::limit (double* outputL, double* outputR, const Settings* settings, int count, bool mono) noexcept
{
    auto limiterNow = limiter;

    for (int n = 0; n < count; ++n)
    {
        // The limiter's release time follows the low band's crest ratio, but a steady signal
        // holds it.
        const double limiterReleaseMs = chunk.releaseMs[n].first() * limiterReleasePerMs;
        if (! (limiterReleaseCacheValid && sameBits (limiterReleaseCacheMs, limiterReleaseMs)))
            updateLimiterRelease (limiterReleaseMs, limiterNow);

        const Pair limited = limiterNow.process (chunk.bandSum[n], mono);
        const Settings& settingsNow = settings[n];
        Pair output;

        if (settingsNow.monitor)
        {
            output = limited / chunk.drive[n];
        }
        else
        {
            if (! (outputCacheValid && sameBits (outputCacheOutput, settingsNow.output)))
                updateOutputGain (settingsNow.output);

            output = limited * outputGain;
        }

        outputL[n] = output.lower();
        if (! mono)
            outputR[n] = output.upper();
    }

    limiter = limiterNow;
}

void DynamicsEngine::updateReleaseCoefficients (Triple releaseMs, enginemaths::TripleMask stale) noexcept
{
    const double times[] = { releaseMs.first(), releaseMs.second(), releaseMs.last() };
    const bool needed[] = { lowerHolds (stale.firstTwo), upperHolds (stale.firstTwo), lowerHolds (stale.third) };
    double cachedTimes[] = { releaseCacheMs.first(), releaseCacheMs.second(), releaseCacheMs.last() };
    double coefficients[] = { releaseCacheCoefficients.first(), releaseCacheCoefficients.second(), releaseCacheCoefficients.last() };

    for (int band = 0; band < 3; ++band)
    {
        if (needed[band])
        {
            cachedTimes[band] = times[band];
            coefficients[band] = envelopeReleaseCoefficient (times[band], readyRate);
        }
    }

    releaseCacheMs = Triple::of (cachedTimes[0], cachedTimes[1], cachedTimes[2]);
    releaseCacheCoefficients = Triple::of (coefficients[0], coefficients[1], coefficients[2]);
}

void DynamicsEngine::updateLimiterRelease (double releaseMs, PeakLimiter& target) noexcept
{
    limiterReleaseCacheMs = releaseMs;
    target.setRelease (PeakLimiter::coefficient (releaseMs, readyRate));
    limiterReleaseCacheValid = true;
}

void DynamicsEngine::updateOutputGain (double output) noexcept
{
    outputCacheOutput = output;
    outputGain = Pair::of (std::pow (10.0, (20.0 * output - 20.0) / 20.0));
    outputCacheValid = true;
}

void DynamicsEngine::updateDrive (double main) noexcept
{
    driveCacheMain = main;
    drive = Pair::of (std::exp (18.0 * main / 20.0 * ln10));
    driveCacheValid = true;
}

bool DynamicsEngine::enterSampleRate (double sampleRate) noexcept
{
    rateReady = false;

    if (! isSupportedSampleRate (sampleRate) || ! selectWindows (sampleRate))
        return false;

    if (! (rateCacheValid && sameBits (rateCacheSampleRate, sampleRate)))
        updateRateCache (sampleRate);

    rateReady = true;
    readyRate = sampleRate;
    return true;
}

void DynamicsEngine::updateRateCache (double sampleRate) noexcept
{
    rateCacheSampleRate = sampleRate;
    attackCoefficient = Triple::of (envelopeAttackCoefficient (sampleRate));
    limiter.setAttack (PeakLimiter::coefficient (limiterAttackMs, sampleRate));
    splitLowCoefficient = Pair::of (SplitLowpass::coefficient (lowCutoff, sampleRate));
    splitMidCoefficient = Pair::of (SplitLowpass::coefficient (midCutoff, sampleRate));
    boostShape = PeakingFilter::shape (sampleRate, warmthBoostHz, warmthBoostWidth);
    cutShape = PeakingFilter::shape (sampleRate, warmthCutHz, warmthCutWidth);
    rateCacheValid = true;
    warmthCacheValid = false;
    limiterReleaseCacheValid = false;
    releaseCacheMs = Triple::of (std::numeric_limits<double>::quiet_NaN());
}

void DynamicsEngine::restartAsNew() noexcept
{
    // What only follows from the rate and the parameters stays: a new engine would make the same.
    boostFilter.reset();
    cutFilter.reset();

    for (auto& stage : splitStages)
        stage.reset();

    limiter.reset();
    envelopes = Triple::of (0.0);

    // The windows stay, cleared, so that nothing is allocated here: the state is then that of a
    // new engine after its first sample has set them up.
    for (auto* window : { windowLow, windowMid, windowHigh })
        std::fill (window, window + windowLength, 0.0);

    sums = Triple::of (0.0);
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
    sums = Triple::of (0.0);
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
        windowLow = windowMid = windowHigh = nullptr;

        if (! allocateWindows (windows, sampleRate))
            return false;
    }

    windowSampleRate = sampleRate;
    windowLength = windowLengthAt (sampleRate);
    windowLengthValue = Triple::of (static_cast<double> (windowLength));
    windowLow = windows.low.get();
    windowMid = windows.mid.get();
    windowHigh = windows.high.get();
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
